// The boat trip on its demo scene: steered by an oracle onto bonus islands and
// away from rocks it arrives with water left; a child planning over the rows
// in sight gets three stars, one steering at random does not; steered into
// the rocks it runs dry and fails; the grid geometry and the water thresholds
// as tables.
#include <cmath>
#include <cstdint>
#include <random>

#include "game/games/arcade/GameIslands.h"
#include "tests/game/games/arcade/HopFixture.h"

namespace {

using game::GameIslands;

class IslandsTest : public testing_support::HopFixture {
 protected:
  static constexpr const char* kScene = "demo-islands";

  engine::Object* button(GameIslands* g, const char* name) { return g->findWithNameDeep(name); }
  // What a step to column c brings when `row` comes into the boat's row: -1, +2 for
  // a bonus in it, -2 per rock beside it.
  int gain(GameIslands* g, int c, int row) {
    int v = -1;
    for (int i = c - 1; i <= c + 1; ++i) {
      engine::Object* o = g->items.at(i, row);
      if (!o) continue;
      if (o->tag() == "BONUS" && i == c) v += 2;
      if (o->tag() == "OBSTACLE") v -= 2;
    }
    return v;
  }
  int column(GameIslands* g, int from, int step, int dir) {
    const int lower = step % 2 == 0 ? 1 : 0, upper = step % 2 == 0 ? 2 * g->stepX - 3 : 2 * g->stepX - 2;
    return std::min(upper, std::max(lower, from + dir));
  }
  // This step's gain and the best of the next one, two rows ahead.
  int lookAhead(GameIslands* g, int dir) {
    const int c = column(g, g->boatStepX, g->step, dir);
    const int next = std::max(gain(g, column(g, c, g->step + 1, -1), g->boatStepY - 2),
                              gain(g, column(g, c, g->step + 1, 1), g->boatStepY - 2));
    return gain(g, c, g->boatStepY - 1) + next;
  }
  // The first press of the best way through the rows in sight (the farthest
  // row, still a point on the horizon, is not): the most water over them,
  // a row farther counting a little less.
  int bestWay(GameIslands* g) {
    int first = -1;
    double best = -1e9;
    for (int dir : {-1, 1}) {
      const double v = bestFrom(g, column(g, g->boatStepX, g->step, dir), g->step + 1, g->boatStepY - 1, 1);
      if (v > best) best = v, first = dir;
    }
    return first;
  }
  double bestFrom(GameIslands* g, int c, int step, int row, double weight) {
    const double here = weight * gain(g, c, row);
    if (row <= 1) return here;
    double next = -1e9;
    for (int dir : {-1, 1}) next = std::max(next, bestFrom(g, column(g, c, step, dir), step + 1, row - 1, weight * 0.97));
    return here + next;
  }
  void sail(GameIslands* g, bool wisely) {
    while (!g->HasEnded()) {
      ASSERT_TRUE(stepUntil([&] { return !g->isBusy || g->HasEnded(); }, 3));
      if (g->HasEnded()) break;
      const int left = lookAhead(g, -1), right = lookAhead(g, 1);
      const bool goRight = wisely ? right >= left : right < left;
      pressOnce(button(g, goRight ? "button-right" : "button-left"));
    }
  }
};

TEST_F(IslandsTest, SteeringForTheJugsArrivesWithWaterLeft) {
  GameIslands* g = play<GameIslands>(kScene);
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  const float boatY = g->boat->position().y;
  sail(g, true);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN")) << "water " << g->progressWaterValue << " at step " << g->step;
  EXPECT_EQ(g->step, g->totalSteps);
  EXPECT_GT(g->progressWaterValue, 0);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, g->currStars());
  EXPECT_FLOAT_EQ(g->boat->position().y, boatY) << "the boat keeps its row";
  pressOnce(button(g, "button-left"));
  seconds(2);
  EXPECT_EQ(g->step, g->totalSteps);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(IslandsTest, AChildPlanningOverTheRowsInSightGetsThreeStarsAndRandomSteeringDoesNot) {
  // Whatever the draw of the islands: a child who sails the best way through
  // the rows in sight wins three stars; one pressing left or right at random
  // wins none, though it sails the whole trip.
  auto trip = [&](uint32_t seed, bool planning) {
    newWorld(seed);
    freshAccount();
    GameIslands* g = play<GameIslands>(kScene);
    EXPECT_TRUE(g);
    if (!g) return -1;
    std::mt19937 rng(seed);
    while (!g->HasEnded()) {
      EXPECT_TRUE(stepUntil([&] { return !g->isBusy || g->HasEnded(); }, 3));
      if (g->HasEnded()) break;
      const bool right = planning ? bestWay(g) > 0 : rng() % 2 == 1;
      pressOnce(button(g, right ? "button-right" : "button-left"));
    }
    seconds(1.2);
    EXPECT_TRUE(menuOpened("MENU-WIN") || menuOpened("MENU-FAIL"));
    const auto* win = lastMenu("MENU-WIN");
    return win ? win->stars : 0;
  };
  for (uint32_t seed : {1u, 2u, 3u, 4u}) EXPECT_EQ(trip(seed, true), 3) << "planning, seed " << seed;
  for (uint32_t seed = 1; seed <= 12; ++seed) EXPECT_LT(trip(seed, false), 3) << "at random, seed " << seed;
}

TEST_F(IslandsTest, SteeringIntoTheRocksRunsDry) {
  json scene = demoScene(kScene);
  settings(scene, "GameIslands")["progressWaterMax"] = 10;
  // Rocks in every row and a longer trip.
  settings(scene, "GameIslands")["obstaclesProtos"] = json::array({"islands-rock"});
  settings(scene, "GameIslands")["totalSteps"] = 14;
  standIn(kScene, scene);
  GameIslands* g = play<GameIslands>(kScene);
  ASSERT_TRUE(g);
  sail(g, false);
  seconds(0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->progressWaterValue, 0);
  EXPECT_LT(g->step, g->totalSteps);
  EXPECT_EQ(display(g)->circleValue, 0);
}

TEST_F(IslandsTest, TheGridAndTheWaterThresholds) {
  GameIslands* g = open<GameIslands>(kScene);
  ASSERT_TRUE(g);
  g->range = {-500, -400, 1000, 660};
  g->stepY = 4;
  struct Cell {
    int i, j;
    float x, y, scale;
  } cells[] = {{0, 0, 0, 260, 0},         {4, 0, 0, 260, 0},          {0, 1, -133.8f, 186.67f, 0.435f},
               {3, 1, 66.9f, 186.67f, 0.435f}, {1, 2, -153.7f, -33.33f, 1}, {4, 2, 307.4f, -33.33f, 1},
               {0, 3, -500, -400, 1.627f},  {2, 3, 0, -400, 1.627f}};
  for (const Cell& c : cells) {
    const engine::Vec3 p = g->GetPosition(c.i, c.j);
    EXPECT_NEAR(p.x, c.x, 0.1) << c.i << "," << c.j;
    EXPECT_NEAR(p.y, c.y, 0.1) << c.i << "," << c.j;
    EXPECT_NEAR(g->GetScale(c.j).x, c.scale, 0.01) << c.j;
  }
  g->progressWaterMax = 10;
  EXPECT_EQ(g->CalcWaterValue(3), 8);
  EXPECT_EQ(g->CalcWaterValue(2), 5);
  struct Water {
    int left, stars;
  } water[] = {{10, 3}, {9, 3}, {8, 2}, {6, 2}, {5, 1}, {1, 1}, {0, 0}};
  for (const Water& w : water) {
    g->progressWaterValue = w.left;
    EXPECT_EQ(g->currStars(), w.stars) << w.left << " units";
  }
}

TEST_F(IslandsTest, TheFirstStepsKeepTheBoatOnTheIslandColumns) {
  GameIslands* g = play<GameIslands>(kScene);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->boatStepX, 2);
  pressOnce(button(g, "button-left"));
  EXPECT_EQ(g->boatStepX, 1);
  ASSERT_TRUE(stepUntil([&] { return !g->isBusy || g->HasEnded(); }, 3));
  pressOnce(button(g, "button-left"));
  EXPECT_EQ(g->boatStepX, 0);
  ASSERT_TRUE(stepUntil([&] { return !g->isBusy || g->HasEnded(); }, 3));
  if (!g->HasEnded()) {
    pressOnce(button(g, "button-left"));
    EXPECT_EQ(g->boatStepX, 1) << "turned back inward at the edge";
  }
}

}  // namespace
