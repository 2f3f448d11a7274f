#pragma once
// A runner on the shared road whose walker hops from lane to lane (RunLanes):
// "button-up" and "button-down" held, the up and right keys hop up, the down
// and left keys hop down, each hop with its sound. `Road` is the runner's
// road: RunRoad, or RunRules for a collecting runner.
#include "engine/core/Resources.h"
#include "game/games/paths/RunLanes.h"
#include "game/games/paths/RunRoad.h"
#include "game/games/paths/RunRules.h"

namespace game {

template <class Road>
class LaneRunner : public Road {
 public:
  // ---- Settings ----
  float walkerMoveTime = 0.5f;
  engine::SoundRef onForwardAudio;
  engine::SoundRef onBackAudio;

  // ---- State ----
  RunLanes lanes;

  void onUp() { hop(+1, onForwardAudio); }
  void onDown() { hop(-1, onBackAudio); }
  void moveWalkerComplete() { lanes.moveWalkerComplete(); }
  void onKeyboardLeft() override { onDown(); }
  void onKeyboardRight() override { onUp(); }
  void onKeyboardUp() override { onUp(); }
  void onKeyboardDown() override { onDown(); }

 protected:
  // Once the road is set up: the walker on its nearest lane, and the buttons.
  void setUpLanes();

 private:
  void hop(int dir, const engine::SoundRef& audio);
};

extern template class LaneRunner<RunRoad>;
extern template class LaneRunner<RunRules>;

}  // namespace game
