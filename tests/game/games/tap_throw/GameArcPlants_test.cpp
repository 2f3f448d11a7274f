// Plant tending on its demo scene: every caterpillar tapped before its
// deadline wins when the time is up; caterpillars left alone cost the tries;
// a pause holds the row (no try lost for its span, no burst of new plants);
// taps after the end change nothing.
#include <algorithm>

#include "engine/core/Object.h"
#include "game/games/tap_throw/GameArcPlants.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameArcPlants;

class ArcPlantsTest : public testing_support::PlayFixture {
 protected:
  // The oracle's finger: taps every grown caterpillar inside its picture, off its middle.
  void tapGrownWeeds(GameArcPlants* g) {
    for (engine::Object* weed : g->obstacles()) {
      const float s = weed->lossyScale().x;
      if (s < 0.6f || weed->position().x > 480 || weed->position().x < -480) continue;
      const engine::Vec3 p = weed->position();
      tap({p.x + 30 * s, p.y - 25 * s});
      return;  // one tap a call: the row moves on meanwhile
    }
  }
  bool playWell(GameArcPlants* g, double limit) {
    return stepUntil(
        [&] {
          tapGrownWeeds(g);
          return g->HasEnded();
        },
        limit);
  }
};

TEST_F(ArcPlantsTest, TappingEveryCaterpillarWinsWhenTheTimeIsUp) {
  GameArcPlants* g = open<GameArcPlants>("demo-arc-plants");
  ASSERT_TRUE(g);
  g->gameTime = 14;
  startLevel(g);
  ASSERT_TRUE(playWell(g, 20));
  EXPECT_EQ(g->failCount, 0);
  EXPECT_GE(g->elapsedTime(), 14);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(g->persons[0]->state(), "idle");
  // The row stands still after the end and nothing more counts.
  const engine::Vec3 first = g->items.front().object->position();
  seconds(6);
  EXPECT_EQ(g->items.front().object->position(), first);
  EXPECT_EQ(g->failCount, 0);
}

TEST_F(ArcPlantsTest, CaterpillarsLeftAloneCostTheTries) {
  GameArcPlants* g = play<GameArcPlants>("demo-arc-plants");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 10));
  EXPECT_EQ(display(g)->circleValue, 2);
  EXPECT_EQ(g->persons[0]->state(), "fail");
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 20));
  EXPECT_EQ(g->failCount, 3);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->currStars(), 0);
}

TEST_F(ArcPlantsTest, APauseHoldsTheRow) {
  GameArcPlants* g = play<GameArcPlants>("demo-arc-plants");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return !g->obstacles().empty(); }, 2)) << "the first plant after the start brings one";
  seconds(1);
  // The intro's pause did not push the row back beyond its entry.
  for (const auto& it : g->items) EXPECT_LE(it.object->position().x, g->posFrom.x + 0.01);
  const size_t rowSize = g->items.size();
  const engine::Vec3 weedAt = g->obstacles().front()->position();
  ++game::Game::pauseCount;  // a menu opens
  seconds(10);
  --game::Game::pauseCount;
  step(2);
  EXPECT_EQ(g->failCount, 0) << "the paused span cost nothing";
  EXPECT_EQ(g->items.size(), rowSize) << "no burst of plants after the pause";
  ASSERT_FALSE(g->obstacles().empty()) << "the caterpillar is still there";
  EXPECT_NEAR(g->obstacles().front()->position().x, weedAt.x, 10) << "the row went on from where it stood";
  // Its deadline comes as late as it would have without the pause.
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 5));
}

}  // namespace
