/*
 * Sends string messages when a condition is met: awaited messages have arrived, a delay has run
 * out, a tap came, objects stand in place or a clip ended. Messages and taps start or toggle the
 * work, while the per-frame methods compare the world clock with stored times and send what is
 * due. Several fields use a negative time to mean "not running". A receiver may delete the sender,
 * so methods that go on using members after a send first check a handle to the object and
 * removed().
 */
#include "game/behaviours/MessageGenerators.h"

#include <algorithm>
#include <string>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"

namespace game {

using engine::Object;
using engine::Vec3;

// ---- ObjectMessageCollector -------------------------------------------------------

void ObjectMessageCollector::Reset() {
  // With nothing to collect, `messages` stays absent after the first frame, so CatchMessage
  // returns early and completion is not reported. The list is copied, which keeps
  // messagesToCollect intact for later resets.
  if (!messagesToCollect.empty()) messages = messagesToCollect;
}

void ObjectMessageCollector::OnFirstFrame() { Reset(); }

void ObjectMessageCollector::CatchMessage(const std::string& message) {
  // An emptied list means the collection is complete; further messages are ignored until Reset
  // fills it again.
  if (!messages || messages->empty() || message.empty()) return;
  auto& list = *messages;
  // Removes a single entry per arrival, searching from the back. With a, b, a awaited, an incoming
  // a leaves a, b, so a second a is still needed.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (*it == message) {
      // base() of a reverse iterator points one past its element, so the iterator is advanced once
      // to reach the element itself. The loop must end here because erase invalidates `it`.
      list.erase(std::next(it).base());
      break;
    }
  }
  if (!list.empty()) return;
  const engine::Handle<Object> self(&object());
  SendMessage(onCompleteMessage);
  if (!self || removed()) return;
  // Calls a local copy, so the callable stays alive even if the action replaces onCompleteAction
  // or deletes this component.
  if (auto action = onCompleteAction) action();
  if (!self || removed()) return;
  // Refilled after both notifications. A message that arrives while they run finds an empty list
  // and is not counted towards the next round.
  if (resetOnFinish) Reset();
}

// ---- ObjectMessageGenerator -------------------------------------------------------

void ObjectMessageGenerator::activate() {
  // A toggle: a second start message or tap turns the generator off. Turning it on only draws a
  // delay, so the first message goes out after that delay and not at once.
  isPlaying = !isPlaying;
  if (isPlaying) {
    lastTime = world().time();
    // Ordering the two bounds lets them be set either way round: minDelay 3 and maxDelay 1 still
    // draw between 1 and 3.
    randomDelta = world().random().range(std::min(minDelay, maxDelay), std::max(minDelay, maxDelay));
  }
}

void ObjectMessageGenerator::OnCreated() {
  if (startOnAwake) activate();
}

void ObjectMessageGenerator::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart) activate();
}

void ObjectMessageGenerator::onTapAction() { activate(); }

void ObjectMessageGenerator::Update_This() {
  if (!isPlaying) return;
  const double now = world().time();
  if (now - lastTime < randomDelta) return;
  // The next delay and its start are stored before sending, so no member is needed after the send
  // and a receiver that toggles the generator is not overwritten. Time counts from this frame, not
  // from the due moment: a delay of 1.5 begun at 10 and noticed at 11.6 starts the next one at
  // 11.6.
  randomDelta = world().random().range(std::min(minDelay, maxDelay), std::max(minDelay, maxDelay));
  lastTime = now;
  SendMessage(messageToThrow);
}

// ---- ObjectMessageSetGenerator ----------------------------------------------------

void ObjectMessageSetGenerator::generateDT() {
  // A bound of zero or less gives -1, which switches the timed repeat off in Update_This. With
  // minDT 0 and maxDT 2 the list advances only through taps or direct calls.
  DT = (minDT > 0 && maxDT > 0) ? world().random().range(std::min(minDT, maxDT), std::max(minDT, maxDT)) : -1.0f;
}

void ObjectMessageSetGenerator::OnFirstFrame() {
  generateDT();
  if (startOnAwake) ThrowMessage();
}

void ObjectMessageSetGenerator::ThrowMessage() {
  // Returns before lastThrowTime is set, so an empty list does not start the timer.
  if (messagesToThrow.empty()) return;
  const int n = static_cast<int>(messagesToThrow.size());
  // currN is public and the list may have shrunk since the last send, so the index is checked
  // before use.
  if (currN < 0 || currN >= n) currN = 0;
  // Copied because a receiver may change the list or delete this component while the message is
  // being sent.
  const std::string message = messagesToThrow[static_cast<size_t>(currN)];
  const engine::Handle<Object> self(&object());
  SendMessage(message);
  if (!self || removed()) return;
  // The choice applies to the next send, so with randomize the first message is still the one at
  // currN. Random picks are independent, and the same message can come twice in a row.
  currN = randomize ? world().random().below(n) : currN + 1;
  // Wraps the ordered case: with three messages, index 2 moves to 3 and then back to 0.
  if (currN >= n) currN = 0;
  // Starts the wait for the next message. A value of zero or more also records that something has
  // been sent, which makes CatchMessage ignore later start messages.
  lastThrowTime = world().time();
  generateDT();
}

void ObjectMessageSetGenerator::CatchMessage(const std::string& message) {
  if (!messageToStart.empty() && message == messageToStart && lastThrowTime < 0) ThrowMessage();
}

void ObjectMessageSetGenerator::onTapAction() {
  if (throwOnTap) ThrowMessage();
}

void ObjectMessageSetGenerator::Update_This() {
  // Does nothing until a first send has set lastThrowTime, whether by tap, message, call or
  // startOnAwake.
  if (lastThrowTime >= 0 && DT > 0 && world().time() - lastThrowTime > DT) ThrowMessage();
}

// ---- ObjectMessageOnTimeGenerator -------------------------------------------------

void ObjectMessageOnTimeGenerator::OnFirstFrame() {
  if (messageList.size() != timeList.size() && !checked_) {
    engine::log::warning("ObjectMessageOnTimeGenerator '" + object().name() + "': messageList has " +
                         std::to_string(messageList.size()) + " entries and timeList " +
                         std::to_string(timeList.size()) + "; only the first " + std::to_string(commonSize()) +
                         " are used");
  }
  checked_ = true;
}

void ObjectMessageOnTimeGenerator::Go() {
  // The entries of timeList are measured from this moment, not from the message before them.
  startTime = world().time();
  currN = 0;
}

void ObjectMessageOnTimeGenerator::CatchMessage(const std::string& message) {
  // Ignored while a sequence runs. The end of a sequence sets startTime back to -1, so the same
  // message can then start it again.
  if (!messageToStart.empty() && message == messageToStart && startTime < 0) Go();
}

void ObjectMessageOnTimeGenerator::OnFrame() {
  if (startTime < 0) return;
  const size_t n = commonSize();
  if (n == 0) {  // nothing to send: the sequence ends at once
    startTime = -1;
    currN = 0;
    SendMessage(onStopMessage);
    return;
  }
  if (currN < 0 || static_cast<size_t>(currN) >= n) currN = 0;
  // At most one message goes out per frame, in list order. With times 1, 3, 2 the third entry
  // waits for the second and follows on the next frame.
  if (world().time() - startTime < timeList[static_cast<size_t>(currN)]) return;
  engine::log::warning(std::to_string(currN));
  const engine::Handle<Object> self(&object());
  // The index is saved and currN advanced before the send, so that a receiver calling Go can
  // rewind currN without this method undoing it afterwards.
  const int index = currN;
  ++currN;
  SendMessage(messageList[static_cast<size_t>(index)]);
  if (!self || removed()) return;
  // The run ends only if currN was left alone. After the last of three entries, index is 2 and
  // currN 3; if a receiver called Go, currN is 0 and the new run goes on.
  if (static_cast<size_t>(index) + 1 >= n && currN == index + 1) {
    // Cleared before the stop message, so a receiver may start the sequence again from within it.
    startTime = -1;
    currN = 0;
    SendMessage(onStopMessage);
  }
}

// ---- ObjectMessageSender ----------------------------------------------------------

void ObjectMessageSender::OnCreated() {
  if (!onTapMessageSet.empty()) onTapMessage = onTapMessageSet.front();
}

void ObjectMessageSender::OnFirstFrame() {
  // Covers a list filled in between creation and the first frame, provided no tap has been counted
  // yet.
  if (count == 0 && onTapMessage.empty() && !onTapMessageSet.empty()) onTapMessage = onTapMessageSet.front();
}

// With two entries, the first two taps put entries 0 and 1 into onTapMessage. The third clears it
// and disables the collider, and count reaches 3, at which point isSpent() becomes true. An empty
// list leaves onTapMessage as it was set.
void ObjectMessageSender::onTapAction() {
  if (onTapMessageSet.empty()) return;
  if (count < static_cast<int>(onTapMessageSet.size())) {
    onTapMessage = onTapMessageSet[static_cast<size_t>(count)];
  } else {
    onTapMessage.clear();
    if (auto* collider = object().getComponent<engine::Collider>()) collider->setEnabled(false);
  }
  ++count;
}

// ---- ObjectMessageOnPosition ------------------------------------------------------

void ObjectMessageOnPosition::OnFirstFrame() {
  if (objNames.size() != positions.size())
    engine::log::warning("ObjectMessageOnPosition '" + object().name() + "': objNames has " +
                         std::to_string(objNames.size()) + " entries and positions " +
                         std::to_string(positions.size()) + "; only the first " +
                         std::to_string(std::min(objNames.size(), positions.size())) + " are used");
  objs.clear();
  for (const std::string& name : objNames) {
    Object* o = world().find(name);
    if (!o) {
      missing_ = true;
      engine::log::warning("ObjectMessageOnPosition '" + object().name() + "': no active object \"" + name +
                           "\"; it sends nothing");
    }
    // A failed lookup is stored as well, which keeps the indexes of objs in line with objNames and
    // positions.
    objs.emplace_back(o);
  }
}

// Sends on changes only, by comparing this frame's result with enterComplete from the last one.
// With no pairs to check, inPlace stays true and the enter message goes out on the first call.
void ObjectMessageOnPosition::OnFrame() {
  if (missing_) return;
  const size_t n = std::min(objs.size(), positions.size());
  bool inPlace = true;
  for (size_t i = 0; i < n; ++i) {
    Object* o = objs[i].get();
    // A deleted object ends the check before enterComplete is updated, so its loss does not count
    // as leaving the position.
    if (!o) {
      if (!warnedGone_) {
        warnedGone_ = true;
        engine::log::warning("ObjectMessageOnPosition '" + object().name() + "': \"" + objNames[i] +
                             "\" was deleted; it sends nothing more");
      }
      return;
    }
    // Positions are relative to each object's parent. The loop goes on after a mismatch, so a
    // deleted object further down the list is still noticed.
    if (!(o->localPosition() == positions[i])) inPlace = false;
  }
  const bool was = enterComplete;
  enterComplete = inPlace;
  if (inPlace && !was) SendMessage(onEnterMessage);
  if (!inPlace && was) SendMessage(onExitMessage);
}

// ---- ObjectSoundPlayer ------------------------------------------------------------

void ObjectSoundPlayer::OnFirstFrame() {
  if (!onAudioMessages.empty() && !audioActions.empty() && onAudioMessages.size() != audioActions.size())
    engine::log::info("ObjectSoundPlayer '" + object().name() + "': " + std::to_string(audioActions.size()) +
                      " clips and " + std::to_string(onAudioMessages.size()) +
                      " messages; clips past the messages send the first message");
  if (startOnAwake) startAudio();
}

void ObjectSoundPlayer::startAudio() {
  if (!audioActions.empty()) {
    const int n = static_cast<int>(audioActions.size());
    // Kept between plays and rebuilt only when the number of clips has changed, since it was made
    // for a fixed count.
    if (!randomizer || randomizer->maxValue != n) randomizer = std::make_unique<Randomizer>(n);
    int a = randomizer->GetRandom();
    if (a < 0 || a >= n) a = 0;
    audioAction = audioActions[static_cast<size_t>(a)];
    if (!onAudioMessages.empty()) {
      // Pairs clips with messages by index and falls back to the first message. With four clips
      // and two messages, clip 1 sends message 1 and clip 3 sends message 0.
      const size_t m = static_cast<size_t>(a) < onAudioMessages.size() ? static_cast<size_t>(a) : 0;
      const engine::Handle<Object> self(&object());
      SendMessage(onAudioMessages[m]);
      if (!self || removed()) return;
    }
  }
  // Lets Update_This watch for the end of the clip. Without a clip list, whatever audioAction
  // already holds is played.
  stoped = false;
  if (!audioAction.empty()) playAudio(audioAction);
}

void ObjectSoundPlayer::stopAudio() {
  if (auto* source = object().getComponent<engine::SoundSource>()) source->stop();
}

// Acts only when a source exists, is silent and has not been stopped. A single play then sets
// stoped before sending, so the finish message goes out once; a looping one draws a pause and
// waits it out.
void ObjectSoundPlayer::Update_This() {
  auto* source = object().getComponent<engine::SoundSource>();
  if (!source || source->isPlaying() || stoped) return;
  if (!loop) {
    stoped = true;
    SendMessage(onFinishMessage);
    return;
  }
  const double now = world().time();
  // Negative means no pause has been drawn yet. If silence is noticed at 20 and the draw gives
  // 0.5, the next clip starts on the first update at or after 20.5.
  if (nextPlayTime < 0) {
    nextPlayTime = now + world().random().range(std::min(pauseMin, pauseMax), std::max(pauseMin, pauseMax));
  }
  if (now >= nextPlayTime) {
    // Cleared before the start, so the next silence draws a new pause.
    nextPlayTime = -1;
    startAudio();
  }
}

void ObjectSoundPlayer::CatchMessage(const std::string& message) {
  const engine::Handle<Object> self(&object());
  // Accepted only while stopped; a start message during a clip or a loop pause has no effect.
  if (!messageToStart.empty() && message == messageToStart && stoped) {
    startAudio();
    if (!self || removed()) return;
    if (object().getComponent<engine::SoundSource>()) {
      engine::AnimArgs a;
      a.time = kFadeTime;
      engine::anim::of(&object()).audioTo(&object(), 1.0f, 1.0f, a);
    }
  }
  if (!messageToStop.empty() && message == messageToStop) {
    auto* source = object().getComponent<engine::SoundSource>();
    if (source && source->isPlaying()) {
      engine::AnimArgs a;
      a.time = kFadeTime;
      // Called back by name, so it must match the name under which stopAudio is registered below.
      a.onComplete = "stopAudio";
      engine::anim::volumeTo(&object(), 0.0f, a);
    }
    // Set at once although the clip may still be fading, so Update_This neither reports a finish
    // nor schedules a repeat. Clearing nextPlayTime drops a loop pause that was already running.
    stoped = true;
    nextPlayTime = -1;
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectMessageCollector, game::ObjBase, "ObjectMessageCollector") {
  t.setting("onCompleteMessage", &game::ObjectMessageCollector::onCompleteMessage);
  t.setting("messagesToCollect", &game::ObjectMessageCollector::messagesToCollect);
  t.setting("resetOnFinish", &game::ObjectMessageCollector::resetOnFinish);
  t.call("Reset", &game::ObjectMessageCollector::Reset);
}

ENGINE_COMPONENT_NAMED(game::ObjectMessageGenerator, game::TouchObject, "ObjectMessageGenerator") {
  t.setting("messageToStart", &game::ObjectMessageGenerator::messageToStart);
  t.setting("startOnAwake", &game::ObjectMessageGenerator::startOnAwake);
  t.setting("messageToThrow", &game::ObjectMessageGenerator::messageToThrow);
  t.setting("minDelay", &game::ObjectMessageGenerator::minDelay);
  t.setting("maxDelay", &game::ObjectMessageGenerator::maxDelay);
  t.call("activate", &game::ObjectMessageGenerator::activate);
}

ENGINE_COMPONENT_NAMED(game::ObjectMessageSetGenerator, game::TouchObject, "ObjectMessageSetGenerator") {
  t.setting("messagesToThrow", &game::ObjectMessageSetGenerator::messagesToThrow);
  t.setting("randomize", &game::ObjectMessageSetGenerator::randomize);
  t.setting("throwOnTap", &game::ObjectMessageSetGenerator::throwOnTap);
  t.setting("messageToStart", &game::ObjectMessageSetGenerator::messageToStart);
  t.setting("startOnAwake", &game::ObjectMessageSetGenerator::startOnAwake);
  t.setting("minDT", &game::ObjectMessageSetGenerator::minDT);
  t.setting("maxDT", &game::ObjectMessageSetGenerator::maxDT);
  t.call("ThrowMessage", &game::ObjectMessageSetGenerator::ThrowMessage);
}

ENGINE_COMPONENT_NAMED(game::ObjectMessageOnTimeGenerator, game::ObjBase, "ObjectMessageOnTimeGenerator") {
  t.setting("messageToStart", &game::ObjectMessageOnTimeGenerator::messageToStart);
  t.setting("messageList", &game::ObjectMessageOnTimeGenerator::messageList);
  t.setting("timeList", &game::ObjectMessageOnTimeGenerator::timeList);
  t.setting("onStopMessage", &game::ObjectMessageOnTimeGenerator::onStopMessage);
  t.call("Go", &game::ObjectMessageOnTimeGenerator::Go);
}

ENGINE_COMPONENT_NAMED(game::ObjectMessageSender, game::TouchObject, "ObjectMessageSender") {
  // Only the list is a scene setting; count is progress and starts from its default of 0.
  t.setting("onTapMessageSet", &game::ObjectMessageSender::onTapMessageSet);
}

ENGINE_COMPONENT_NAMED(game::ObjectMessageOnPosition, game::ObjBase, "ObjectMessageOnPosition") {
  t.setting("objNames", &game::ObjectMessageOnPosition::objNames);
  t.setting("positions", &game::ObjectMessageOnPosition::positions);
  t.setting("onEnterMessage", &game::ObjectMessageOnPosition::onEnterMessage);
  t.setting("onExitMessage", &game::ObjectMessageOnPosition::onExitMessage);
}

ENGINE_COMPONENT_NAMED(game::ObjectSoundPlayer, game::TouchObject, "ObjectSoundPlayer") {
  t.setting("onAudioMessages", &game::ObjectSoundPlayer::onAudioMessages);
  t.setting("onFinishMessage", &game::ObjectSoundPlayer::onFinishMessage);
  t.setting("audioActions", &game::ObjectSoundPlayer::audioActions);
  t.setting("startOnAwake", &game::ObjectSoundPlayer::startOnAwake);
  t.setting("messageToStart", &game::ObjectSoundPlayer::messageToStart);
  t.setting("messageToStop", &game::ObjectSoundPlayer::messageToStop);
  t.setting("loop", &game::ObjectSoundPlayer::loop);
  t.setting("pauseMin", &game::ObjectSoundPlayer::pauseMin);
  t.setting("pauseMax", &game::ObjectSoundPlayer::pauseMax);
  t.call("startAudio", &game::ObjectSoundPlayer::startAudio);
  t.call("stopAudio", &game::ObjectSoundPlayer::stopAudio);
}
