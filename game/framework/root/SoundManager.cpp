/*
 * Plays music with fades, one-shot effects and a queue of sounds with follow-up actions.
 * SoundManager's start and stop calls mostly just record a wish in newClip, endSound and
 * stopedClip; its OnFrame carries it out over the following frames, fading the old clip before
 * starting the new. AudioPlayer works the same way: calls append to a list, and OnFrame takes one
 * item at a time. SFX and AudioClipSet act at once, through the playAudio of ObjBase. The end of
 * the file reads and writes clip sets as JSON.
 */
#include "game/framework/root/SoundManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

ENGINE_COMPONENT_NAMED(game::SoundManager, game::ObjBase, "SoundManager") {
  t.setting("newClip", &game::SoundManager::newClip);
  t.setting("stopedClip", &game::SoundManager::stopedClip);
  t.setting("fadeSpeed", &game::SoundManager::fadeSpeed);
  t.setting("maxVolume", &game::SoundManager::maxVolume);
  t.setting("endSound", &game::SoundManager::endSound);
  t.setting("muteManager", &game::SoundManager::muteManager);
  t.setting("onStartMessage", &game::SoundManager::onStartMessage);
  t.call("Mute", &game::SoundManager::Mute);
  t.call("Unmute", &game::SoundManager::Unmute);
  t.call("stopSound", &game::SoundManager::stopSound);
  t.call("setVolume", &game::SoundManager::setVolume);
}

ENGINE_COMPONENT_NAMED(game::SFX, game::ObjBase, "SFX") {
  t.setting("fade", &game::SFX::fade);
  t.setting("fadeEaseType", &game::SFX::fadeEaseType);
  t.setting("onActivateAudio", &game::SFX::onActivateAudio);
  t.call("Activate", &game::SFX::Activate);
}

ENGINE_COMPONENT_NAMED(game::AudioPlayer, game::ObjBase, "AudioPlayer") {}

namespace game {

engine::Handle<SoundManager> SoundManager::MANAGER;
// Set when OnFrame starts a clip; cleared by stopSound and when a clip is found to have ended.
bool SoundManager::muteSounds = false;
engine::Handle<AudioPlayer> AudioPlayer::audioPlayer;

namespace {
bool sameClip(const engine::SoundRef& a, const std::string& name) { return a.name == name; }
}  // namespace

// ---------------------------------------------------------------- SoundManager

void SoundManager::init() {
  // Makes repeated calls harmless: while the player lives, no second one is created.
  if (MANAGER) return;
  ObjBase::initROOT();
  engine::Object* root = ObjBase::Root.get();
  if (!root) {
    engine::log::error("SoundManager.init: no \"Root\" object to carry the music player");
    return;
  }
  engine::Object* obj = root->world().createObject(kObjectName, root);
  // The music and its fades keep the world clock.
  obj->setKeepsWorldClock(true);
  MANAGER = obj->addComponent<SoundManager>();
}

void SoundManager::ResetForTests() {
  MANAGER.reset();
  muteSounds = false;
}

// Finds or adds the sound source on first use and keeps a handle to it; if that source is gone,
// the next call looks again.
engine::SoundSource* SoundManager::source() {
  if (!audioSource) {
    engine::SoundSource* s = object().getComponent<engine::SoundSource>();
    if (!s) s = object().addComponent<engine::SoundSource>();
    audioSource = s;
  }
  return audioSource.get();
}

void SoundManager::OnCreated() {
  // The engine's sources do not fade with distance; the music only needs to loop.
  source()->setLoop(true);
}

void SoundManager::startSound(const engine::SoundRef& clip) {
  engine::SoundSource* src = source();
  // While muted nothing is started: the clip is remembered in stopedClip, from where Unmute picks
  // it up.
  if (muteManager) {
    src->setClip(clip.name);
    stopedClip = clip;
    return;
  }
  if (clip.empty()) {
    endSound = true;
    stopedClip = {};
    return;
  }
  // With A playing and B waiting, a request for A must still replace B, so A becomes the waiting
  // clip and is faded out and restarted. With nothing else waiting, a request for the playing clip
  // only cancels a pending stop, and OnFrame raises the volume again.
  const bool differentWaiting = !newClip.empty() && newClip.name != clip.name;
  if (!src->hasClip() || !sameClip(clip, src->clip.name) || differentWaiting) {
    newClip = clip;
    endSound = false;
    stopedClip = {};
    return;
  }
  endSound = false;
  stopedClip = {};
}

void SoundManager::startSound(const engine::SoundRef& clip, const std::string& message) {
  onStartMessage = message;
  startSound(clip);
}

void SoundManager::startSound() {
  // With nothing remembered this passes on an empty clip, which fades out whatever is playing.
  engine::SoundRef clip = stopedClip;
  startSound(clip);
  stopedClip = {};
}

// Drops a waiting clip and asks for a fade-out; the sound itself goes on until OnFrame has brought
// its volume to zero.
void SoundManager::stopSound() {
  newClip = {};
  endSound = true;
  muteSounds = false;
}

// Takes effect at once and also sets the level that fades climb back to.
void SoundManager::setVolume(float volume) {
  maxVolume = volume;
  source()->setVolume(volume);
}

void SoundManager::Mute() {
  engine::SoundSource* src = source();
  // A waiting clip takes precedence over the one playing, as it is what would be heard next. This
  // has to be read before stopSound empties newClip.
  if (!newClip.empty())
    stopedClip = newClip;
  else if (src->hasClip())
    stopedClip = engine::SoundRef{src->clip.name};
  else
    stopedClip = {};
  muteManager = true;
  stopSound();
}

void SoundManager::Unmute() {
  // Cleared first, or startSound would take its muted branch and only store the clip again.
  muteManager = false;
  engine::SoundRef clip = stopedClip;
  startSound(clip);
}

// With a change pending, lowers the volume by fadeSpeed per second, clears the clip at zero, and
// starts the new one on a later frame at full maxVolume, with no fade-in. At fadeSpeed 1 and
// frames of 0.02 s, a fade from volume 1 takes about 50 frames. The rising branch serves a
// fade-out that was cancelled midway.
void SoundManager::OnFrame() {
  engine::SoundSource* src = source();
  const float step = fadeSpeed * static_cast<float>(world().deltaTime());
  if (!newClip.empty() || endSound) {
    if (src->hasClip()) {
      const float v = std::max(0.0f, src->getVolume() - step);
      src->setVolume(v);
      if (v <= 0) src->clearClip();
    } else {
      if (!newClip.empty()) {
        src->setClip(newClip.name);
        src->setLoop(true);
        src->play();
        src->setVolume(maxVolume);
        muteSounds = true;
      }
      newClip = {};
      if (!onStartMessage.empty()) {
        // Copied and cleared before sending, so a message set by a receiver during the call is not
        // wiped. It is also sent when a stop completes with no new clip.
        std::string message = onStartMessage;
        onStartMessage.clear();
        SendMessage(message);
      }
    }
  } else if (src->hasClip() && src->getVolume() < maxVolume) {
    src->setVolume(std::min(maxVolume, src->getVolume() + step));
  }
  // A clip that is set but silent has ended or did not start; either way it is removed and its end
  // announced.
  if (src->hasClip() && !src->isPlaying()) {
    src->clearClip();
    muteSounds = false;
    SendMessage("DICTOR-OFF");
  }
}

// ---------------------------------------------------------------- SFX

engine::ClipAnimation* SFX::getAnime() {
  // The flag, not the handle, records the search, so an object without an animation is searched
  // only once and one added later goes unnoticed.
  if (!animeLooked) {
    anime = object().getComponent<engine::ClipAnimation>();
    animeLooked = true;
  }
  return anime.get();
}

void SFX::Activate() {
  // Undoes the fade of an earlier activation, which leaves the object at alpha 0.
  SetAlpha(1.0f);
  double length = 0;
  bool animated = false;
  if (engine::ClipAnimation* a = getAnime()) {
    if (engine::ClipAnimation::State* s = a->current()) {
      // Rewinds, so activating again midway replays the animation from its start.
      s->time = 0;
      a->play();
      length = s->length();
      animated = true;
    }
  }
  if (fade) {
    engine::AnimArgs args;
    // The fade lasts as long as the animation, so a 1.2 s clip fades over 1.2 s; with no animation
    // state it takes half a second.
    args.time = animated ? length : 0.5;
    args.ease = fadeEaseType;
    engine::anim::fadeTo(&object(), 0.0f, args);
  }
  playAudio(onActivateAudio);
}

// ---------------------------------------------------------------- AudioClipSet

void AudioClipSet::Play() {
  if (audioClips.empty()) {
    engine::log::warning("AudioClipSet.Play: the set holds no clips");
    return;
  }
  ObjBase* owner = objBase.get();
  if (!owner) {
    engine::log::warning("AudioClipSet.Play: the set has no live component to play on");
    return;
  }
  if (!randomizer) randomizer.emplace(static_cast<int>(audioClips.size()));
  engine::SoundSource* src = owner->object().getComponent<engine::SoundSource>();
  // Checked before drawing a number, so a call made while the owner still sounds is ignored and
  // uses up no pick.
  if (src && src->isPlaying()) return;
  const int i = randomizer->GetRandom();
  // The randomizer keeps the size the list had when it was made, so the index is checked against
  // the list as it is now.
  if (i < 0 || i >= static_cast<int>(audioClips.size())) return;
  owner->playAudio(audioClips[static_cast<size_t>(i)]);
}

void AudioClipSet::Stop() {
  ObjBase* owner = objBase.get();
  if (!owner) return;
  // Silences whatever the owner's source is playing, even if it did not come from this set.
  if (engine::SoundSource* src = owner->object().getComponent<engine::SoundSource>()) src->stop();
}

// ---------------------------------------------------------------- AudioPlayer

void AudioPlayer::PlayAudio(const engine::SoundRef& clip, std::function<void()> action, float delayBefore) {
  if (!audioPlayer) {
    ObjBase::initROOT();
    engine::Object* root = ObjBase::Root.get();
    if (!root) {
      engine::log::error("AudioPlayer.PlayAudio: no \"Root\" object to carry the player");
      return;
    }
    audioPlayer = root->addComponent<AudioPlayer>();
  }
  audioPlayer->playAudio(clip, std::move(action), delayBefore);
}

void AudioPlayer::playAudio(const engine::SoundRef& clip, std::function<void()> action, float delayBefore) {
  // Items may be queued before OnFirstFrame has run, so the list is made here too.
  if (!audioList) audioList.emplace();
  audioList->push_back(ListItem{clip, std::move(action), delayBefore});
}

// Removes waiting items only: the current one plays on and its action is still called.
void AudioPlayer::clearAudioList() {
  if (audioList) audioList->clear();
}

void AudioPlayer::ResetForTests() { audioPlayer.reset(); }

void AudioPlayer::OnFirstFrame() {
  engine::SoundSource* s = object().getComponent<engine::SoundSource>();
  if (!s) s = object().addComponent<engine::SoundSource>();
  audioSource = s;
  if (!audioList) audioList.emplace();
}

// Takes each item through three steps: wait until currStart, play the clip, then run the action
// once the source is silent. Any sound on that source holds the queue up, whoever started it.
void AudioPlayer::OnFrame() {
  engine::SoundSource* src = audioSource.get();
  if (src && src->isPlaying()) return;
  if (currItem && !currStarted) {
    if (world().time() < currStart) return;
    currStarted = true;
    // An item with an empty clip works as a plain delay followed by its action.
    if (!currItem->clip.empty()) {
      // Qualified because this class's own playAudio, which queues, hides the base's, which plays.
      // If the sound does not start, the item ends in this same frame and the queue moves on.
      engine::SoundSource* s = ObjBase::playAudio(currItem->clip);
      if (s && s->isPlaying()) return;
    }
  }
  if (currItem) {
    // The item is taken out of currItem before its action runs, so the action can queue or clear
    // sounds without touching a half-finished item. What it queues is seen just below, in the same
    // frame.
    auto action = std::move(currItem->action);
    currItem.reset();
    if (action) action();
  }
  if (audioList && !audioList->empty()) {
    currItem = std::move(audioList->front());
    audioList->erase(audioList->begin());
    // The delay counts from when the item reaches the front, not from when it was queued: taken at
    // time 12 with delay 0.5, it starts at 12.5. Negative delays count as zero.
    currStart = world().time() + std::max(0.0f, currItem->delay);
    currStarted = false;
  }
}

}  // namespace game

namespace engine {

// Null gives an empty set, while a missing key leaves that field as it was. On failure v may
// already be partly changed, since the clips are read before the owner.
bool ValueTraits<game::AudioClipSet>::read(game::AudioClipSet& v, const Json& j, ReadContext& ctx,
                                          const std::string& ptr, std::string& err) {
  if (j.is_null()) {
    v = {};
    return true;
  }
  if (!j.is_object()) {
    err = "expected a clip set";
    return false;
  }
  if (j.contains("audioClips")) {
    std::string itemErr;
    if (!ValueTraits<std::vector<SoundRef>>::read(v.audioClips, j["audioClips"], ctx, ptr + "/audioClips", itemErr)) {
      err = "audioClips: " + itemErr;
      return false;
    }
  }
  if (j.contains("objBase")) {
    std::string itemErr;
    if (!ValueTraits<Handle<game::ObjBase>>::read(v.objBase, j["objBase"], ctx, ptr + "/objBase", itemErr)) {
      err = "objBase: " + itemErr;
      return false;
    }
  }
  // Sized for the previous list, so it is dropped; Play makes a new one for the clips just read.
  v.randomizer.reset();
  return true;
}

// The randomizer is not written, so the order of picks does not survive saving.
void ValueTraits<game::AudioClipSet>::write(const game::AudioClipSet& v, WriteContext& ctx, Json& out) {
  out = Json::object();
  ValueTraits<std::vector<SoundRef>>::write(v.audioClips, ctx, out["audioClips"]);
  ValueTraits<Handle<game::ObjBase>>::write(v.objBase, ctx, out["objBase"]);
}

}  // namespace engine
