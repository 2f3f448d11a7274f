// The lane-hopping harvest runner: level 9A played to a win by the lane
// oracle, and the rules on small roads: the win delay, fails against the
// maximum with its easing, the run clip back right after a hit, the lanes and
// their edges, and scenes the game cannot play.
#include "engine/core/Log.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/games/paths/GameRunHarvest.h"
#include "tests/game/games/paths/RunFixture.h"

namespace run_test {
namespace {

using game::GameRunHarvest;

class HarvestTest : public RunFixture {};

TEST_F(HarvestTest, Level9AIsWonByHoppingToEachWrapper) {
  GameRunHarvest* g = play<GameRunHarvest>("scene-9A");
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->roadReady());
  ASSERT_TRUE(g->IsRunning());
  const double limit = now() + 80;
  while (!g->HasEnded() && now() < limit) steerToItems(g, g->lanes);
  ASSERT_TRUE(menuOpened("MENU-WIN") || stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(g->itemsCount, 12);
  EXPECT_LT(g->failCount, g->failCountMax);
  EXPECT_GT(game::ACCOUNT::GetStars("scene-9A"), 0);
}

TEST_F(HarvestTest, ItemsInTheWalkersLaneWinHalfASecondAfterTheThird) {
  GameRunHarvest* g = play<GameRunHarvest>("run-lane");
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(stepUntil([&] { return g->itemsCount == 3; }, 20));
  const double third = now();
  EXPECT_FALSE(g->started);  // the win delay: judging has stopped
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  EXPECT_NEAR(now() - third, 0.5, 2 * kDt);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // Nothing counts once the level has ended.
  seconds(3);
  EXPECT_EQ(g->itemsCount, 3);
  EXPECT_EQ(menus.size(), 2u);
}

TEST_F(HarvestTest, TheFailMaximumEndsTheRunAtOnceAndANeverWonLevelAllowsOneMore) {
  struct Case {
    int bestStars;  // the level's result before this play
    int failsToEnd;
  } cases[] = {{2, 2}, {0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bestStars);
    freshAccount();
    if (c.bestStars > 0) game::ACCOUNT::AddResults("run-stones", c.bestStars);
    menus.clear();
    newWorld();
    GameRunHarvest* g = play<GameRunHarvest>("run-stones");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->failCountMax, c.failsToEnd);
    int seen = 0;
    double lastCount = -1;
    while (!g->HasEnded() && now() < 60) {
      step();
      if (g->failCount != lastCount) {
        lastCount = g->failCount;
        ++seen;
      }
    }
    ASSERT_TRUE(g->HasEnded());
    EXPECT_EQ(g->failCount, c.failsToEnd);
    // No win delay: the fail comes in the frame of the last counted stone.
    EXPECT_NEAR(now(), g->lastObstacleBumpTime, 1e-9);
    ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
    EXPECT_FALSE(menuOpened("MENU-WIN"));
  }
}

TEST_F(HarvestTest, TheRunClipComesBackAsSoonAsAShortHitClipEnds) {
  content.write("clips/run-walker-hit.json", R"({"length": 0.2, "wrap": "once", "curves": [
  {"path": "body", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 10]}]}]})");
  newWorld();
  GameRunHarvest* g = play<GameRunHarvest>("run-stones");
  ASSERT_NE(g, nullptr);
  g->failCountMax = 5;
  ASSERT_TRUE(stepUntil([&] { return g->failCount > 0; }, 5));
  const double hit = now();
  ASSERT_EQ(g->walker->GetPlayingIndex(), 1);
  ASSERT_TRUE(stepUntil([&] { return g->walker->GetPlayingIndex() == 0; }, 1));
  EXPECT_LT(now() - hit, 0.2 + 3 * kDt) << "the walker stood on its last hit frame";
}

TEST_F(HarvestTest, HopsGoOneLaneAtATimeAndStopAtTheEdges) {
  GameRunHarvest* g = play<GameRunHarvest>("run-stones");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->lanes.currNWay, 1);
  const engine::Vec3 base = g->lanes.scaleBase;
  // A held button hops on: one lane, then the next after the hop time, then nothing.
  holdButton({440, -70}, 1.0);
  EXPECT_EQ(g->lanes.currNWay, 2);
  seconds(0.5);
  EXPECT_NEAR(g->walkerObject()->localPosition().y, g->ways[2].y, 1e-3);
  // Three lanes and a far scale of 0.7: the last lane gets 1 - 0.3 * 2/3.
  EXPECT_NEAR(g->walkerObject()->localScale().x, base.x * 0.8f, 1e-4);
  // A press during a hop is ignored.
  holdKey(engine::Key::Down, kDt);
  holdKey(engine::Key::Down, kDt);
  EXPECT_EQ(g->lanes.currNWay, 1);
  seconds(0.5);
  holdKey(engine::Key::Left, kDt);
  seconds(0.5);
  holdKey(engine::Key::Down, kDt);
  EXPECT_EQ(g->lanes.currNWay, 0);
  seconds(0.5);
  EXPECT_NEAR(g->walkerObject()->localPosition().y, g->ways[0].y, 1e-3);
}

TEST_F(HarvestTest, ASceneTheGameCannotPlayIsLoggedAndStaysInert) {
  for (const char* scene : {"run-no-goal", "run-no-walker"}) {
    SCOPED_TRACE(scene);
    menus.clear();
    newWorld();
    GameRunHarvest* g = play<GameRunHarvest>(scene);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->roadReady() && g->getPrograssMax() > 0);
    seconds(4);
    EXPECT_FALSE(g->HasEnded());
    EXPECT_EQ(g->itemsCount, 0);
    EXPECT_EQ(g->failCount, 0);
    EXPECT_EQ(tw->logs().count("the game does nothing"), 1);
  }
}

}  // namespace
}  // namespace run_test
