/*
 * Fades an overlay's alpha up or down and reports when the fade ends. fadeUp and fadeDown store
 * the callback and start an animation that names fadeUpComplete or fadeDownComplete as its end;
 * these send the finish message, then run the callback. A finished fade down sets toKill, on which
 * the next OnFrame deactivates the object unless messageToFadeUp is set.
 */
#include "game/framework/root/Darkness.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/TypeRegistry.h"

namespace game {

namespace {
engine::AnimArgs fadeArgs(float time, const char* completion) {
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  a.onComplete = completion;
  return a;
}
}  // namespace

void Darkness::OnCreated() {
  // The fades go on while the level is held (leaving a level from its pause menu).
  object().setKeepsWorldClock(true);
}

void Darkness::OnFirstFrame() {
  if (downOnCreated) setAlpha(0);
}

void Darkness::setAlpha(float a) {
  alfa = a;
  SetAlpha(&object(), a);
}

void Darkness::fadeUp(std::function<void()> onCompleteAction) {
  // Marks a new fade, so that fadeDownComplete can tell whether another one began while it ran.
  ++fadeSerial_;
  onComplete = std::move(onCompleteAction);
  SetAlpha(&object(), 0);
  alfa = maxAlpha;
  engine::anim::fadeTo(&object(), alfa, fadeArgs(fadeTime, "fadeUpComplete"));
}

void Darkness::fadeDown(std::function<void()> onCompleteAction) {
  ++fadeSerial_;
  onComplete = std::move(onCompleteAction);
  alfa = 0;
  // An overlay that is already transparent has nothing to animate, so the completion runs inside
  // this call and the callback may come before fadeDown returns.
  if (GetAlpha(&object()) > 0) {
    engine::anim::fadeTo(&object(), 0, fadeArgs(fadeTime, "fadeDownComplete"));
  } else {
    SetAlpha(&object(), 0);
    fadeDownComplete();
  }
}

void Darkness::fadeUpComplete() {
  if (!messageFadeUpFinish.empty()) SendMessage(messageFadeUpFinish);
  // A copy: the action may start the next fade, which replaces onComplete.
  if (auto action = onComplete) action();
}

void Darkness::fadeDownComplete() {
  // Read before the message and the callback, since either may begin a fade and raise fadeSerial_.
  const unsigned serial = fadeSerial_;
  if (!messageFadeDownFinish.empty()) SendMessage(messageFadeDownFinish);
  if (auto action = onComplete) action();
  // A fade started by the action must not be switched off in the next frame.
  if (serial == fadeSerial_) toKill = true;
}

void Darkness::startFade() {
  // alfa holds the target from the moment a fade begins, so a call in mid-fade reverses the
  // direction.
  if (alfa > 0) {
    fadeDown();
  } else {
    fadeUp();
  }
}

void Darkness::OnFrame() {
  if (!toKill) return;
  toKill = false;
  if (messageToFadeUp.empty()) object().setActive(false);
}

void Darkness::CatchMessage(const std::string& message) {
  // The tests are independent: a text set for two of them starts both, in this order.
  if (message == messageToStart) startFade();
  if (message == messageToFadeUp) fadeUp();
  if (message == messageToFadeDown) fadeDown();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::Darkness, game::ObjBase, "Darkness") {
  t.setting("fadeTime", &game::Darkness::fadeTime);
  t.setting("maxAlpha", &game::Darkness::maxAlpha);
  t.setting("messageToStart", &game::Darkness::messageToStart);
  t.setting("messageToFadeUp", &game::Darkness::messageToFadeUp);
  t.setting("messageToFadeDown", &game::Darkness::messageToFadeDown);
  t.setting("messageFadeUpFinish", &game::Darkness::messageFadeUpFinish);
  t.setting("messageFadeDownFinish", &game::Darkness::messageFadeDownFinish);
  t.setting("downOnCreated", &game::Darkness::downOnCreated);
  // The cast picks the overload without arguments.
  t.call("fadeUp", static_cast<void (game::Darkness::*)()>(&game::Darkness::fadeUp));
  t.call("fadeDown", static_cast<void (game::Darkness::*)()>(&game::Darkness::fadeDown));
  // fadeArgs passes these two completions by name, so the strings must match those in fadeUp and
  // fadeDown.
  t.call("fadeUpComplete", &game::Darkness::fadeUpComplete);
  t.call("fadeDownComplete", &game::Darkness::fadeDownComplete);
  t.call("startFade", &game::Darkness::startFade);
}
