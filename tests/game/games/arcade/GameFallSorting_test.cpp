// The falling sort on its demo scene: every falling toy shifted onto its own
// shelf wins after thirty, no shifts lose at the fifth mistake, and shifts
// stop at the end shelves.
#include "engine/core/Object.h"
#include "game/games/arcade/GameFallSorting.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameFallSorting;
using testing_support::at;

class FallSortingTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 left(GameFallSorting* g) { return at(g->findWithNameDeep("button-left")) + engine::Vec2{-44, -28}; }
  engine::Vec2 right(GameFallSorting* g) { return at(g->findWithNameDeep("button-right")) + engine::Vec2{40, 34}; }
  // The oracle: each falling toy is tapped over to its own column.
  void sortEveryToy(GameFallSorting* g) {
    stepUntil(
        [&] {
          if (g->startItemTime >= 0 && g->currN != g->currItemIndex) tap(g->currN < g->currItemIndex ? right(g) : left(g));
          return g->HasEnded();
        },
        200);
  }
};

TEST_F(FallSortingTest, EveryToyShiftedOntoItsShelfWinsAfterThirty) {
  GameFallSorting* g = play<GameFallSorting>("demo-fall-sorting");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 5u);
  EXPECT_NE(g->currN, g->currItemIndex) << "never starts over its own shelf";
  sortEveryToy(g);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->itemsCount, 30);
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // The reader has walked to the last book.
  engine::Object* book = g->findWithNameDeep("BOOK");
  ASSERT_TRUE(book && book->activeSelf());
  EXPECT_NEAR(g->findWithNameDeep("READER")->position().x, book->position().x, 1);
}

TEST_F(FallSortingTest, NoShiftsLoseAtTheFifthMistake) {
  GameFallSorting* g = play<GameFallSorting>("demo-fall-sorting");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 60));
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, 5);
  EXPECT_EQ(g->itemsCount, 5);
  // Nothing falls any more and taps change nothing.
  const int column = g->currN;
  tap(right(g));
  seconds(4);
  EXPECT_EQ(g->itemsCount, 5);
  EXPECT_EQ(g->currN, column);
}

TEST_F(FallSortingTest, ShiftsStopAtTheEndShelvesAndEachStartIsAnotherShelf) {
  GameFallSorting* g = play<GameFallSorting>("demo-fall-sorting");
  ASSERT_TRUE(g);
  for (int i = 0; i < 6; ++i) tap(left(g));
  EXPECT_EQ(g->currN, 0);
  for (int i = 0; i < 6; ++i) holdKey(engine::Key::Right, kDt), step();
  EXPECT_EQ(g->currN, 4);
  // The toy is drawn over the shelf it is shifted to.
  step();
  EXPECT_FLOAT_EQ(g->items[g->currItemIndex]->position().x, g->itemsBasePoses[4].x);
  // Many starts: none over the toy's own shelf.
  for (int round = 0; round < 40; ++round) {
    const int index = g->currItemIndex;
    const int n = g->getRandomN(index);
    EXPECT_NE(n, index);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 5);
  }
}

}  // namespace
