#pragma once
// The crane of the claw game: driven left and right while a button is held,
// it speeds up, and slows to a stop once the button is let go.
#include "game/framework/root/ObjBase.h"
#include "game/games/arcade/HeldWalk.h"

namespace game {

class GameCraneCatch_Crane : public ObjBase {
 public:
  enum class Mode { None = 0, Idle = 1, Move = 2 };

  // ---- Settings ----
  float walkDist = 350;          // world x stays within -walkDist..walkDist
  float walkSpeed = 300;         // top speed, units a second
  float walkAcceleration = 500;  // gained a second while held
  float stopAcceleration = 200;  // lost a second after release

  // ---- State ----
  HeldWalk walk;
  Mode mode = Mode::None;

  // One frame of driving toward dir (-1 left, +1 right).
  void Move(float dir);
  void Idle();
  void OnFrame() override;
};

}  // namespace game
