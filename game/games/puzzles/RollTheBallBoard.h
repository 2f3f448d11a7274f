#pragma once
// The board of the roll-the-ball games: tiles on square cells and a few empty
// cells. It links the cells into a graph (four neighbours each), gives every
// tile the directions toward its free neighbours, mixes the tiles by random
// slides, takes a released tile into the free cell when it went a third of
// the way, and follows the path from one tile to the next.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/games/common/BoxSide.h"
#include "game/games/graph/Node.h"

namespace engine {
class Random;
}

namespace game {

class Game;
class GameRollTheBall_Item;

class RollTheBallBoard {
 public:
  // A tile stands on a cell when it is nearer than this to the cell's point.
  static constexpr float kOnCell = 1;
  static constexpr int kMixTries = 10;

  struct Callbacks {
    std::function<void(int64_t)> touch, release, back;
  };

  // The screen-plane part of a world point.
  static engine::Vec2 xy(engine::Vec3 v) { return {v.x, v.y}; }

  std::vector<engine::Handle<GameRollTheBall_Item>> items;
  Node* nodes = nullptr;  // the cell of the first tile
  float distMax = 0;

  // Hands the tiles their callbacks (and a box collider when they have
  // none), hides the empty-cell markers and links the cells. False (logged)
  // when a tile is missing: the board is then inert.
  bool SetUp(Game& game, const std::vector<engine::Handle<GameRollTheBall_Item>>& tiles,
             const std::vector<engine::ObjectRef>& emptyItems, const Callbacks& cb);
  Node* CreateNodes(const std::vector<engine::Object*>& objs, float dist);
  void UpdateDragDirs();
  void MixItems(int steps, engine::Random& random);

  GameRollTheBall_Item* first() const;
  GameRollTheBall_Item* last() const;
  GameRollTheBall_Item* GetItem(int64_t id) const;
  GameRollTheBall_Item* GetItem(engine::Vec2 pos) const;
  // The tile beyond `gateExit` of `from` when one of its gates leads back.
  GameRollTheBall_Item* GetNextItem(GameRollTheBall_Item* from, BoxSide gateExit) const;
  void LockItems(int64_t excludeId);
  void UnLockItems(int64_t excludeId);
  // Locks every tile whose screen-plane distance to `pos` is at most `radius`.
  void LockItems(engine::Vec2 pos, float radius);
  // The glide after a release: into the free cell a third of the way or more, else back.
  void ReleaseTile(GameRollTheBall_Item& tile);

 private:
  NodePool pool_;
};

}  // namespace game
