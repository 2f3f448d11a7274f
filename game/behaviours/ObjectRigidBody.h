#pragma once
// Physics bodies: the bounce keeper of a ball (ObjectRigidBody), a body that
// spins a little when touched (ObjectRigid) and a body driven by tilting the
// device or, without an accelerometer, by dragging a finger (ObjectAccelerated).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectAnimator;

class ObjectRigidBody : public ObjBase {
 public:
  std::function<void(int64_t)> onCollide;    // after each bounce, with the object's id
  std::function<void(int64_t)> onOutScreen;  // each frame the object is off screen
  float angleMax = 45;                       // degrees from the horizontal

  // The object's rigid body, looked up once; nullptr when it has none.
  engine::Rigidbody* getRigidBody();
  // The push direction after a bounce that left the body moving at v: the
  // angle is taken from the sizes of the speeds, so a bounce steeper than
  // maxDegrees in any quadrant is laid down to maxDegrees, keeping the signs of
  // both speeds (no horizontal speed counts as rightward).
  static engine::Vec3 steer(engine::Vec3 v, float maxDegrees);
  engine::Vec3 recordedVelocity() const { return velocity; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnContactBegin(const engine::Contact& contact) override;
  void OnContactEnd(const engine::Contact& contact) override;

 private:
  void measureScreen();

  engine::Handle<engine::Rigidbody> rigid;
  bool lookedUp = false;
  engine::Vec3 velocity;
  float screenWidth = -1;
  float screenHeight = -1;
};

class ObjectRigid : public TouchObject {
 public:
  float delayAnimation = 0;  // least seconds between two spins

  void onTouchAction() override;
  void Update_This() override;

 private:
  float dTime = 0;
};

class ObjectAccelerated : public TouchObject {
 public:
  std::vector<engine::SoundRef> audioMove;
  bool loopAudioMove = false;
  std::string messageToStart;
  bool startOnAwake = true;
  engine::Vec2 maxVelocity;
  std::string onOutOfScreenMessage;
  float yFrom = -384, yTo = 384;
  float scaleFrom = 1, scaleTo = 0.5f;
  bool syncAnimation = false;
  bool flipToDirection = false;
  engine::Vec2 precision;

  // Sets the body's velocity (and facing, scale, animation speed) from a tilt
  // or drag vector.
  void Accelerate(engine::Vec3 a);
  bool isStarted() const { return started; }
  int direction() const { return currDir; }

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void Update_This() override;

 private:
  engine::Rigidbody* body() const;

  int currDir = 1;
  float startDirX = 1;
  bool outOfScreen = false;
  engine::Handle<ObjectAnimator> anim;
  float animSpeed = 0;
  std::unique_ptr<Randomizer> audioMoveRandom;
  engine::Vec3 accelerationBase;
  bool started = false;
  engine::Vec2 lastTouchPoint = NULL_VECTOR2;
  engine::Vec3 lastRigidSpeed;
  engine::Vec3 lastVelocity;  // what Accelerate set last
};

}  // namespace game
