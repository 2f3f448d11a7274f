#pragma once
// The shifted strips' oracle: it turns the row back with the left button,
// then steps each strip home with its own button, waiting out each move;
// the OK button then ends the level.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/puzzles/GamePuzzleLine.h"
#include "tests/support/PlayFixture.h"

namespace shift_oracle {

inline void tapAndWait(testing_support::PlayFixture& f, game::GamePuzzleLine* g, game::TouchObject* button) {
  ASSERT_TRUE(button);
  f.tap(testing_support::at(&button->object()));
  ASSERT_TRUE(f.stepUntil([&] { return !g->busy; }, 2));
}

// Where strip `seg` stands in the row now.
inline int placeOf(game::GamePuzzleLine* g, int seg) {
  for (size_t k = 0; k < g->segsList.size(); ++k)
    if (g->segsList[k].get() == g->segObject(seg)) return static_cast<int>(k);
  return -1;
}

inline void align(testing_support::PlayFixture& f, game::GamePuzzleLine* g) {
  for (int k = placeOf(g, 0); k > 0; --k) tapAndWait(f, g, g->buttonLeft.get());
  ASSERT_EQ(placeOf(g, 0), 0);
  for (size_t i = 0; i < g->segs.size() && !g->finished; ++i) {
    const int s = g->segsStep[i];
    const int taps = g->buttonsDir[i] >= 0 ? (g->steps - s) % g->steps : s;
    for (int n = 0; n < taps; ++n) tapAndWait(f, g, g->buttons[i].get());
  }
}

inline void solve(testing_support::PlayFixture& f, game::GamePuzzleLine* g) {
  align(f, g);
  if (::testing::Test::HasFatalFailure()) return;
  game::TouchObject* ok = g->buttonOk.get();
  ASSERT_TRUE(ok && ok->object().activeInHierarchy()) << "no OK shown";
  f.tap(testing_support::at(&ok->object()));
}

}  // namespace shift_oracle
