#pragma once
// The lane-hopping harvest runner: the collecting runner whose walker hops
// from lane to lane by the buttons held or the arrow keys. One hit radius for
// items, bonuses and obstacles; a counted obstacle counts again only after
// 1 s; the run clip returns as soon as the hit clip has ended. Eases itself:
// the top speed drops by up to half of the range after fails in a row, and a
// level never won allows one more fail.
#include "game/games/paths/LaneRunner.h"
#include "game/games/paths/RunRules.h"

namespace game {

class GameRunHarvest : public LaneRunner<RunRules> {
 public:
  GameRunHarvest();
  void Init() override;
  void Update_This() override;

 private:
  void correctParams();
};

}  // namespace game
