#pragma once
// Flies its object along a parabola worked out in closed form (not by the
// physics engine) and ends the flight on the floor, near a target object, or on
// a bump into a tagged target or obstacle. The static trajectory functions are
// the ones the aiming games use to draw the predicted path, so the drawn path
// and the real flight agree.
//
// Trajectory time runs timeRate times faster than game time. The velocity is
// applied to the local position, so the thrown object's parent has no scale or
// rotation. The flight follows game time and ignores freezing.
//
// Safe handling: a flight with neither a target object nor a target tag does
// not start; a throw time that is zero or negative is refused; a target that is
// deleted during the flight no longer ends it (the floor still does).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ObjectBallistic : public ObjBase {
 public:
  // Settings.
  engine::Vec3 velocity{};  // world units per trajectory second (z unused)
  float timeRate = 10;      // trajectory seconds per real second
  float g = 9.8f;           // world units per trajectory second squared
  float floorY = 0;         // world height of the floor
  std::string targetName;
  std::string targetTag;
  float targetRadius = 100;
  std::string obstacleTag;
  bool startOnAwake = true;
  std::string onObstacleMessage;
  std::string onFloorMessage;
  std::string onTargetMessage;
  std::function<void()> onFloorAction;
  std::function<void(int64_t)> onTargetAction;    // the target's instance id
  std::function<void(int64_t)> onObstacleAction;  // the obstacle's instance id

  // Trajectory functions (trajectory time, no time rate inside).
  static engine::Vec3 calcPos(engine::Vec3 startPos, engine::Vec3 v, float t, float g);
  static float calcY(engine::Vec3 startPos, float x, engine::Vec3 v, float g);
  // NaN when the path never reaches yTo; callers test for that.
  static float calcMaxDist(engine::Vec3 v, float yTo, float g);

  void Throw();
  // Through the world point `point` dt real seconds after the throw.
  void Throw(engine::Vec3 point, float dt);
  // At a target object: its name (and tag, unless "Untagged") become the target.
  void Throw(engine::Object* targetObject, float dt);
  void Enable();
  void Disable();
  void stopFly() { flying = false; }

  // The hit point of a collider tagged targetTag on the segment p1-p2, else p2.
  engine::Vec3 findTargetCollision(engine::Vec3 p1, engine::Vec3 p2);
  // Where the recorded path first meets a tagged target; the current position when nowhere.
  engine::Vec3 findTargetCollision();

  bool isFlying() const { return flying; }
  engine::Object* getTarget() const { return target.get(); }
  const std::vector<engine::Vec3>& getPosList() const { return posList; }
  int64_t getObstacleBumpId() const { return obstacleBumpId; }
  int64_t getTargetBumpId() const { return targetBumpId; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnContactBegin(const engine::Contact& contact) override;

 private:
  void place();
  bool castTarget(engine::Vec3 p1, engine::Vec3 p2, engine::Vec3& hitPoint);
  void floorLanding();
  engine::Rigidbody* body();

  engine::Handle<engine::Object> target;
  bool hadTarget = false;
  engine::Vec3 startPos{};
  std::vector<engine::Vec3> posList;
  double startTime = 0;
  bool flying = false;
  int64_t obstacleBumpId = 0;
  int64_t targetBumpId = 0;
  engine::Handle<engine::Rigidbody> rigidBody;
  bool bodyLooked = false;
  engine::Rigidbody::Constraints constraints{};
};

}  // namespace game
