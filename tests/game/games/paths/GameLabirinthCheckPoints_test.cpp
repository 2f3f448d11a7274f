// The maze with check points on its demo scene: every point asked for is
// walked to in turn, and the cheer after the last one wins once.
#include "game/games/paths/GameLabirinthCheckPoints.h"

#include <algorithm>

#include "game/behaviours/ObjectInfo.h"
#include "game/framework/sprites/ObjectText.h"
#include "tests/game/games/paths/MazeFixture.h"

namespace {

using game::GameLabirinthCheckPoints;

class CheckPointsTest : public testing_support::MazeFixture {};

TEST_F(CheckPointsTest, EveryPointAskedIsReachedInTurnAndTheLastWinsAfterTheCheer) {
  GameLabirinthCheckPoints* g = play<GameLabirinthCheckPoints>("demo-labirinth-check-points");
  ASSERT_TRUE(g && g->Playable());
  const int n = static_cast<int>(g->points.size());
  ASSERT_EQ(n, 4);
  std::vector<int> asked;
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    seconds(1.1);  // the cloud names the point
    const int p = g->nPoint;
    asked.push_back(p);
    ASSERT_TRUE(g->txtTask);
    EXPECT_EQ(g->txtTask->textRus, g->points[p]->txt_rus);
    // The goal of the maze is no end here; walking there and on to the point.
    ASSERT_TRUE(walkTo(g, nodeAt(g, g->points[p]->object().name())));
    EXPECT_EQ(g->count, k + 1);
    EXPECT_FALSE(g->points[p]->object().activeSelf());
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3})) << "each point once";
  EXPECT_TRUE(g->finished);
  EXPECT_FALSE(g->HasEnded()) << "the win waits for the cheer";
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 4));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(eventCount("LevelComplete"), 2);
  holdKey(engine::Key::Left, 0.1);
  seconds(2);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(CheckPointsTest, APointOtherThanTheOneAskedDoesNothing) {
  GameLabirinthCheckPoints* g = play<GameLabirinthCheckPoints>("demo-labirinth-check-points");
  ASSERT_TRUE(g);
  seconds(1.1);
  const int other = (g->nPoint + 1) % static_cast<int>(g->points.size());
  ASSERT_TRUE(walkTo(g, nodeAt(g, g->points[other]->object().name())));
  EXPECT_EQ(g->count, 0);
  EXPECT_TRUE(g->points[other]->object().activeSelf());
}

}  // namespace
