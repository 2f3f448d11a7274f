#pragma once
// One jumper of the rope catching: it walks to the middle, walks left and right
// while a button is held (speeding up and slowing down), jumps, and while in
// the air asks whether its point on the screen touches the rope. On the rope
// it climbs up and stays there.
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/arcade/HeldWalk.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace game {

class ObjectJump;

class GameCatchRope_Jumper : public ObjBase {
 public:
  enum class Mode { None = 0, Idle = 1, Walk = 2, Jump = 3, Climb = 4 };

  // ---- Settings ----
  float walkDist = 350;          // world x stays within -walkDist..walkDist
  float walkSpeed = 300;         // top speed, units a second
  float walkAcceleration = 100;  // gained a second while held, lost a second after release
  float radius = 20;             // of the rope test
  float climbTime = 3;
  std::string triggerIdle = "idle";
  std::string triggerWalk = "walk";
  std::string triggerJump = "jump";
  std::string triggerClimb = "climb";
  std::function<void(engine::Vec3)> onCatchRope;  // the jump touched the rope, at this world point

  // ---- State ----
  HeldWalk walk;  // the speed in x and the last frame a button held it
  Mode mode = Mode::None;
  engine::Handle<engine::Object> rope;  // the rope of the current jump
  std::function<void()> onFocusComplete;

  bool Ready() const { return mode == Mode::Idle || mode == Mode::Walk || mode == Mode::Jump; }

  void OnFrame() override;

  void Walk(float dir);
  void Jump(engine::Object* rope);
  void Climb(engine::Object* parent, engine::Vec3 pointFrom, float dist);
  // Walks to the middle of the stage, then calls onComplete and stands idle.
  void Focus(std::function<void()> onComplete);
  void Idle();
  void OnJumpFinish(int64_t id, bool aborted);
  void OnFocusComplete();

 private:
  void trigger(const std::string& name);
  ObjectJump* jump();
  engine::Animator* animator();
  bool warnedJump_ = false;
};

}  // namespace game
