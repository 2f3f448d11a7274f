/*
 * Animates scale, rotation and position in runs started by a tap, a message or the first frame.
 * The pulse, shake and oscillation runs store the starting pose and time, then compute each
 * frame's pose from those two, so errors do not add up and the start can be restored exactly. The
 * grow and shrink component instead steps from its current scale until it meets a limit. Scaling
 * by factors and whole turns are handed to the engine's value animations, and a looping turn is
 * renewed from its completion call.
 */
#include "game/behaviours/ObjectPulses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

namespace {

constexpr double kPi = std::numbers::pi;

// 1 - 2 x (U(0, 1) rounded half to even).
float randomSign(engine::World& w) { return 1.0f - 2.0f * std::nearbyint(w.random().value()); }

}  // namespace

// ---- ObjectScaleXY ---------------------------------------------------------

void ObjectScaleXY::OnFirstFrame() {
  if (startFromAwake) activateOnTap();
}

void ObjectScaleXY::CatchMessage(const std::string& message) {
  if (!message.empty() && message == startMessage) activateOnTap();
}

void ObjectScaleXY::onTapAction() {
  // A restart in mid-pulse would take the enlarged scale as the new base.
  if (onScale) return;
  startScale = object().localScale();
  startTime = world().time();
  onScale = true;
}

void ObjectScaleXY::Update_This() {
  if (!onScale) return;
  onTapMessageOn = false;
  const double now = world().time();
  const double t = now - startTime;
  if (t < scaleTime) {
    const double w = half ? kPi : 2.0 * kPi;
    // k runs from 0 to 1 and back once per pulse. With scaleX 1.5, number 1 and scaleTime 1, a
    // full run has k = 0.5 and factor 1.25 at 0.25 s, then k = 1 and factor 1.5 at 0.5 s. With
    // half, the same run only reaches its peak at the end.
    const double k = (1.0 - std::cos(t * w * number / scaleTime)) / 2.0;
    object().setLocalScale({static_cast<float>(startScale.x * (1 + (scaleX - 1) * k)),
                            static_cast<float>(startScale.y * (1 + (scaleY - 1) * k)), startScale.z});
  } else if (loop) {
    // startScale is kept, so each repeat pulses from the same base.
    startTime = now;
  } else {
    // A half run keeps the last scale it wrote, and the next start takes that as its base, so
    // repeated half runs with number 1 build on each other.
    if (!half) object().setLocalScale(startScale);
    onScale = false;
    onTapMessageOn = true;
  }
}

// ---- ObjectScaleTo ---------------------------------------------------------

void ObjectScaleTo::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart) activateOnTap();
}

void ObjectScaleTo::onTapAction() {
  // The factors apply to the scale at this moment: with factor 2, two completed runs starting from
  // 1 lead to 2 and then 4.
  const engine::Vec3 s = object().localScale();
  engine::AnimArgs args;
  args.time = std::max(0.0f, scaleTime);
  engine::anim::scaleTo(&object(), {s.x * scaleTo.x, s.y * scaleTo.y, s.z * scaleTo.z}, args);
}

// ---- ObjectScaleUpDown -----------------------------------------------------

void ObjectScaleUpDown::OnFirstFrame() {
  if (startFromMin) object().setLocalScale({scaleMin.x, scaleMin.y, 1});
}

// Heads for the limit that is further away, comparing squared distances. Between 0 and 1, a scale
// of 0.3 gives 0.98 to the maximum and 0.18 to the minimum, so it grows; a tie shrinks.
void ObjectScaleUpDown::onTapAction() {
  const engine::Vec3 s = object().localScale();
  const float dMax = (s.x - scaleMax.x) * (s.x - scaleMax.x) + (s.y - scaleMax.y) * (s.y - scaleMax.y);
  const float dMin = (s.x - scaleMin.x) * (s.x - scaleMin.x) + (s.y - scaleMin.y) * (s.y - scaleMin.y);
  dir = dMax > dMin ? 1 : -1;
}

// A message sets the direction outright, whatever the current scale, and can reverse a run under
// way.
void ObjectScaleUpDown::CatchMessage(const std::string& message) {
  if (message.empty()) return;
  if (message == messageScaleUp) {
    dir = 1;
    playAudio(audioScaleUp);
  } else if (message == messageScaleDown) {
    dir = -1;
    playAudio(audioScaleDown);
  }
}

void ObjectScaleUpDown::Update_This() {
  if (dir == 0) return;
  engine::Vec3 s = object().localScale();
  // Covers the whole range in scaleTime, so a run starting partway takes less: from 0 to 1 in 2 s,
  // a frame of 0.1 s adds 0.05. A scale outside the range is pulled to its edge by the first step.
  auto stepAxis = [&](float v, float lo, float hi) {
    // A zero time goes to the limit at once.
    const double step = scaleTime > 0 ? dir * (hi - lo) * world().deltaTime() / scaleTime
                                      : dir * (hi >= lo ? 1e30 : -1e30);
    // scaleMin may be larger than scaleMax on an axis; the step then changes sign with hi - lo,
    // but std::clamp needs its bounds in order.
    const float a = std::min(lo, hi), b = std::max(lo, hi);
    return std::clamp(static_cast<float>(v + step), a, b);
  };
  s.x = stepAxis(s.x, scaleMin.x, scaleMax.x);
  s.y = stepAxis(s.y, scaleMin.y, scaleMax.y);
  object().setLocalScale(s);
  // Exact comparison works because the clamp returns the limit itself. Both axes must have
  // arrived, as one may get there earlier and wait.
  if ((s.x == scaleMax.x && s.y == scaleMax.y) || (s.x == scaleMin.x && s.y == scaleMin.y)) dir = 0;
}

// ---- ObjectShaker ----------------------------------------------------------

void ObjectShaker::OnFirstFrame() {
  if (startOnAwake) activate();
}

void ObjectShaker::CatchMessage(const std::string& message) {
  if (message.empty()) return;
  if (message == messageToStart && !isON) activateOnTap();
  if (message == messageToStop) stopShake();
}

void ObjectShaker::activate() {
  if (isON) return;
  isON = true;
  startTime = world().time();
  startRotation = object().localRotation();
  // A nonzero dir is used as it is, so its size scales the swing as well as choosing the side;
  // zero draws a side at random.
  dirSign = dir != 0 ? dir : randomSign(world());
}

void ObjectShaker::stopShake() {
  isON = false;
  startTime = 0;
  object().setLocalRotation(startRotation);
}

float ObjectShaker::angleAt(double t) const {
  // No swings or no time: nothing to swing (and no division by zero).
  if (shakeNum <= 0 || shakeTime <= 0) return 0;
  // p is the length of one swing and b the time within the current one: with shakeTime 1 and
  // shakeNum 2, p is 0.5, and t = 0.6 gives b = 0.1.
  const double p = shakeTime / shakeNum;
  const double b = t - p * std::floor(t / p);
  double a;
  // A triangle wave in place of the sine: phase 45 gives 45, 135 gives 45 and 300 gives -60. With
  // angleMax 45 and dirSign 1, phase 135 becomes 22.5 degrees. Returning here means that neither
  // the fading nor half applies to linear swings.
  if (linear) {
    const double phi = 360.0 * b / p;
    const double tri = phi > 270 ? phi - 360 : (phi > 90 ? 180 - phi : phi);
    return static_cast<float>(dirSign * angleMax * tri / 90.0);
  }
  // A looping swing keeps its full size, while a single run shrinks evenly to nothing: with
  // angleMax 45, shakeTime 1 and shakeNum 1, the angle at 0.25 s is 45 x 0.75 = 33.75 for dirSign
  // 1.
  if (loop)
    a = dirSign * angleMax * std::sin(2 * kPi * b / p);
  else
    a = dirSign * angleMax * (shakeTime - t) / shakeTime * std::sin(2 * kPi * shakeNum * t / shakeTime);
  // Folds the return swing over, so the object rocks to one side only.
  if (half) a = std::fabs(a) * dirSign;
  return static_cast<float>(a);
}

void ObjectShaker::Update_This() {
  if (!isON) return;
  engine::Object& o = object();
  // Goes back to the start pose first, so a run that ends below is already at rest and a repeat
  // captures the same start rotation.
  o.setLocalRotation(startRotation);
  const double t = world().time() - startTime;
  if (t >= shakeTime) {
    // Must be cleared before activate, which returns at once while isON is set. With dir zero,
    // each repeat draws its side again.
    isON = false;
    if (loop) activate();
    return;
  }
  // About the world axis (0, 0, -1) through the object's own position.
  const engine::Quat turn = engine::Quat::axisAngle({0, 0, -1}, angleAt(t));
  const engine::Quat parentRot = o.parent() ? o.parent()->rotation() : engine::Quat::identity();
  // The world rotation is parentRot times the local one, so this product makes it turn x parentRot
  // x startRotation. Without the conversion, a rotated parent would tilt the axis.
  o.setLocalRotation(parentRot.inverse() * turn * parentRot * startRotation);
}

// ---- ObjectOscillator ------------------------------------------------------

void ObjectOscillator::OnFirstFrame() {
  if (startOnAwake) activate();
}

void ObjectOscillator::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart) activate();
}

void ObjectOscillator::activate() {
  // Starting again during a run would store a displaced position as the place to return to.
  if (isON) return;
  isON = true;
  if (dir != 0) {
    dirSignX = dirSignY = dir;
  } else {
    // Drawn separately, so the movement may run along either diagonal; a nonzero dir gives both
    // axes the same sign.
    dirSignX = randomSign(world());
    dirSignY = randomSign(world());
  }
  startTime = world().time();
  startPosition = object().localPosition();
}

// Ends the run early without sending messageOnFinish, which belongs to a run that completes.
void ObjectOscillator::Stop() {
  isON = false;
  startTime = 0;
  object().setLocalPosition(startPosition);
}

void ObjectOscillator::Update_This() {
  if (!isON) return;
  const double now = world().time();
  const double t = now - startTime;
  // Also catches an actionTime of zero before the divisions below.
  if (t >= actionTime) {
    if (loop) {
      startTime = now;
      object().setLocalPosition(startPosition);
    } else {
      isON = false;
      object().setLocalPosition(startPosition);
      // Sent after the state is settled, so a receiver can call activate again straight away.
      if (!messageOnFinish.empty()) SendMessage(messageOnFinish);
    }
    return;
  }
  // With the default 3 swings in 1 s, the first peak comes at 1/12 s. A single run has faded to
  // 11/12 by then, so a maxDX of 20 shows about 18.3; a loop shows the full 20.
  const double s = std::sin(2 * kPi * oscillNum * t / actionTime);
  double dx = s * dirSignX * maxDX;
  double dy = s * dirSignY * maxDY;
  if (!loop) {
    const double fade = (actionTime - t) / actionTime;
    dx *= fade;
    dy *= fade;
  }
  // Mirrors the movement onto the side given by each sign, so the object never crosses its start
  // position.
  if (half) {
    dx = std::fabs(dx) * dirSignX;
    dy = std::fabs(dy) * dirSignY;
  }
  object().setLocalPosition(startPosition + engine::Vec3{static_cast<float>(dx), static_cast<float>(dy), 0});
}

// ---- ObjectRotate ----------------------------------------------------------

void ObjectRotate::OnFirstFrame() {
  if (startOnAwake) activate();
}

void ObjectRotate::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart) activateOnTap();
}

void ObjectRotate::activate() {
  startTime = world().time();
  activated = true;
  engine::AnimArgs args;
  args.time = std::max(0.0f, rotationTime);  // a zero time turns at once, completing next update
  // Looping forces an even speed, since easing would slow the object down at every join between
  // turns.
  args.ease = (linear || loop) ? engine::EaseType::linear : engine::EaseType::easeInOutSine;
  // Given by name, so it has to match the name registered for onComplete below.
  args.onComplete = "onComplete";
  // A start identical to the running turn is dropped by the engine, so a
  // start during a turn changes nothing.
  engine::anim::rotateBy(&object(), {0, 0, rotationNumber * static_cast<float>(dir)}, args);
}

void ObjectRotate::onComplete() {
  activated = false;
  // loop is read only when a turn ends, so switching it off lets the current turn finish.
  if (loop) activate();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectScaleXY, game::TouchObject, "ObjectScaleXY") {
  using C = game::ObjectScaleXY;
  t.setting("startMessage", &C::startMessage);
  t.setting("scaleX", &C::scaleX);
  t.setting("scaleY", &C::scaleY);
  t.setting("scaleTime", &C::scaleTime);
  t.setting("number", &C::number);
  t.setting("startFromAwake", &C::startFromAwake);
  t.setting("loop", &C::loop);
  t.setting("half", &C::half);
  t.setting("startScale", &C::startScale);
  t.setting("startTime", &C::startTime);
  t.setting("onScale", &C::onScale);
}

ENGINE_COMPONENT_NAMED(game::ObjectScaleTo, game::TouchObject, "ObjectScaleTo") {
  t.setting("messageToStart", &game::ObjectScaleTo::messageToStart);
  t.setting("scaleTo", &game::ObjectScaleTo::scaleTo);
  t.setting("scaleTime", &game::ObjectScaleTo::scaleTime);
}

ENGINE_COMPONENT_NAMED(game::ObjectScaleUpDown, game::TouchObject, "ObjectScaleUpDown") {
  using C = game::ObjectScaleUpDown;
  t.setting("audioScaleUp", &C::audioScaleUp);
  t.setting("audioScaleDown", &C::audioScaleDown);
  t.setting("scaleMin", &C::scaleMin);
  t.setting("scaleMax", &C::scaleMax);
  t.setting("scaleTime", &C::scaleTime);
  t.setting("startFromMin", &C::startFromMin);
  t.setting("messageScaleUp", &C::messageScaleUp);
  t.setting("messageScaleDown", &C::messageScaleDown);
  t.setting("dir", &C::dir);
}

ENGINE_COMPONENT_NAMED(game::ObjectShaker, game::TouchObject, "ObjectShaker") {
  using C = game::ObjectShaker;
  t.setting("messageToStart", &C::messageToStart);
  t.setting("messageToStop", &C::messageToStop);
  t.setting("angleMax", &C::angleMax);
  t.setting("shakeTime", &C::shakeTime);
  t.setting("shakeNum", &C::shakeNum);
  t.setting("dir", &C::dir);
  t.setting("startOnAwake", &C::startOnAwake);
  t.setting("loop", &C::loop);
  t.setting("linear", &C::linear);
  t.setting("half", &C::half);
  // Setting isON alone would begin a run without the start time and rotation that activate stores.
  t.setting("isON", &C::isON);
  t.setting("startTime", &C::startTime);
  t.setting("startRotation", &C::startRotation);
  t.setting("dirSign", &C::dirSign);
  t.call("activate", &C::activate);
  t.call("stopShake", &C::stopShake);
}

ENGINE_COMPONENT_NAMED(game::ObjectOscillator, game::TouchObject, "ObjectOscillator") {
  using C = game::ObjectOscillator;
  t.setting("messageToStart", &C::messageToStart);
  t.setting("messageOnFinish", &C::messageOnFinish);
  t.setting("maxDX", &C::maxDX);
  t.setting("maxDY", &C::maxDY);
  t.setting("actionTime", &C::actionTime);
  t.setting("oscillNum", &C::oscillNum);
  t.setting("dir", &C::dir);
  t.setting("startOnAwake", &C::startOnAwake);
  t.setting("loop", &C::loop);
  t.setting("half", &C::half);
  t.setting("isON", &C::isON);
  t.setting("startTime", &C::startTime);
  t.setting("startPosition", &C::startPosition);
  t.setting("dirSignX", &C::dirSignX);
  t.setting("dirSignY", &C::dirSignY);
  t.call("activate", &C::activate);
  t.call("Stop", &C::Stop);
}

ENGINE_COMPONENT_NAMED(game::ObjectRotate, game::TouchObject, "ObjectRotate") {
  using C = game::ObjectRotate;
  t.setting("startOnAwake", &C::startOnAwake);
  t.setting("messageToStart", &C::messageToStart);
  t.setting("rotationTime", &C::rotationTime);
  t.setting("rotationNumber", &C::rotationNumber);
  t.setting("loop", &C::loop);
  t.setting("linear", &C::linear);
  t.setting("dir", &C::dir);
  t.call("activate", &C::activate);
  // Renaming this entry would break the link from the turn's completion, and with it the looping.
  t.call("onComplete", &C::onComplete);
}
