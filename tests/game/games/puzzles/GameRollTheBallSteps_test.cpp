// The stepwise roll-the-ball levels played by the oracle: after each walker
// stops, it finds the fewest slides that join the walker's way to its target
// (the walker's own tile stays) and makes the first of them; a glide of a
// tile that goes back wakes a walker whose way is already joined.
#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/games/puzzles/GameRollTheBallSteps.h"
#include "game/games/puzzles/GameRollTheBall_Walker.h"
#include "tests/game/games/puzzles/RollTheBallOracle.h"

namespace roll_test {
namespace {

using game::GameRollTheBallSteps;
using game::NextSide;

class RollStepsTest : public RollFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // Set: the board counts as at rest once the last walker is under way.
  bool stopOnLastWalk = false;
  bool lastWalking(GameRollTheBallSteps* g) { return roll_test::lastWalking(g); }
  bool atRest(GameRollTheBallSteps* g) { return roll_test::atRest(g, stopOnLastWalk); }
  void playOneMove(GameRollTheBallSteps* g) { roll_test::playOneMove(*this, g, stopOnLastWalk); }
};

TEST_P(RollStepsTest, BothFriendsReachTheirGoalsInTurnAndTheLevelIsWon) {
  const std::string scene = GetParam();
  GameRollTheBallSteps* g = play<GameRollTheBallSteps>(scene);
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->boardReady);
  ASSERT_EQ(g->walkers.size(), 2u);
  EXPECT_EQ(g->targets[0]->lastTrigger(), "pulse");
  EXPECT_EQ(g->targets[1]->lastTrigger(), "idle");
  // No step before the first glide, even when the way is open.
  seconds(2);
  EXPECT_EQ(g->walkers[0]->lastTrigger(), "ready");
  bool secondPulsedEarly = false;
  for (int moves = 0; moves < 60 && !g->HasEnded(); ++moves) {
    playOneMove(g);
    if (HasFatalFailure()) return;
    if (g->currWalkerIndex == 0 && g->targets[1]->lastTrigger() != "idle") secondPulsedEarly = true;
  }
  ASSERT_TRUE(g->HasEnded());
  EXPECT_FALSE(secondPulsedEarly);
  EXPECT_EQ(g->targets[1]->lastTrigger(), "pulse");
  EXPECT_EQ(g->walkers[0]->lastTrigger(), "finish");
  EXPECT_EQ(g->walkers[1]->lastTrigger(), "finish");
  seconds(1.2);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3) << "after " << g->elapsedTime() << " s";
  EXPECT_EQ(game::ACCOUNT::GetStars(scene), 3);
}

TEST_P(RollStepsTest, TheTimerFailsTheLevelAndNothingAfterItCounts) {
  const std::string scene = GetParam();
  GameRollTheBallSteps* g = play<GameRollTheBallSteps>(scene);
  ASSERT_TRUE(g);
  // Play on until the last walker is under way, then let the time run out mid-walk.
  stopOnLastWalk = true;
  for (int moves = 0; moves < 60 && !lastWalking(g); ++moves) {
    playOneMove(g);
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(lastWalking(g));
  // The slowest time runs out right now.
  g->timeCopper = static_cast<float>(g->elapsedTime());
  step(2);
  ASSERT_TRUE(g->HasEnded());
  ASSERT_TRUE(stepUntil([&] { return !g->isWalking; }, 20)) << "the walk ends where it is";
  seconds(3);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  for (int i = 0; i < 3; ++i) {
    RollModel::Layout l, after;
    const RollModel m = RollModel::read(g->board, l);
    for (size_t c = 0; c < l.size(); ++c)
      if (GameRollTheBall_Item* t = tileOn(m, int(c)); t && !t->dragToSet.empty()) {
        const engine::Vec3 d = t->dragToSet.front();
        drag(m.cells[c], m.cells[c] + Vec2{d.x, d.y});
        break;
      }
    seconds(1);
    RollModel::read(g->board, after);
    EXPECT_EQ(after, l);
  }
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(game::ACCOUNT::GetStars(scene), 0);
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow(scene), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, RollStepsTest, ::testing::Values("scene-7", "scene-9"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

}  // namespace
}  // namespace roll_test
