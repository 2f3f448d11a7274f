// Catch and sort on level 1A: the right items caught mid-jump win with three
// stars, items left alone fail after the allowed losses, the tries grow with
// the fails in a row, and taps after the end move items but count nothing.
#include <algorithm>
#include <cmath>

#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectJump.h"
#include "game/data/ACCOUNT.h"
#include "game/games/tap_throw/GameCatchSort.h"
#include "tests/game/games/tap_throw/CatchSortOracle.h"

namespace {

using engine::Object;
using engine::Vec2;
using game::GameCatchSort;
using game::ObjectJump;

constexpr const char* kLevel = "scene-1A";

class CatchSortTest : public testing_support::TapChooseFixture {
 protected:
  static bool tappable(ObjectJump* item) { return catch_sort_oracle::tappable(item); }
  void catchRightItems(GameCatchSort* g, double limit) { catch_sort_oracle::catchRightItems(*this, g, limit); }
};

TEST_F(CatchSortTest, RightItemsTappedMidJumpWinWithThreeStarsAndNoMistakes) {
  GameCatchSort* g = play<GameCatchSort>(kLevel);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->places.size(), 5u) << "two items stand at each launch spot";
  EXPECT_EQ(g->maxFailCount, 5);
  EXPECT_EQ(display(g)->dots, (std::vector<float>{5, 2, 1, 0}));
  catchRightItems(g, 80);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->count, g->maxCount);
  EXPECT_EQ(g->failCount, 0);
  seconds(1.1);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(win->result.value_or(""), "ошибки: нет");
  EXPECT_EQ(game::ACCOUNT::GetStars(kLevel), 3);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(CatchSortTest, LeavingTheItemsAloneFailsAfterTheAllowedLossesAndLaterTapsCountNothing) {
  putMenusAway = true;  // the fail menu would cover the items
  GameCatchSort* g = play<GameCatchSort>(kLevel);
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 60));
  EXPECT_EQ(g->failCount, 5);
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(display(g)->circleValue, 0);
  EXPECT_TRUE(g->helperShown) << "the hint comes once the player is doing badly";
  seconds(0.2);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow(kLevel), 1);
  EXPECT_EQ(game::ACCOUNT::GetStars(kLevel), 0);

  // Items still in the air fly to the basket when tapped, but count nothing.
  // The one nearest the top of its jump, where it moves least.
  ObjectJump* flying = nullptr;
  double best = 1;
  for (const auto& h : g->items) {
    const double phase = std::abs((now() - h->startTime) / h->jumpTime - 0.5);
    if (tappable(h.get()) && phase < best) {
      best = phase;
      flying = h.get();
    }
  }
  if (flying) {
    tap(nearCorner(&flying->object(), 1, 1, 30));
    seconds(0.7);
    EXPECT_EQ(testing_support::at(&flying->object()), Vec2(g->places[0].x, g->places[0].y));
  }
  seconds(4);
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(g->failCount, 5);
  EXPECT_EQ(eventCount("StartFailed"), 2);
}

TEST_F(CatchSortTest, TheTriesGrowWithTheFailsInARow) {
  struct Case {
    int failsInRow, tries;
  };
  for (const Case& c : {Case{0, 5}, Case{1, 5}, Case{2, 6}, Case{3, 6}, Case{4, 7}}) {
    SCOPED_TRACE(c.failsInRow);
    freshAccount();
    for (int k = 0; k < c.failsInRow; ++k) game::ACCOUNT::AddResults(kLevel, 0);
    ASSERT_EQ(game::ACCOUNT::GetFailsInRow(kLevel), c.failsInRow);
    newWorld();
    GameCatchSort* g = play<GameCatchSort>(kLevel);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->maxFailCount, c.tries);
    EXPECT_EQ(display(g)->circleValue, c.tries);
  }
}

TEST_F(CatchSortTest, AWrongItemTappedCostsOneTry) {
  GameCatchSort* g = play<GameCatchSort>(kLevel);
  ASSERT_TRUE(g);
  ObjectJump* wrong = nullptr;
  // A wrong item well up in the air while no right item is about to land.
  ASSERT_TRUE(stepUntil([&] {
    for (const auto& h : g->itemsCorrect)
      if (h->onJump && h->startTime + h->jumpTime - now() < 0.8) return false;
    for (const auto& h : g->itemsWrong)
      if (tappable(h.get()) && now() - h->startTime > 0.3 * h->jumpTime) wrong = h.get();
    return wrong != nullptr;
  }, 20));
  Vec2 p;
  ASSERT_TRUE(catch_sort_oracle::freePoint(g, wrong, p));
  const int before = g->failCount;  // right items that landed so far
  tap(p);
  seconds(0.6);
  EXPECT_EQ(g->failCount, before + 1);
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(display(g)->circleValue, 4 - before);
  EXPECT_EQ(g->person->state(), "wrong");
}

}  // namespace
