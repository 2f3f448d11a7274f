#pragma once
// The assemble games' oracle: it reads where each part lies and where its
// place is, and drops parts right (or on purpose wrong) with the fixture's
// finger, waiting each time until the drag copy is gone.
#include "engine/core/Object.h"
#include "game/games/puzzles/GameAssemble.h"
#include "game/games/puzzles/GameAssembleHidden.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {

using testing_support::at;

class AssembleFixture : public PictureFixture {
 protected:
  // Drags part `part` of the game to `to` and waits until its copy is gone.
  template <class G>
  void dropAt(G* g, int part, engine::Vec2 to) {
    engine::Object* p = g->itemObject(part);
    ASSERT_TRUE(p) << "no part " << part;
    drag(at(p), to, 6);
    ASSERT_TRUE(stepUntil([&] { return !g->dragCopy.exists(); }, 2)) << "the copy of part " << part << " stays";
  }
  // Part `part` onto its own place, off by `offset`.
  template <class G>
  void dropRight(G* g, int part, engine::Vec2 offset = {0, 0}) {
    const engine::Vec2 place = at(g->targetObject(part));
    dropAt(g, part, {place.x + offset.x, place.y + offset.y});
  }
  // Part `part` onto the place of the next part.
  template <class G>
  void dropWrong(G* g, int part) {
    dropAt(g, part, at(g->targetObject((part + 1) % g->itemCount())));
  }
  template <class G>
  void solve(G* g) {
    for (int i = 0; i < g->itemCount(); ++i) dropRight(g, i);
  }
};

}  // namespace puzzle_test
