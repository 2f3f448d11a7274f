/*
 * Plays one clip at a time for an object, timed by the object's clock and not by the mixer. The
 * play call notes the start time and, if it can, takes a mixer channel; syncChannel carries
 * volume, mute and hold over to that channel, and releaseChannel gives it back. Both leave alone a
 * channel that has passed to another source.
 */
#include "engine/audio/SoundSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

ENGINE_COMPONENT_NAMED(engine::SoundSource, engine::Component, "SoundSource") {
  t.setting("clip", &engine::SoundSource::clip);
  t.setting("volume", &engine::SoundSource::volume);
  t.setting("pitch", &engine::SoundSource::pitch);
  t.setting("loop", &engine::SoundSource::loop);
  t.setting("mute", &engine::SoundSource::mute);
  t.call("Play", &engine::SoundSource::play);
  t.call("Stop", &engine::SoundSource::stop);
}

namespace engine {

void SoundSource::setClip(const std::string& name) {
  if (name == clip.name) return;
  stop();
  clip.name = name;
}

std::shared_ptr<SoundClip> SoundSource::loadedClip() {
  if (clip.empty()) return nullptr;
  // The clip is also a registered setting and can change without setClip, so the name is compared
  // on each use. After a failed load the service is asked again and answers from its cache.
  if (loadedName_ != clip.name || !loaded_) {
    loaded_ = world().service<Audio>().clip(clip.name);
    loadedName_ = clip.name;
  }
  return loaded_;
}

double SoundSource::clipLength() {
  auto c = loadedClip();
  return c ? c->length() : 0.0;
}

void SoundSource::play() {
  stop();
  auto c = loadedClip();
  if (!c || c->length() <= 0) return;
  playing_ = true;
  startTime_ = world().timeOf(&object());
  Audio& audio = world().service<Audio>();
  if (!mute && c->chunk()) {
    channel_ = Mix_PlayChannel(-1, c->chunk(), loop ? -1 : 0);
    // With no free channel the source still counts as playing, unheard. The owner must be set
    // first, or syncChannel would return at once and leave the channel at its previous volume.
    if (channel_ >= 0) {
      MixerDevice::setChannelOwner(channel_, id());
      syncChannel();
    }
  }
  audio.track(this);
}

void SoundSource::stop() {
  playing_ = false;
  releaseChannel();
}

bool SoundSource::isPlaying() const {
  if (!playing_ || !loaded_) return false;
  return loop || world().timeOf(&object()) - startTime_ < loaded_->length();
}

double SoundSource::time() const {
  if (!isPlaying()) return 0;
  double t = world().timeOf(&object()) - startTime_;
  // A 2 second loop started 5 seconds ago stands at 1.
  return loop ? std::fmod(t, loaded_->length()) : t;
}

void SoundSource::setVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  syncChannel();
}

float SoundSource::getVolume() const { return std::clamp(volume, 0.0f, 1.0f); }

void SoundSource::setMute(bool on) {
  mute = on;
  if (on) releaseChannel();
}

bool SoundSource::audible() const {
  return channel_ >= 0 && MixerDevice::channelOwner(channel_) == id() && Mix_Playing(channel_);
}

void SoundSource::syncChannel() {
  if (channel_ < 0 || MixerDevice::channelOwner(channel_) != id()) return;
  if (mute) {
    releaseChannel();
    return;
  }
  // A volume of 0.5 becomes 64 of the mixer's 128 steps.
  Mix_Volume(channel_, static_cast<int>(std::lround(getVolume() * MIX_MAX_VOLUME)));
  const bool held = world().held(&object());
  if (held != channelHeld_) {
    held ? Mix_Pause(channel_) : Mix_Resume(channel_);
    channelHeld_ = held;
  }
}

void SoundSource::releaseChannel() {
  if (channel_ >= 0 && MixerDevice::channelOwner(channel_) == id()) {
    Mix_HaltChannel(channel_);
    MixerDevice::setChannelOwner(channel_, 0);
  }
  // The number is forgotten even when another source owns the channel by now.
  channel_ = -1;
  channelHeld_ = false;
}

}  // namespace engine
