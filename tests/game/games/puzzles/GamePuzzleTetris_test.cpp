// The five block-shape levels played through by the oracle: won with three
// stars by quick play, with fewer by slow play, failed by the level timer,
// with the result stored in the account.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "tests/game/games/puzzles/TetrisTest.h"

namespace tetris_test {
namespace {

using game::ACCOUNT;
using game::GamePuzzleTetris;
using game::GamePuzzleTetris_Item;

// Every shape of the level: its component, found through the container.
std::vector<GamePuzzleTetris_Item*> shapesOf(GamePuzzleTetris* g) {
  std::vector<GamePuzzleTetris_Item*> out;
  if (engine::Object* box = g->container.get())
    for (engine::Object* child : box->children())
      if (auto* item = child->getComponent<GamePuzzleTetris_Item>()) out.push_back(item);
  return out;
}

// The presses still needed to bring the shape in play home.
int remainingPresses(const GamePuzzleTetris& g) {
  const GamePuzzleTetris_Item* item = g.currItem.get();
  if (!item) return 0;
  const engine::Vec2 home = TetrisTest::homeOf(*item);
  const engine::Vec3 at = item->object().position();
  const int turns = item->angle == 0 ? 0 : static_cast<int>((360 - item->angle) / 90 + 0.5f);
  return turns + static_cast<int>(std::lround(std::fabs(home.x - at.x) / g.step.x)) +
         static_cast<int>(std::lround(std::fabs(home.y - at.y) / g.step.y));
}

struct LevelCase {
  const char* scene;
  size_t shapes;
  bool turns;  // the level has the rotate control: shapes come turned
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene; }

class TetrisQuickPlay : public TetrisTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TetrisQuickPlay, WinsWithThreeStarsAndLeavesEveryShapeOnItsHome) {
  const LevelCase c = GetParam();
  GamePuzzleTetris* g = play(c.scene);
  ASSERT_TRUE(g);
  EXPECT_EQ(shapesOf(g).size(), c.shapes);
  EXPECT_EQ(static_cast<bool>(g->buttonRotate), c.turns);

  ASSERT_TRUE(solve(g));
  const double playTime = now() - g->startTime;
  EXPECT_LT(playTime, g->timeGold);
  stepTo(now() + 1.5);

  ASSERT_EQ(count("MENU-WIN"), 1);
  EXPECT_EQ(menus.back().stars, 3);
  EXPECT_EQ(count("MENU-FAIL"), 0);
  EXPECT_EQ(events("LevelComplete"), 1);
  auto r = ACCOUNT::GetResults(c.scene);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stars, 3);
  EXPECT_EQ(r->fails_inrow, 0);

  // The picture is whole: every cell on its home at its authored depth, its frame faded out.
  for (GamePuzzleTetris_Item* item : shapesOf(g)) {
    EXPECT_TRUE(item->object().activeSelf()) << item->object().name();
    EXPECT_FALSE(item->enabled);
    EXPECT_EQ(item->angle, 0);
    for (size_t i = 0; i < item->items.size(); ++i) {
      engine::Object* cell = item->items[i].get();
      ASSERT_TRUE(cell);
      const engine::Vec3 d = cell->position() - item->itemsBasePos[i];
      EXPECT_LT(d.length(), 1e-3f) << item->object().name() << "/" << cell->name();
      ASSERT_FALSE(cell->children().empty());
      EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(cell->children().front()), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, TetrisQuickPlay,
                         ::testing::Values(LevelCase{"scene-tetris-1", 3, false}, LevelCase{"scene-tetris-2", 5, false},
                                           LevelCase{"scene-tetris-3", 5, true}, LevelCase{"scene-tetris-4", 6, true},
                                           LevelCase{"scene-tetris-5", 7, true}));

struct SlowCase {
  const char* scene;
  double dawdle;  // seconds of thought before each shape's first press
  int stars;
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.scene << " dawdling " << c.dawdle << " s"; }

class TetrisSlowPlay : public TetrisTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(TetrisSlowPlay, WinsWithTheStarsOfThePlayTime) {
  const SlowCase c = GetParam();
  GamePuzzleTetris* g = play(c.scene);
  ASSERT_TRUE(g);
  ASSERT_TRUE(solve(g, c.dawdle, 0.6));
  const double playTime = now() - g->startTime;
  // The stars follow the time rule of the level's thresholds.
  const int expected = playTime < g->timeGold ? 3 : playTime < g->timeSilver ? 2 : 1;
  EXPECT_EQ(expected, c.stars) << "played " << playTime << " s";
  stepTo(now() + 1.5);
  ASSERT_EQ(count("MENU-WIN"), 1);
  EXPECT_EQ(menus.back().stars, c.stars);
  EXPECT_EQ(ACCOUNT::GetResults(c.scene)->stars, c.stars);
}

INSTANTIATE_TEST_SUITE_P(Levels, TetrisSlowPlay,
                         ::testing::Values(SlowCase{"scene-tetris-1", 20, 2}, SlowCase{"scene-tetris-2", 18, 2},
                                           SlowCase{"scene-tetris-4", 17, 1}));

TEST_F(TetrisTest, TheLevelTimerFailsAnUnfinishedPicture) {
  GamePuzzleTetris* g = play("scene-tetris-2");
  ASSERT_TRUE(g);
  const double start = g->startTime;
  stepTo(start + g->timeCopper - 0.5);
  EXPECT_TRUE(g->started);
  stepTo(start + g->timeCopper + 0.1);
  EXPECT_FALSE(g->started);
  ASSERT_EQ(count("MENU-FAIL"), 1);
  EXPECT_EQ(events("StartFailed"), 1);
  EXPECT_EQ(events("LevelComplete"), 0);
  auto r = ACCOUNT::GetResults("scene-tetris-2");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stars, 0);
  EXPECT_EQ(r->fails_inrow, 1);
}

// The last shape found in place just before the time runs out settles after
// the fail: the level stays failed, and no win is recorded on top of it.
TEST_F(TetrisTest, AShapeSettlingWhenTheTimeRunsOutDoesNotWinTheFailedLevel) {
  GamePuzzleTetris* g = play("scene-tetris-1");
  ASSERT_TRUE(g);
  const double deadline = g->startTime + g->timeCopper;
  engine::Key key;
  // Every shape but the last goes home; the last one stops a press short.
  while (!(g->items.empty() && remainingPresses(*g) <= 1) && now() < deadline - 5) {
    if (g->currItem->enabled && nextMove(*g, key)) {
      press(key);
      step();
      stepTo(now() + 0.3);
    } else {
      step();
    }
  }
  ASSERT_TRUE(g->items.empty());
  ASSERT_EQ(remainingPresses(*g), 1);
  stepTo(deadline - 0.25);
  ASSERT_TRUE(nextMove(*g, key));
  press(key);
  stepTo(deadline - 0.02);
  ASSERT_FALSE(g->currItem->enabled) << "the last shape should be settling when the time runs out";
  EXPECT_TRUE(g->started);

  stepTo(deadline + 3);
  EXPECT_EQ(count("MENU-FAIL"), 1);
  EXPECT_EQ(count("MENU-WIN"), 0);
  EXPECT_EQ(events("LevelComplete"), 0);
  EXPECT_EQ(ACCOUNT::GetResults("scene-tetris-1")->stars, 0);
  EXPECT_EQ(ACCOUNT::GetResults("scene-tetris-1")->fails_inrow, 1);
}

}  // namespace
}  // namespace tetris_test
