#pragma once
// The assemble games' oracle: it reads where each part lies and where its
// place is, and drops parts right (or on purpose wrong) with the fixture's
// finger, waiting each time until the drag copy is gone.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/games/puzzles/GameAssemble.h"
#include "game/games/puzzles/GameAssembleHidden.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace assemble_oracle {

using testing_support::at;

// Drags part `part` of the game to `to` and waits until its copy is gone.
template <class G>
void dropAt(testing_support::PlayFixture& f, G* g, int part, engine::Vec2 to) {
  engine::Object* p = g->itemObject(part);
  ASSERT_TRUE(p) << "no part " << part;
  f.drag(at(p), to, 6);
  ASSERT_TRUE(f.stepUntil([&] { return !g->dragCopy.exists(); }, 2)) << "the copy of part " << part << " stays";
}

// Part `part` onto its own place, off by `offset`.
template <class G>
void dropRight(testing_support::PlayFixture& f, G* g, int part, engine::Vec2 offset = {0, 0}) {
  const engine::Vec2 place = at(g->targetObject(part));
  dropAt(f, g, part, {place.x + offset.x, place.y + offset.y});
}

template <class G>
void solve(testing_support::PlayFixture& f, G* g) {
  for (int i = 0; i < g->itemCount(); ++i) dropRight(f, g, i);
}

// The hidden places' game waits for its OK control after the last part.
inline void tapOk(testing_support::PlayFixture& f, game::GameAssembleHidden* g) {
  engine::Object* ok = g->buttonOk.get();
  ASSERT_TRUE(ok && ok->activeInHierarchy()) << "no OK shown";
  f.tap(at(ok));
}

}  // namespace assemble_oracle

namespace puzzle_test {

using testing_support::at;

class AssembleFixture : public PictureFixture {
 protected:
  template <class G>
  void dropAt(G* g, int part, engine::Vec2 to) {
    assemble_oracle::dropAt(*this, g, part, to);
  }
  template <class G>
  void dropRight(G* g, int part, engine::Vec2 offset = {0, 0}) {
    assemble_oracle::dropRight(*this, g, part, offset);
  }
  // Part `part` onto the place of the next part.
  template <class G>
  void dropWrong(G* g, int part) {
    dropAt(g, part, at(g->targetObject((part + 1) % g->itemCount())));
  }
  template <class G>
  void solve(G* g) {
    assemble_oracle::solve(*this, g);
  }
};

}  // namespace puzzle_test
