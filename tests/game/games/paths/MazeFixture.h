#pragma once
// The maze games' oracle: it reads the graph and the walker's junction, finds
// the way to a junction with the fewest corridors and walks it as a player
// does, one tap on an arrow button (inside its picture, near the edge) or one
// arrow key per corridor, waiting for each step to end.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "game/games/paths/MazeArrows.h"
#include "game/games/paths/MazeGraph.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {

class MazeFixture : public PlayFixture {
 protected:
  using Dir = game::MazeArrows::Dir;

  // A point inside the object's collider near its lower right corner.
  engine::Vec2 nearEdge(engine::Object* o) {
    auto* box = o ? o->getComponent<engine::BoxCollider>() : nullptr;
    const engine::Vec3 p = o ? o->position() : engine::Vec3{};
    if (!box) return {p.x, p.y};
    const engine::Vec3 s = o->lossyScale();
    return {p.x + box->size.x * std::abs(s.x) * 0.3f, p.y - box->size.y * std::abs(s.y) * 0.3f};
  }
  void tapButton(game::Game* g, const std::string& name) { tap(nearEdge(g->findWithNameDeep(name))); }
  void tapArrow(game::Game* g, Dir d) { tapButton(g, game::MazeArrows::buttonName(d)); }
  static engine::Key keyOf(Dir d) {
    switch (d) {
      case Dir::Left: return engine::Key::Left;
      case Dir::Right: return engine::Key::Right;
      case Dir::Up: return engine::Key::Up;
      default: return engine::Key::Down;
    }
  }
  // The arrow that leads from `from` to its neighbour `to`.
  static bool dirTo(game::Node* from, game::Node* to, Dir& out) {
    for (Dir d : {Dir::Left, Dir::Right, Dir::Up, Dir::Down})
      if (game::MazeGraph::getNodeTo(from, game::MazeArrows::dirOf(d)) == to) {
        out = d;
        return true;
      }
    return false;
  }
  // The marker node nearest to the named object of the game.
  template <class G>
  game::Node* nodeAt(G* g, const std::string& objName) {
    engine::Object* o = g->findWithNameDeep(objName);
    return o ? g->maze().nearest(g->object().inverseTransformPoint(o->position())) : nullptr;
  }

  // Walks `g` to `goal` one corridor at a time. Before each step `safe(next)`
  // may hold the walker back (it is asked every frame until it lets go).
  // False when no way is found, a step never ends, or the level ends first.
  template <class G>
  bool walkTo(G* g, game::Node* goal, bool byKeys = false,
              const std::function<bool(game::Node*)>& safe = nullptr, double limit = 20) {
    while (g->currNode != goal) {
      if (g->HasEnded()) return false;
      game::NodeList path = game::MazeGraph::route(g->currNode, goal);
      if (!path || path->size() < 2) {
        ADD_FAILURE() << "no way from " << g->currNode->name.value_or("?") << " to " << (goal ? goal->name.value_or("?") : "nowhere");
        return false;
      }
      game::Node* next = (*path)[1];
      Dir d;
      if (!dirTo(g->currNode, next, d)) {
        ADD_FAILURE() << "no arrow leads from " << g->currNode->name.value_or("?") << " to " << next->name.value_or("?");
        return false;
      }
      if (safe && !stepUntil([&] { return safe(next) || g->HasEnded(); }, limit)) return false;
      if (g->HasEnded()) return false;
      if (byKeys) holdKey(keyOf(d), kDt);
      else tapArrow(g, d);
      if (!stepUntil([&] { return g->isWalking || g->HasEnded(); }, 1)) {
        ADD_FAILURE() << "no step from " << g->currNode->name.value_or("?") << " towards " << next->name.value_or("?");
        return false;
      }
      if (!stepUntil([&] { return !g->isWalking || g->HasEnded(); }, limit)) {
        ADD_FAILURE() << "the step to " << next->name.value_or("?") << " never ended";
        return false;
      }
      if (g->HasEnded()) return g->currNode == goal;
    }
    return true;
  }
};

}  // namespace testing_support
