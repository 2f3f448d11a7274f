/*
 * ObjectAnimator works as a small state machine: startPlay and run set the current clip's time and
 * speed and start it, and Update_This, once the clip no longer plays, turns it round, repeats it
 * or ends in stopPlay. dir carries the direction across these steps, and activated keeps
 * Update_This idle before a start and after a finish. ObjectAnimatorFade needs no clip: its
 * Update_This moves the alpha at the rate da until it meets a limit.
 */
#include "game/behaviours/ObjectAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/Tintable.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

// ---- ObjectAnimator --------------------------------------------------------

void ObjectAnimator::OnCreated() {
  anime = object().getComponent<engine::ClipAnimation>();
  // The clip's own speed is read once, here. run overwrites it with a scaled value, so reading it
  // again there would compound speedRate.
  if (auto* a = anime.get())
    if (auto* s = a->current()) baseSpeed = s->speed;
}

void ObjectAnimator::OnFirstFrame() {
  if (playOnAwake) {
    dir = 1;
    startPlay();
  }
}

void ObjectAnimator::run() {
  auto* a = anime.get();
  if (!a) return;
  auto* s = a->current();
  if (!s) return;
  if (dir == 0) dir = 1;
  // A backward run starts from the clip's end. With baseSpeed 1, speedRate 2 and dir -1, the time
  // becomes the clip length and the speed -2.
  s->time = dir < 0 ? s->length() : 0.0;
  setSpeed(baseSpeed * speedRate * static_cast<float>(dir));
  a->play();
  lastStartTime = world().time();
}

void ObjectAnimator::startPlay() {
  activated = true;
  if (!anime.get()) return;
  run();
  // This is what separates a new sequence from a repeat: run on its own keeps the count.
  playCount = 0;
}

void ObjectAnimator::StartPlay() {
  if (!audioAction.empty()) playAudio(audioAction);
  startPlay();
}

void ObjectAnimator::stopPlay() {
  engine::Handle<ObjectAnimator> self(this);
  // dir, the clip and activated are reset before the callbacks, so a callback may call startPlay
  // and its new run is not undone here.
  dir = 0;
  if (auto* a = anime.get()) a->stop();
  activated = false;
  const int64_t id = instanceId();
  if (onFinishAction) onFinishAction();
  // A callback may delete this component, so the handle is tested before the next member is read.
  if (!self) return;
  if (onFinishActionId) onFinishActionId(id);
  if (!self) return;
  if (!onFinishMessage.empty()) SendMessage(onFinishMessage);
}

void ObjectAnimator::loopNotice() {
  engine::Handle<ObjectAnimator> self(this);
  const int64_t id = instanceId();
  if (!onLoopMessage.empty()) SendMessage(onLoopMessage);
  if (!self) return;
  if (onLoopAction) onLoopAction();
  if (!self) return;
  if (onLoopActionId) onLoopActionId(id);
}

void ObjectAnimator::setSpeed(float speed) {
  if (auto* a = anime.get())
    if (auto* s = a->current()) s->speed = speed;
  // dir follows the sign of the speed: after setSpeed(0), Update_This takes the finishing branch
  // once the clip stops. The speed set here lasts until the next run, which works it out again
  // from baseSpeed.
  dir = speed > 0 ? 1 : (speed < 0 ? -1 : 0);
}

float ObjectAnimator::getSpeed() const {
  auto* a = anime.get();
  auto* s = a ? a->current() : nullptr;
  return s ? s->speed : 0.0f;
}

float ObjectAnimator::getLength() const {
  auto* a = anime.get();
  auto* s = a ? a->current() : nullptr;
  return s ? static_cast<float>(s->length()) : 0.0f;
}

void ObjectAnimator::setTime(float time) {
  if (auto* a = anime.get())
    if (auto* s = a->current()) s->time = time;
}

void ObjectAnimator::setPhase(float /*phase*/) {}

void ObjectAnimator::onTapAction() {
  // The first tap plays forward and later ones reverse. A tap in the middle of a forward run jumps
  // to the clip's end, because run sets the time afresh.
  dir = dir == 0 ? 1 : -dir;
  startPlay();
}

void ObjectAnimator::Update_This() {
  auto* a = anime.get();
  if (!activated || !a || a->isPlaying()) return;
  engine::Handle<ObjectAnimator> self(this);
  // A requested stop finishes here without waiting for delayAnimation.
  if (dir == 0) {
    stopPlay();
    return;
  }
  // The delay counts from the start of the run, not from its end: a run of 1 s with a delay of 3
  // waits 2 s more, one of 4 s does not wait.
  if (world().time() - lastStartTime < delayAnimation) return;
  if (isLoop && frontAndBack) {
    // The loop is reported after the backward half, so once per round trip.
    if (dir < 0) {
      loopNotice();
      if (!self) return;
    }
    dir = -dir;
    startPlay();
  } else if (isLoop) {
    loopNotice();
    if (!self) return;
    startPlay();
  } else if (frontAndBack && dir > 0) {
    dir = -1;
    // run rather than startPlay, so that the way back belongs to the same counted sequence.
    run();
  } else {
    // With playNumber 3, the counts 1 and 2 repeat the clip and 3 finishes. A playNumber of 0
    // still gives one run.
    ++playCount;
    if (playCount >= playNumber) {
      dir = 0;
      stopPlay();
    } else {
      run();
    }
  }
}

void ObjectAnimator::CatchMessage(const std::string& message) {
  if (message.empty()) return;
  engine::Handle<ObjectAnimator> self(this);
  if (message == messageToStart) activateOnTap();
  if (!self) return;
  if (message == messageToForward) {
    // The tap handler negates dir, so the opposite of the wanted direction is set first: -1 here
    // becomes 1, forward.
    dir = -1;
    activateOnTap();
  }
  if (!self) return;
  if (message == messageToBack) {
    dir = 1;
    activateOnTap();
  }
  if (!self) return;
  if (message == messageToStop) {
    dir = 0;
    auto* a = anime.get();
    auto* s = a ? a->current() : nullptr;
    // A looping clip does not end by itself, so it is stopped at once. Another clip plays to its
    // end, and Update_This then finishes it because dir is 0.
    if (s && s->wrap == engine::WrapMode::loop) stopPlay();
  }
}

// ---- ObjectAnimatorClass ---------------------------------------------------

void ObjectAnimatorClass::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart) activateOnTap();
}

// ---- ObjectAnimatorFade ----------------------------------------------------

void ObjectAnimatorFade::setAlpha(float a) {
  for (engine::Tintable* t : object().getComponents<engine::Tintable>()) {
    engine::Color c = t->color();
    c.a = a;
    t->setColor(c);
  }
}

float ObjectAnimatorFade::getAlpha() const {
  if (auto* t = object().getComponent<engine::Tintable>()) return t->color().a;
  return 1;
}

void ObjectAnimatorFade::OnFirstFrame() {
  setAlpha(alphaFrom);
  if (playOnAwake) activateOnTap();
}

void ObjectAnimatorFade::onTapAction() {
  // A tap during a running fade changes nothing.
  if (da == 0) da = fadeSpeed;
}

void ObjectAnimatorFade::Update_This() {
  // Pausing leaves da as it is, so UnPause resumes the fade in the same direction.
  if (pause || da == 0) return;
  // A zero fade time reaches the limit at once.
  const double step = fadeTime > 0 ? da * world().deltaTime() / fadeTime : (da > 0 ? 1e9 : -1e9);
  // With da 1, fadeTime 2 and a frame of 0.1 s the step is 0.05, so an alpha going from 0 to 1
  // needs about 20 frames.
  float a = static_cast<float>(getAlpha() + step);
  // alphaFrom must be the lower limit and alphaTo the upper. Clamping yields the limit itself,
  // which is why the exact comparisons below work.
  a = std::min(std::max(a, alphaFrom), alphaTo);
  setAlpha(a);
  if (a == alphaTo && da > 0) {
    if (frontAndBack) {
      da = -da;
    } else {
      // Cleared before the message, so that a fade started in response to it is kept.
      da = 0;
      if (!onFinishMessage.empty()) SendMessage(onFinishMessage);
    }
  } else if (a == alphaFrom && da < 0) {
    if (isLoop) {
      if (!onLoopMessage.empty()) SendMessage(onLoopMessage);
      da = -da;
    } else {
      if (!onFinishMessage.empty()) SendMessage(onFinishMessage);
      da = 0;
    }
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectAnimator, game::TouchObject, "ObjectAnimator") {
  using A = game::ObjectAnimator;
  t.setting("onFinishMessage", &A::onFinishMessage);
  t.setting("onLoopMessage", &A::onLoopMessage);
  t.setting("messageToStart", &A::messageToStart);
  t.setting("messageToStop", &A::messageToStop);
  t.setting("messageToForward", &A::messageToForward);
  t.setting("messageToBack", &A::messageToBack);
  t.setting("playOnAwake", &A::playOnAwake);
  t.setting("playNumber", &A::playNumber);
  t.setting("delayAnimation", &A::delayAnimation);
  t.setting("speedRate", &A::speedRate);
  t.setting("isLoop", &A::isLoop);
  t.setting("frontAndBack", &A::frontAndBack);
  t.call("startPlay", &A::startPlay);
  t.call("StartPlay", &A::StartPlay);
  t.call("stopPlay", &A::stopPlay);
  t.call("setSpeed", &A::setSpeed);
  t.call("setTime", &A::setTime);
  t.call("setPhase", &A::setPhase);
}

ENGINE_COMPONENT_NAMED(game::ObjectAnimatorClass, game::TouchObject, "ObjectAnimatorClass") {
  using A = game::ObjectAnimatorClass;
  t.setting("onFinishMessage", &A::onFinishMessage);
  t.setting("onLoopMessage", &A::onLoopMessage);
  t.setting("messageToStart", &A::messageToStart);
  t.setting("isLoop", &A::isLoop);
  t.setting("frontAndBack", &A::frontAndBack);
  t.call("Play", &A::Play);
  t.call("Stop", &A::Stop);
  t.call("Pause", &A::Pause);
  t.call("UnPause", &A::UnPause);
  t.call("setSpeed", &A::setSpeed);
}

ENGINE_COMPONENT_NAMED(game::ObjectAnimatorFade, game::ObjectAnimatorClass, "ObjectAnimatorFade") {
  using A = game::ObjectAnimatorFade;
  t.setting("fadeTime", &A::fadeTime);
  t.setting("alphaFrom", &A::alphaFrom);
  t.setting("alphaTo", &A::alphaTo);
  t.setting("playOnAwake", &A::playOnAwake);
  t.setting("da", &A::da);
  t.setting("fadeSpeed", &A::fadeSpeed);
  t.setting("pause", &A::pause);
  t.call("fadeUp", &A::fadeUp);
  t.call("fadeDown", &A::fadeDown);
  t.call("setAlpha", &A::setAlpha);
}
