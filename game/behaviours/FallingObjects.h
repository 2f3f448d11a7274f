#pragma once
// Touchable components that make scene objects fall.
//
// ObjectFallSimple moves its object itself: a launch speed, a steering force
// (a finger pull or the device tilt, at most forceLimit long), a downward speed
// growing by 300 units per second each second, and a spin. The fall ends after
// its life time or outside the screen; the object then goes back to where the
// fall started and is deleted unless killOnFinish is off. Explosions turn their
// pieces into such fallers. Finger points and the screen's edges are taken
// through the main camera, so every screen size behaves alike; a pull ends as
// soon as no touch is active.
//
// ObjectFall leaves the falling to a rigid body in the screen plane and adds a
// finger drag, the device tilt, a collision sound that stays quiet while the
// object rests on the same contacts, and removal.
//
// ObjectFallZ throws a rigid body away from the viewer; it shrinks as it goes deeper.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/behaviours/ObjectExplosion.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectFallSimple : public TouchObject {
 public:
  static constexpr float kForceLimit = 50;
  static constexpr float kFallAcceleration = 300;
  static constexpr float kJumpPixels = 40;    // a finger jump this long in one frame ends the pull
  static constexpr float kOutsidePixels = 100;

  // Settings.
  bool sleepOnStart = false;
  float dragRate = 40;
  float accelerationRate = 200;
  float lifeTime = -1;
  bool killOutside = false;
  bool killOnFinish = true;
  std::function<void(int64_t)> onKillAction;
  ObjectExplosion::SpinType spin = ObjectExplosion::SpinType::ROTATE;

  void StartFall();
  void addForce(engine::Vec3 f) { thisForce = f; }
  void addVelocity(engine::Vec3 v) { thisSpeed = v; }
  void addTorque(float s) { thisSpin = s; }
  void GoToBasePosition();
  void Finish();

  bool IsDrag() const { return isDrag; }
  bool IsSleeping() const { return sleep; }
  bool IsFalling() const { return startTime >= 0; }
  engine::Vec3 getForce() const { return thisForce; }
  engine::Vec3 getBasePosition() const { return basePos; }

  void OnFirstFrame() override;
  void onTouchAction() override;
  void Update_This() override;

 private:
  // The touch point in world units: the first touch, else the held mouse; false without.
  bool touchPoint(engine::Vec2& p) const;
  engine::Vec3 steering();

  float forceLimit = kForceLimit;
  engine::Vec2 tapLast{};
  bool hasTapLast = false;
  bool isDrag = false;
  bool sleep = false;
  double startTime = 0;
  engine::Vec3 thisForce{};
  engine::Vec3 thisSpeed{};
  float thisSpin = 0;
  engine::Vec3 basePos{};
};

class ObjectFall : public TouchObject {
 public:
  static constexpr float kRestDistance = 20;   // moving this far along a stored normal forgets the collision
  static constexpr float kSameNormalDegrees = 5;

  // Settings.
  engine::SoundRef collisionAudio;
  bool sleepOnStart = false;
  float accelerationRate = 200;
  bool useAccelerometer = true;
  float lifeTime = -1;
  bool killOutside = false;

  void OnFirstFrame() override;
  void Update_This() override;
  void OnContactBegin(const engine::Contact& contact) override;

  // Whether the last collision sound would be repeated now (for tests and tools).
  bool collisionForgotten() const { return lastCollisionPoint.x == NULL_VECTOR2.x; }

 private:
  bool useGravity = true;
  double startTime = -1;
  engine::Vec2 lastTouchPos = NULL_VECTOR2;
  engine::Vec3 lastCollisionPoint{NULL_VECTOR2.x, NULL_VECTOR2.y, 0};
  std::vector<engine::Vec3> collisionNormals;
};

class ObjectFallZ : public TouchObject {
 public:
  // Settings.
  float scaleVsDeep = 1;
  engine::Vec3 startSpeed{};
  float startRotationMin = 0;
  float startRotationMax = 0;
  bool sleepOnStart = true;
  float lifeTime = -1;

  void init();
  bool isStarted() const { return started; }

  void onTapAction() override;
  void Update_This() override;

 private:
  bool started = false;
  double startTime = 0;
  float startZ = 0;
};

}  // namespace game
