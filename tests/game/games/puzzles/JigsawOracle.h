#pragma once
// The swap jigsaw's oracle over any play fixture: it reads the arrangement and
// drags the first piece away from home onto the piece lying on its home.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "tests/support/PlayFixture.h"

namespace puzzle_test {

inline bool nearHome(engine::Vec3 a, engine::Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= game::GamePuzzle::kHomeDistance;
}

inline bool settled(game::GamePuzzle* g) {
  for (auto& h : g->items)
    if (h && h->IsBack()) return false;
  return true;
}

// One move; false when every piece is home.
inline bool move(testing_support::PlayFixture& f, game::GamePuzzle* g) {
  auto xy = [](engine::Vec3 v) { return engine::Vec2{v.x, v.y}; };
  const size_t n = g->items.size();
  for (size_t k = 0; k < n; ++k) {
    if (nearHome(g->items[k]->getBasePosition(), g->itemsStartPos[k])) continue;
    for (size_t q = 0; q < n; ++q) {
      if (!nearHome(g->items[q]->getBasePosition(), g->itemsStartPos[k])) continue;
      f.drag(xy(g->items[k]->object().position()), xy(g->items[q]->object().position()));
      EXPECT_TRUE(f.stepUntil([&] { return settled(g); }, 2));
      return true;
    }
    ADD_FAILURE() << "no piece lies on home " << k;
    return false;
  }
  return false;
}

inline int solve(testing_support::PlayFixture& f, game::GamePuzzle* g, double pauseBetweenMoves = 0) {
  int moves = 0;
  while (moves < 100 && move(f, g)) {
    ++moves;
    if (pauseBetweenMoves > 0) f.seconds(pauseBetweenMoves);
  }
  return moves;
}

template <class Fixture>
class WithJigsawOracle : public Fixture {
 protected:
  static engine::Vec2 xy(engine::Vec3 v) { return {v.x, v.y}; }
  bool settled(game::GamePuzzle* g) { return puzzle_test::settled(g); }
  bool move(game::GamePuzzle* g) { return puzzle_test::move(*this, g); }
  int solve(game::GamePuzzle* g, double pauseBetweenMoves = 0) {
    return puzzle_test::solve(*this, g, pauseBetweenMoves);
  }
};

}  // namespace puzzle_test
