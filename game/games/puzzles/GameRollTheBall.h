#pragma once
// The roll-the-ball puzzle: slide tiles into the empty cells until their
// paths join from the entry side of the start cell to the exit side of the
// end cell. Then the board locks, the tiles' decorations fade and the
// character walks the path tile by tile; its arrival wins the level by the
// time the player needed (the walk does not count).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/games/common/BoxSide.h"
#include "game/games/puzzles/RollTheBallBoard.h"

namespace engine {
class Animator;
}

namespace game {

class GameRollTheBall_Item;

class GameRollTheBall : public Game {
 public:
  static constexpr int kRouteSteps = 10;  // a route is cut after its eleventh tile

  // One tile of a route and the way it is passed: from rate `from` to `to`.
  struct Step {
    engine::Handle<GameRollTheBall_Item> tile;
    float from = 0, to = 1;
  };

  // ---- Settings ----
  std::vector<engine::Handle<GameRollTheBall_Item>> items;
  std::vector<engine::ObjectRef> emptyItems;
  engine::Handle<engine::Animator> walker;
  float walkSegTime = 2;
  int mixSteps = 5;
  engine::SoundRef onMoveStartAudio, onMoveStopAudio, onCompleteAudio, onWalkAudio;

  // ---- State ----
  RollTheBallBoard board;
  bool boardReady = false;
  BoxSide sideEnter = BoxSide::top, sideExit = BoxSide::top;
  engine::Vec3 pointEnter{}, pointExit{};
  int64_t currItemId = 0;
  double startWalkTime = -1;
  std::optional<std::vector<Step>> routeWalk;

  void Simplify() override;
  void Init() override;
  void StartGame() override;
  void Update_This() override;

  void OnItemTouch(int64_t id);
  void OnItemReleased(int64_t id);
  void OnItemBasePos(int64_t id);

  // The path from the start cell as far as it joins, with the way each tile is passed.
  std::vector<Step> GetRoute();
  bool IsFinish();
  void CheckFinish();
  void PlayWalk(std::vector<Step> route);

 private:
  bool lockedForGood_ = false;
};

}  // namespace game
