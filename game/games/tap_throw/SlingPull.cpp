/*
 * Turns a touch point sampled once a frame into a slingshot throw: the first touching frame fixes
 * the start, and later frames aim opposite to the pull.
 */
#include "game/games/tap_throw/SlingPull.h"

#include <algorithm>

#include "game/framework/touch/TouchObject.h"

namespace game {

SlingPull::Frame SlingPull::update() {
  const engine::Vec2 screen = TouchObject::getTouchPointScreen();
  const bool touching = !(screen.x == TouchObject::NULL_VECTOR2.x && screen.y == TouchObject::NULL_VECTOR2.y);
  return update(touching, touching ? TouchObject::getTouchPoint() : engine::Vec2{});
}

SlingPull::Frame SlingPull::update(bool touching, engine::Vec2 point) {
  Frame f;
  if (!touching) {
    if (!isTouched) return f;
    isTouched = false;
    // The velocity of the last touching frame is kept, so the caller can still read it and throw.
    f.step = Step::Release;
    return f;
  }
  if (!isTouched) {
    startTouchPos = point;
    isTouched = true;
    f.began = true;
  }
  const engine::Vec2 d = point - startTouchPos;
  const float len = d.length();
  if (len > kDeadZone) {
    // With the default settings a pull of (-60, -80) has length 100, so the rate is 0.5, the speed
    // 50 and the velocity (30, 40, 0).
    rate_ = std::min(1.0f, len / radius);
    const float speed = rate_ * maxSpeed;
    throwVelocity = {-d.x / len * speed, -d.y / len * speed, 0};
    f.step = Step::Aim;
  } else {
    rate_ = 0;
    throwVelocity = {};
    f.step = Step::Dead;
  }
  return f;
}

void SlingPull::reset() {
  isTouched = false;
  throwVelocity = {};
  rate_ = 0;
}

}  // namespace game
