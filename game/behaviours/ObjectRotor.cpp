/*
 * Turns objects about their z axis, either following a finger or by a fixed step per tap. The
 * finger version stores the touch point and the object's angle when a drag begins, then works out
 * the wanted angle from those two values on every frame, so errors do not add up. The tap version
 * keeps a nominal angle apart from the animated rotation: activate moves it to the end value at
 * once, and the frame update waits until the delay is over before it reports a return to zero.
 */
#include "game/behaviours/ObjectRotor.h"

#include <cmath>
#include <sstream>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
// Rounding down also brings negative angles into range: -90 becomes -90 + 360 = 270, and 360
// becomes 0.
float wrap360(float a) { return a - 360.0f * std::floor(a / 360.0f); }

void turnAboutViewAxis(engine::Object& o, float degrees) {
  o.setLocalRotation(o.localRotation() * engine::Quat::axisAngle({0, 0, 1}, degrees));
}
}  // namespace

// ---- ObjectRotor ----------------------------------------------------------------

float ObjectRotor::currentAngle() const { return wrap360(object().eulerAngles().z); }

void ObjectRotor::OnFirstFrame() {
  if (messageToStart.empty()) started = true;
}

void ObjectRotor::CatchMessage(const std::string& message) {
  if (!messageToStart.empty() && message == messageToStart) started = true;
  // Tested last, so if both messages have the same text, the stop wins.
  if (!messageToStop.empty() && message == messageToStop) started = false;
}

void ObjectRotor::onTouchAction() {
  // While a drag is under way, further touch calls must not move its starting point.
  if (!started || touched) return;
  const Vec2 p = getTouchPointScreen();
  if (p == NULL_VECTOR2) return;
  touched = true;
  startTouchPos = p;
  startAngle = currentAngle();
}

void ObjectRotor::Update_This() {
  if (!started || !touched) return;
  const Vec2 p = getTouchPointScreen();
  if (p == NULL_VECTOR2) {
    touched = false;
    startTouchPos = NULL_VECTOR2;
    return;
  }
  const Vec3 centre = object().position();
  // Both points are taken relative to the object's centre, so only the finger's direction from the
  // centre matters, not its distance.
  const Vec2 now = screenToWorld2(p) - centre.xy();
  const Vec2 from = screenToWorld2(startTouchPos) - centre.xy();
  const float a = std::atan2(now.y, now.x) * engine::kRadToDeg;
  const float b = std::atan2(from.y, from.x) * engine::kRadToDeg;
  const float wanted = startAngle + (a - b);
  // The jump of atan2 at 180 degrees does no harm, because a whole turn more or less gives the
  // same rotation. With startAngle 0, a start at 170 and a finger now at -179, wanted is -349;
  // from a current angle of 9 the turn is -358, the same as +2.
  float delta = wanted - currentAngle();
  if (delta > 180) delta -= 360;
  turnAboutViewAxis(object(), delta);
}

// ---- ObjectRotorTap -------------------------------------------------------------

bool ObjectRotorTap::isRotated() const {
  if (startTime >= 0 && world().time() <= startTime + delayTap) return true;
  return thisRotation != startRotation;
}

void ObjectRotorTap::OnFirstFrame() {
  if (!randomStartRotation) return;
  // The upper end is left out, so k is 1 or 2 and a shuffled tile does not start at zero.
  const int k = world().random().rangeInt(1, 3);
  thisRotation = 90.0f * static_cast<float>(k);
  turnAboutViewAxis(object(), thisRotation);
}

void ObjectRotorTap::onTapAction() { activate(); }

void ObjectRotorTap::activate() {
  const double now = world().time();
  // A negative startTime means there has been no turn yet, so the first tap is not held back.
  if (startTime >= 0 && now <= startTime + delayTap) return;
  startTime = now;
  {
    std::ostringstream line;
    line << thisRotation << " vs " << startRotation;
    engine::log::debug(line.str());
  }
  // The angle before the turn is kept so that Update_This can tell arriving at zero (270 to 0)
  // from resting there.
  lastRotation = thisRotation;
  thisRotation = wrap360(thisRotation + angleStep);
  engine::AnimArgs args;
  // Ending at 0.9 of the delay lets the animation finish before Update_This reports the result.
  args.time = delayTap > 0 ? 0.9 * delayTap : 0;  // a zero (or negative) delay turns at once
  args.ease = linear ? engine::EaseType::linear : engine::EaseType::easeInOutSine;
  // rotateBy takes whole turns, so a step of 90 degrees is passed as 0.25.
  engine::anim::rotateBy(&object(), {0, 0, angleStep / 360.0f}, args);
}

void ObjectRotorTap::Update_This() {
  if (!(world().time() > startTime + delayTap)) return;
  if (thisRotation != startRotation || lastRotation == startRotation) return;
  {
    std::ostringstream line;
    line << "thisRotation=" << thisRotation << ", startRotation=" << startRotation;
    engine::log::debug(line.str());
  }
  // Marks the arrival as reported, so the test above stops a second message on the next frame.
  lastRotation = thisRotation;
  // A receiver of the message may destroy this object, so the handle is checked before the object
  // is used again.
  const engine::Handle<engine::Object> self(&object());
  SendMessage(onZeroMessage);
  if (!self) return;
  if (blockOnZero)
    if (auto* collider = object().getComponent<engine::Collider>()) collider->setEnabled(false);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectRotor, game::TouchObject, "ObjectRotor") {
  t.setting("messageToStart", &game::ObjectRotor::messageToStart);
  t.setting("messageToStop", &game::ObjectRotor::messageToStop);
}

ENGINE_COMPONENT_NAMED(game::ObjectRotorTap, game::TouchObject, "ObjectRotorTap") {
  t.setting("onZeroMessage", &game::ObjectRotorTap::onZeroMessage);
  t.setting("angleStep", &game::ObjectRotorTap::angleStep);
  t.setting("delayTap", &game::ObjectRotorTap::delayTap);
  t.setting("linear", &game::ObjectRotorTap::linear);
  t.setting("randomStartRotation", &game::ObjectRotorTap::randomStartRotation);
  t.setting("blockOnZero", &game::ObjectRotorTap::blockOnZero);
  t.call("activate", &game::ObjectRotorTap::activate);
}
