#pragma once
// The gliding rider on endless hills: a rider under gravity slides forward
// (towards -x) over hill tiles that scroll under it, so it keeps its place on
// the screen. "Up" gives it a push forward and up while it is on the ground,
// "down" presses it down and back while it moves forward. An obstacle is a
// mistake, a bonus takes one back; the scrolled distance wins, the mistakes
// fail. The rider hangs still until the level starts.
#include "game/games/common/HillRideGame.h"

namespace game {

class GameGlide : public HillRideGame {
 public:
  // ---- State, read by tests ----
  int failCount = 0;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void Update_This_Always() override;
  void onKeyboardLeft() override { runnerDown(false); }
  void onKeyboardRight() override { runnerDown(true); }

  void onUp() { runnerDown(false); }
  void onDown() { runnerDown(true); }
  int failCount2Stars() const;
  void onRunnerCollisionEnter(const engine::Contact& contact);
  void onRunnerCollisionExit(const engine::Contact& contact);
  bool inert() const { return inert_; }

 private:
  void correctParams();
  bool inert_ = false;
};

}  // namespace game
