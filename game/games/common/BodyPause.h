#pragma once
// Holds a physics body still while the game is paused and gives it back its
// motion afterwards, so that nothing falls, slides or bounces behind a menu.
//   void onPauseStart() override { pause.hold(body); }
//   void onPauseEnd() override { pause.release(body); }
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class BodyPause {
 public:
  void hold(engine::Rigidbody* body) {
    if (!body || held_) return;
    velocity_ = body->velocity();
    gravity_ = body->useGravity;
    body->useGravity = false;
    body->setVelocity({});
    body->sleep();
    held_ = true;
  }
  void release(engine::Rigidbody* body) {
    if (!body || !held_) return;
    held_ = false;
    body->useGravity = gravity_;
    body->wakeUp();
    body->setVelocity(velocity_);
  }
  bool held() const { return held_; }

 private:
  engine::Vec3 velocity_;
  bool gravity_ = true;
  bool held_ = false;
};

}  // namespace game
