/*
 * Opens the SDL mixer once for the process, loads and caches clips, and follows the sources that
 * play. Audio services and loaded clips share one MixerDevice, which closes when the last holder
 * lets go. A source that plays registers through track; update then syncs its channel every frame
 * until the source no longer counts as playing, gives the channel back and forgets the source.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
bool gHeadless = false;
// Owner id per channel, 0 for none. The mixer hands a finished channel to a later sound, so a
// source compares this with its own id before it acts on a channel number it remembers.
std::vector<uint64_t> gChannelOwners;

bool openMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

bool silentDriver(const char* name) {
  return name && (std::strcmp(name, "dummy") == 0 || std::strcmp(name, "disk") == 0);
}

}  // namespace

void MixerDevice::setHeadless(bool headless) { gHeadless = headless; }
bool MixerDevice::headless() { return gHeadless; }

uint64_t MixerDevice::channelOwner(int channel) {
  return channel >= 0 && channel < static_cast<int>(gChannelOwners.size()) ? gChannelOwners[channel] : 0;
}

void MixerDevice::setChannelOwner(int channel, uint64_t owner) {
  if (channel < 0) return;
  if (channel >= static_cast<int>(gChannelOwners.size())) gChannelOwners.resize(channel + 1, 0);
  gChannelOwners[channel] = owner;
}

std::shared_ptr<MixerDevice> MixerDevice::acquire() {
  // Held weakly, so this static doesn't keep the mixer open. Once it has expired, the next call
  // opens a new one with the headless setting of that moment.
  static std::weak_ptr<MixerDevice> current;
  if (auto d = current.lock()) return d;
  auto d = std::shared_ptr<MixerDevice>(new MixerDevice());
  current = d;
  return d;
}

MixerDevice::MixerDevice() {
  bool ok = false;
  if (!gHeadless) {
    ok = openMixer();
    if (!ok) log::warning(std::string("audio: no sound device (") + SDL_GetError() + "), sounds play silently");
  }
  if (!ok) {
    // The silent stand-in keeps clips decoded and timed the same way.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ok = openMixer();
    // Clears the override again, so that a later opening can pick a real driver.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
    if (!ok) log::warning(std::string("audio: the mixer does not open (") + SDL_GetError() + "), sounds have no length");
  }
  open_ = ok;
  if (!ok) return;
  audible_ = !silentDriver(SDL_GetCurrentAudioDriver());
  Mix_AllocateChannels(kChannels);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The opened format may differ from the one asked for, and clip lengths are computed from it.
  Mix_QuerySpec(&freq, &format, &channels);
  frequency_ = freq;
  bytesPerFrame_ = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  gChannelOwners.assign(kChannels, 0);
}

MixerDevice::~MixerDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gChannelOwners.clear();
}

Audio::Audio(World& world) : world_(world), device_(MixerDevice::acquire()) {
  // After the value animations, so that a volume they set is heard this frame.
  hook_ = world_.addHook(Phase::Animation, [this](double) { update(); }, 100);
}

Audio::~Audio() {
  world_.removeHook(hook_);
  for (auto& h : playing_)
    if (SoundSource* s = h.get()) s->releaseChannel();
  playing_.clear();
  clips_.clear();
}

std::shared_ptr<SoundClip> Audio::clip(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;

  std::shared_ptr<SoundClip> clip;
  std::string key(name);
  std::optional<std::filesystem::path> file;
  for (const char* ext : {"", ".wav", ".ogg"}) {
    std::string candidate = key + ext;
    // The bare name is tried just when it already has an ending; "sounds/tap" is looked up as
    // .wav, then as .ogg.
    if (*ext == 0 && !(candidate.ends_with(".wav") || candidate.ends_with(".ogg"))) continue;
    if ((file = world_.content().resolve(candidate))) break;
  }
  if (!file) {
    log::warning("sound: no clip \"" + key + "\" (.wav or .ogg) in the content");
  } else if (!device_->open()) {
    log::warning("sound: cannot load \"" + key + "\" without a mixer");
  } else if (Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str())) {
    // The loaded samples are already in the mixer's format, so bytes give time: 352800 bytes at 4
    // per frame and 44100 frames a second are 2 seconds.
    double length = device_->bytesPerFrame() > 0 && device_->frequency() > 0
                        ? double(chunk->alen) / (double(device_->bytesPerFrame()) * device_->frequency())
                        : 0.0;
    clip = std::make_shared<SoundClip>(key, length, chunk, device_);
  } else {
    log::warning("sound: cannot read \"" + file->string() + "\": " + Mix_GetError());
  }
  clips_.emplace(key, clip);  // a failure is remembered, so it is logged once
  return clip;
}

void Audio::track(SoundSource* source) {
  for (auto& h : playing_)
    if (h.get() == source) return;
  playing_.emplace_back(source);
}

void Audio::update() {
  for (auto& h : playing_) {
    SoundSource* s = h.get();
    if (!s) continue;
    // Covers both a clip whose time is up and a source stopped since the last frame; resetting the
    // handle lets the erase below remove it.
    if (!s->isPlaying()) {
      s->playing_ = false;
      s->releaseChannel();
      h.reset();
      continue;
    }
    s->syncChannel();
  }
  playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [](const auto& h) { return !h; }),
                 playing_.end());
}

}  // namespace engine
