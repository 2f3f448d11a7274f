// Spot search on its demo scene: both lights dragged onto the named item find
// it and the last find wins; lights gathered on another item or on empty
// space find nothing, also before the first item is named; the timer fails.
#include "game/behaviours/ObjectDrag.h"
#include "game/games/tap_throw/GameSpotSearch.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using game::GameSpotSearch;

class SpotSearchTest : public testing_support::TapChooseFixture {
 protected:
  Object* spot(GameSpotSearch* g, int k) { return &g->spots[static_cast<size_t>(k)]->object(); }
  // Drags the two lights side by side onto the point.
  void gatherAt(GameSpotSearch* g, Vec2 p) {
    const Vec2 offsets[] = {{-25, 6}, {25, -6}};
    for (int k = 0; k < 2; ++k) {
      Object* s = spot(g, k);
      const Vec2 from = nearCorner(s, k ? 1.f : -1.f, 1);
      drag(from, from + (p + offsets[k] - testing_support::at(s)), 6);
    }
  }
  Object* item(GameSpotSearch* g, int n) { return g->items[static_cast<size_t>(n)].get(); }
};

TEST_F(SpotSearchTest, TheLightsOnTheNamedItemFindItAndTheLastFindWins) {
  GameSpotSearch* g = play<GameSpotSearch>("demo-spot-search");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->countMax, 4);
  for (int found = 1; found <= 4; ++found) {
    SCOPED_TRACE(found);
    ASSERT_GE(g->currN, 0);
    Object* named = item(g, g->currN);
    ASSERT_TRUE(named);
    engine::Handle<Object> keep(named);
    gatherAt(g, testing_support::at(named));
    EXPECT_EQ(g->count, found);
    seconds(1.1);
    ASSERT_TRUE(keep);
    EXPECT_NEAR(keep->position().y, 384, 0.5) << "the found item flies to the top";
    EXPECT_NEAR(keep->localScale().x, 0, 1e-3);
  }
  EXPECT_TRUE(g->HasEnded());
  seconds(1.1);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
}

TEST_F(SpotSearchTest, LightsOnAnotherItemOrOnEmptySpaceFindNothing) {
  GameSpotSearch* g = open<GameSpotSearch>("demo-spot-search");
  ASSERT_TRUE(g);
  startLevel(g);
  const int named = g->currN;
  const int other = (named + 1) % 4;
  gatherAt(g, testing_support::at(item(g, other)));
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(g->currN, named);
  gatherAt(g, {0, 120});  // nothing there
  EXPECT_EQ(g->count, 0);
  EXPECT_TRUE(item(g, named));
  // Lights apart over the named item: not gathered, nothing happens.
  Object* s = spot(g, 0);
  const Vec2 from = nearCorner(s, 1, 1);
  drag(from, from + (testing_support::at(item(g, named)) + Vec2{-200, 0} - testing_support::at(s)), 4);
  EXPECT_EQ(g->count, 0);
}

TEST_F(SpotSearchTest, NothingIsFoundBeforeTheStartAndTheTimerFails) {
  GameSpotSearch* g = open<GameSpotSearch>("demo-spot-search");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return !g->frozen; }));
  gatherAt(g, testing_support::at(item(g, 0)));
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(g->currN, -1);
  startLevel(g);
  wait(g->timeCopper + 0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

}  // namespace
