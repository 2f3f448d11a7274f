#pragma once
// The stepwise roll-the-ball puzzle: the board of GameRollTheBall, with
// characters beside it, each with a goal of its own. After every glide the
// current walker looks for a way on: it steps onto a joining tile, walks to
// its centre, goes on to the far edge when the next tile fits, and waits where
// the path breaks. When it reaches its target the next one takes its turn;
// the last arrival wins by the time taken, walks included.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/games/common/BoxSide.h"
#include "game/games/puzzles/RollTheBallBoard.h"

namespace game {

class GameRollTheBall_Item;
class GameRollTheBall_Walker;
class GameRollTheBall_Target;

class GameRollTheBallSteps : public Game {
 public:
  // ---- Settings ----
  std::vector<engine::Handle<GameRollTheBall_Item>> items;
  std::vector<engine::ObjectRef> emptyItems;
  std::vector<engine::Handle<GameRollTheBall_Walker>> walkers;
  std::vector<engine::Handle<GameRollTheBall_Target>> targets;
  float walkSegTime = 2;
  int mixSteps = 5;
  engine::SoundRef onMoveStartAudio, onMoveStopAudio;

  // ---- State ----
  RollTheBallBoard board;
  bool boardReady = false;
  engine::Handle<GameRollTheBall_Walker> walker;
  engine::Handle<GameRollTheBall_Target> target;
  int currWalkerIndex = 0;
  BoxSide sideEnter = BoxSide::top, sideExit = BoxSide::top;
  engine::Vec3 pointEnter{}, pointExit{};
  bool isWalking = false;
  engine::Handle<GameRollTheBall_Item> currItem, prevItem, startItem;
  float standRate = 0.5f;  // where on currItem the walker waits (0.5 the centre, 0 or 1 an edge)
  int64_t currItemId = 0;

  void Simplify() override;
  void Init() override;
  void StartGame() override;

  void OnItemTouch(int64_t id);
  void OnItemReleased(int64_t id);
  void OnItemBasePos(int64_t id);

  void SetWalker(int index);
  void CheckWalker();
  void StartWalk(GameRollTheBall_Item* item, BoxSide gateFrom, BoxSide gateTo);
  void EndWalk(GameRollTheBall_Item& item, float rate);
  bool NearEnd(engine::Vec3 pos);

 private:
  bool fits(GameRollTheBall_Item* t) const;
  void stop(GameRollTheBall_Item& item, float rate);
  void arrive();
  float halfWidth() const;
};

}  // namespace game
