/*
 * Keeps the tiles of a sliding board and a graph of the cells they stand on. SetUp must succeed
 * first: it fills the tile list and links the cells, tiles before empty ones. Which cells are free
 * is not stored but worked out from tile positions, so UpdateDragDirs has to run after a tile has
 * moved. Mixing does that after each slide, while ReleaseTile leaves it to its caller. Path
 * following uses the same position lookup.
 */
#include "game/games/puzzles/RollTheBallBoard.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/DebugLines.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/puzzles/GameRollTheBall_Item.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

bool RollTheBallBoard::SetUp(Game& game, const std::vector<engine::Handle<GameRollTheBall_Item>>& tiles,
                             const std::vector<engine::ObjectRef>& emptyItems, const Callbacks& cb) {
  items.clear();
  nodes = nullptr;
  distMax = 0;
  // All tiles are checked before one is touched, so a missing tile leaves no callbacks half bound.
  for (size_t i = 0; i < tiles.size(); ++i)
    if (!tiles[i]) {
      engine::log::error(game.object().name() + ": tile " + std::to_string(i) + " of \"items\" is missing");
      return false;
    }
  if (tiles.empty()) {
    engine::log::error(game.object().name() + ": the board has no tiles (\"items\")");
    return false;
  }
  std::vector<Object*> cells;
  for (const auto& h : tiles) {
    GameRollTheBall_Item* t = h.get();
    t->onTouchActionExternId = cb.touch;
    t->onReleaseAction = cb.release;
    t->onBackAction = cb.back;
    auto* box = t->object().getComponent<engine::BoxCollider>();
    if (!box) {
      ObjBase::RedrawSprite(&t->object());
      box = t->object().addComponent<engine::BoxCollider>();
      box->fitToBounds();
    }
    // The widest box becomes the link distance, so it must reach the next cell but not the
    // diagonal one. With boxes and spacing of 90, neighbours at 90 are linked and diagonals at
    // about 127 are not.
    distMax = std::max(distMax, box->size.x);
    cells.push_back(&t->object());
    items.push_back(h);
  }
  // Empty cells go in after the tiles, so the graph's root is the first tile's cell. Their markers
  // are only hidden, as their positions are still needed for the graph.
  for (const auto& e : emptyItems) {
    if (!e) {
      engine::log::error(game.object().name() + ": an empty cell of \"emptyItems\" is missing");
      return false;
    }
    cells.push_back(e.get());
    e->setActive(false);
  }
  nodes = CreateNodes(cells, distMax);
  if (nodes) {
    // A cell listed before every neighbour of it that joins the graph stays
    // outside: its tile cannot slide, and tiles slid beside it land wrong.
    const size_t linked = nodes->GetNodeList().size();
    if (linked < cells.size())
      engine::log::error(game.object().name() + ": the cell graph holds " + std::to_string(linked) + " of the board's " +
                         std::to_string(cells.size()) + " cells; list each cell after a neighbour of it");
    nodes->DrawDebug(game.world().service<engine::DebugLines>());
  }
  return nodes != nullptr;
}

// Each new cell is compared only with cells already reachable from the first, and linked both
// ways. With a distance of 90, cells at 0, 90 and 180 form a chain: the third is 90 from the
// second and gets linked, but 180 from the first and does not.
Node* RollTheBallBoard::CreateNodes(const std::vector<Object*>& objs, float dist) {
  if (objs.empty()) return nullptr;
  std::vector<Node*> made;
  for (size_t i = 0; i < objs.size(); ++i) {
    Node* n = pool_.make(objs[i]->position(), objs[i]->name());
    if (i > 0)
      for (Node* r : made.front()->GetNodeList())
        if ((xy(r->point) - xy(n->point)).length() <= dist) {
          if (!n->nodes) n->nodes = std::make_shared<NodeVec>();
          if (!r->nodes) r->nodes = std::make_shared<NodeVec>();
          n->nodes->push_back(r);
          r->nodes->push_back(n);
        }
    made.push_back(n);
  }
  return made.front();
}

void RollTheBallBoard::UpdateDragDirs() {
  if (!nodes) return;
  for (const auto& h : items) {
    GameRollTheBall_Item* t = h.get();
    if (!t) continue;
    // The tile's cell is the nearest one, so a tile slightly off its point still finds it. Each
    // direction is a full step from cell to cell, which lets MixItems add it straight to a
    // position.
    Node* cell = nodes->GetNearestNode(t->object().position());
    std::vector<Vec3> dirs;
    if (cell && cell->nodes)
      for (Node* n : *cell->nodes)
        if (!GetItem(xy(n->point))) dirs.push_back(n->point - cell->point);
    t->SetDragTo(dirs);
  }
}

void RollTheBallBoard::MixItems(int steps, engine::Random& random) {
  // A shuffle bag over the tiles (no value twice in a row), drawn from the
  // world's random source so that a seeded world mixes the same way every time.
  std::vector<int> bag;
  int last = -1;
  auto draw = [&] {
    auto take = [&] {
      if (bag.empty())
        for (int i = 0; i < static_cast<int>(items.size()); ++i) bag.push_back(i);
      const int k = random.below(static_cast<int>(bag.size()));
      const int v = bag[k];
      bag.erase(bag.begin() + k);
      return v;
    };
    int v = take();
    // A repeat can only come right after a refill. If tile 2 was last and the new bag gives 2
    // first, it is set aside and the next draw must differ. With a single tile the repeat stands.
    if (v == last) v = take();
    return last = v;
  };
  for (int s = 0; s < steps; ++s) {
    bool moved = false;
    for (int tries = 0; tries < kMixTries && !moved; ++tries) {
      GameRollTheBall_Item* t = items[draw()].get();
      if (!t || t->dragToSet.empty()) continue;
      const Vec3 d = t->dragToSet[random.below(static_cast<int>(t->dragToSet.size()))];
      t->object().setPosition(t->object().position() + d);
      // The base position moves with the tile, since ReleaseTile measures a drag from it. The
      // directions are then refreshed for all tiles, because the slide filled one cell and freed
      // another.
      t->SetBasePosGlobal(t->object().position());
      UpdateDragDirs();
      moved = true;
    }
    if (!moved) engine::log::error("break");
  }
}

GameRollTheBall_Item* RollTheBallBoard::first() const { return items.empty() ? nullptr : items.front().get(); }
GameRollTheBall_Item* RollTheBallBoard::last() const { return items.empty() ? nullptr : items.back().get(); }

GameRollTheBall_Item* RollTheBallBoard::GetItem(int64_t id) const {
  for (const auto& h : items)
    if (h && static_cast<int64_t>(h->object().id()) == id) return h.get();
  return nullptr;
}

// Returns the first tile in list order less than kOnCell away, so cells must lie much further
// apart than that.
GameRollTheBall_Item* RollTheBallBoard::GetItem(Vec2 pos) const {
  for (const auto& h : items)
    if (h && (xy(h->object().position()) - pos).length() < kOnCell) return h.get();
  return nullptr;
}

// Both tiles must agree on the joint. From (0, 0) with an exit step of (90, 0) the tile at (90, 0)
// is looked up, and it counts only if one of its two gates steps (-90, 0), back onto the first.
GameRollTheBall_Item* RollTheBallBoard::GetNextItem(GameRollTheBall_Item* from, BoxSide gateExit) const {
  if (!from) return nullptr;
  GameRollTheBall_Item* c = GetItem(xy(from->object().position()) + from->GateStep(gateExit));
  if (!c) return nullptr;
  const Vec2 at = xy(c->object().position());
  if (GetItem(at + c->GateStep(c->gate1)) == from || GetItem(at + c->GateStep(c->gate2)) == from) return c;
  return nullptr;
}

// The excluded tile keeps whatever lock state it has; an id that no tile carries locks them all.
void RollTheBallBoard::LockItems(int64_t excludeId) {
  for (const auto& h : items)
    if (h && static_cast<int64_t>(h->object().id()) != excludeId) h->Lock(true);
}

void RollTheBallBoard::LockItems(Vec2 pos, float radius) {
  for (const auto& h : items)
    if (h && (xy(h->object().position()) - pos).length() <= radius) h->Lock(true);
}

void RollTheBallBoard::UnLockItems(int64_t excludeId) {
  for (const auto& h : items)
    if (h && static_cast<int64_t>(h->object().id()) != excludeId) h->Lock(false);
}

void RollTheBallBoard::ReleaseTile(GameRollTheBall_Item& tile) {
  const Vec3 base = tile.GetBasePositionGlobal();
  Vec3 p = tile.object().position();
  // The depth is levelled first, so a tile lifted in z while dragged does not seem to have
  // travelled further.
  p.z = base.z;
  const Vec3 dv = p - base;
  const Vec3 axis = tile.GetNearAxis(dv);
  // With a step of 90, a drag of 30 or more takes the tile to the next cell and 29 sends it back.
  // A zero axis means there is nowhere to go, so the tile returns to its base.
  const bool far = axis.length() > 0 && dv.length() >= axis.length() / 3;
  const Vec3 to = far ? base + axis : base;
  tile.SetBasePosGlobal(to);
  tile.GoToBasePositionGlobal(to);
}

}  // namespace game
