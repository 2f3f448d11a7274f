#pragma once
// The pull of the slingshot games: a finger put down anywhere and drawn back
// aims a throw the opposite way. A pull of kDeadZone units or less aims
// nothing; beyond it the speed grows with the pull up to `maxSpeed` at
// `radius` units. Lifting the finger after a pull is the release.
#include "engine/core/Math.h"

namespace game {

class SlingPull {
 public:
  static constexpr float kDeadZone = 50;

  float radius = 200;    // pull length that gives full speed
  float maxSpeed = 100;  // full speed

  // What this frame's touch did.
  enum class Step {
    Idle,     // nothing touches and no pull was under way
    Aim,      // pulled beyond the dead zone: `velocity` and `rate` are set
    Dead,     // touching within the dead zone: no throw pending
    Release,  // the finger went up after a pull; `velocity` is what to throw (zero: nothing)
  };
  struct Frame {
    Step step = Step::Idle;
    bool began = false;  // the first frame of this touch
  };

  // Reads this frame's touch (world units) through the touch controller.
  Frame update();
  // The same for a given touch point; `touching` false is a frame without a touch.
  Frame update(bool touching, engine::Vec2 point);
  // Forgets the pull under way and the pending throw.
  void reset();

  bool touched() const { return isTouched; }
  engine::Vec3 velocity() const { return throwVelocity; }
  float rate() const { return rate_; }
  // The pending throw has been made.
  void clearVelocity() { throwVelocity = {}; }

 private:
  bool isTouched = false;
  engine::Vec2 startTouchPos{};
  engine::Vec3 throwVelocity{};
  float rate_ = 0;
};

}  // namespace game
