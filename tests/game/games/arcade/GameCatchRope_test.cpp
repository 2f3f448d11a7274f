// Rope catching on level 11: the friends jump for the swinging rope end in
// turn and climb out, a jump from the middle catches the rope in only part of
// each swing, the held buttons walk them, and the level timer fails a level
// nobody plays.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/behaviours/ObjectJump.h"
#include "game/games/arcade/GameCatchRope.h"
#include "game/games/arcade/GameCatchRope_Jumper.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/games/arcade/CatchRopeOracle.h"
#include "tests/game/games/arcade/FromIndex.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameCatchRope;
using Jumper = game::GameCatchRope_Jumper;
using Mode = game::GameCatchRope_Jumper::Mode;
using testing_support::at;

class CatchRopeTest : public testing_support::PlayFixture {
 protected:
  // Points inside the round buttons, off their centres toward an edge.
  engine::Vec2 leftButton(GameCatchRope* g) { return at(&g->buttonLeft->object()) + engine::Vec2{-40, 30}; }
  engine::Vec2 rightButton(GameCatchRope* g) { return at(&g->buttonRight->object()) + engine::Vec2{38, -35}; }
  engine::Vec2 jumpButton(GameCatchRope* g) { return catch_rope_oracle::jumpButton(g); }
  engine::Object* ropeEnd(GameCatchRope* g) { return g->rope->find("end"); }

  bool waitForTurn(GameCatchRope* g) { return catch_rope_oracle::waitForTurn(*this, g); }
  bool catchRope(GameCatchRope* g, double limit) { return catch_rope_oracle::catchRope(*this, g, limit); }
};

TEST_F(CatchRopeTest, EveryFriendCatchesTheRopeInTurnAndTheLastWinsByTime) {
  GameCatchRope* g = play<GameCatchRope>("scene-11");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->jumpers.size(), 3u);
  EXPECT_FALSE(g->buttonJump->object().activeSelf()) << "the buttons wait for the first friend to come";
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(waitForTurn(g));
    EXPECT_NEAR(g->jumper()->object().position().x, 0, 1) << "walked to the middle";
    Jumper* j = g->jumper();
    ASSERT_TRUE(catchRope(g, 12));
    EXPECT_EQ(j->mode, Mode::Climb);
    EXPECT_EQ(j->object().parent(), g->rope.get()) << "hangs on the rope";
  }
  EXPECT_TRUE(g->HasEnded());
  // The last one climbs the rope's length up in its climb time (it has
  // climbed a frame's worth already).
  Jumper* last = g->jumpers.back().get();
  const float y0 = last->object().localPosition().y;
  seconds(1.5);
  EXPECT_LT(last->object().localPosition().y - y0, g->ropeLength * 0.6f) << "climbs at an even pace";
  seconds(1.6);
  EXPECT_NEAR(last->object().localPosition().y - y0, g->ropeLength, g->ropeLength / last->climbTime * 2 * kDt);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_GE(lastMenu("MENU-WIN")->stars, 2);
  EXPECT_FALSE(g->buttonLeft->object().activeSelf());
  const auto result = game::ACCOUNT::GetResults("scene-11");
  ASSERT_TRUE(result);
  EXPECT_GE(result->stars, 2);
}

TEST_F(CatchRopeTest, AJumpFromTheMiddleCatchesInOnlyPartOfEachSwing) {
  // Jump moments across one whole swing, counted from the end passing the
  // middle on its way right; each in a level of its own.
  constexpr int kMoments = 16;
  constexpr double kSwing = 6;
  std::string outcomes;
  for (int k = 0; k < kMoments; ++k) {
    SCOPED_TRACE(k);
    if (k > 0) newWorld();
    GameCatchRope* g = play<GameCatchRope>("scene-11");
    ASSERT_TRUE(g);
    ASSERT_TRUE(waitForTurn(g));
    Jumper* j = g->jumper();
    float last = ropeEnd(g)->position().x;
    ASSERT_TRUE(stepUntil([&] {
      const float x = ropeEnd(g)->position().x;
      const bool crossed = last < 0 && x >= 0;
      last = x;
      return crossed;
    }, kSwing + 1));
    seconds(kSwing * k / kMoments);
    ASSERT_EQ(j->mode, Mode::Idle);
    tap(jumpButton(g));
    stepUntil([&] { return j->mode != Mode::Jump; }, 2);
    outcomes += j->mode == Mode::Climb ? 'C' : '-';
  }
  const auto caught = std::count(outcomes.begin(), outcomes.end(), 'C');
  EXPECT_GE(caught, kMoments / 5) << outcomes << ": the rope is out of reach";
  EXPECT_LE(caught, kMoments * 3 / 5) << outcomes << ": any moment catches, no timing needed";
  // The end far out to a side is missed from the middle.
  EXPECT_EQ(outcomes[kMoments / 4], '-') << outcomes;
  EXPECT_EQ(outcomes[kMoments * 3 / 4], '-') << outcomes;
}

TEST_F(CatchRopeTest, NobodyJumpingFailsByTheLevelTimer) {
  GameCatchRope* g = play<GameCatchRope>("scene-11");
  ASSERT_TRUE(g);
  wait(g->timeCopper + 1);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->currJumperIndex, 0);
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow("scene-11"), 1);
  // Keys after the end move nobody.
  const float x = g->jumper()->object().position().x;
  holdKey(engine::Key::Right, 0.5);
  holdKey(engine::Key::Up, 0.1);
  EXPECT_FLOAT_EQ(g->jumper()->object().position().x, x);
  EXPECT_NE(g->jumper()->mode, Mode::Jump);
}

TEST_F(CatchRopeTest, HeldButtonsWalkWithinTheStageAndTheJumperSlowsToAStop) {
  struct Case {
    const char* what;
    bool right;
    double hold;
    float minX, maxX;  // where it ends up
  };
  // Scene: 500 units/s² up to 300 units/s, the stage ±350.
  const Case cases[] = {
      {"a short push to the right", true, 0.4, 60, 110},
      {"a short push to the left", false, 0.4, -110, -60},
      {"held to the right edge", true, 3, 350, 350},
      {"held to the left edge", false, 3, -350, -350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newWorld();
    GameCatchRope* g = play<GameCatchRope>("scene-11");
    ASSERT_TRUE(g);
    ASSERT_TRUE(waitForTurn(g));
    Jumper* j = g->jumper();
    holdButton(c.right ? rightButton(g) : leftButton(g), c.hold);
    EXPECT_LE(std::abs(j->walk.vx), j->walkSpeed);
    ASSERT_TRUE(stepUntil([&] { return j->mode == Mode::Idle; }, 2)) << "never stopped";
    EXPECT_GE(j->object().position().x, c.minX);
    EXPECT_LE(j->object().position().x, c.maxX);
  }
}

TEST_F(CatchRopeTest, JumpsIgnoreRepeatsAndAWalkInTheAirLetsTheRopeGo) {
  GameCatchRope* g = play<GameCatchRope>("scene-11");
  ASSERT_TRUE(g);
  ASSERT_TRUE(waitForTurn(g));
  Jumper* j = g->jumper();
  auto* jump = j->object().getComponent<game::ObjectJump>();
  // Away from the rope, so that no jump here can reach it.
  holdButton(rightButton(g), 2);
  ASSERT_TRUE(stepUntil([&] { return j->mode == Mode::Idle; }, 2));
  // The up arrow jumps like the button; a second press in the air changes nothing.
  holdKey(engine::Key::Up, kDt);
  ASSERT_EQ(j->mode, Mode::Jump);
  const float started = jump->startTime;
  seconds(0.2);
  holdKey(engine::Key::Up, kDt);
  EXPECT_FLOAT_EQ(jump->startTime, started);
  // A walk in the air: no rope test for the rest of the jump, idle when it lands.
  holdButton(rightButton(g), 0.3);
  EXPECT_EQ(j->mode, Mode::Walk);
  ASSERT_TRUE(stepUntil([&] { return !jump->onJump; }, 2));
  EXPECT_EQ(g->currJumperIndex, 0);
  ASSERT_TRUE(stepUntil([&] { return j->mode == Mode::Idle; }, 2));
}

}  // namespace

namespace {

TEST_F(CatchRopeTest, OpensFromItsIndexTileAndIsWon) {
  GameCatchRope* g = arcade_test::openFromIndex<GameCatchRope>(
      world(), "scene-11", [this](double s) { seconds(s); }, [this](engine::Vec2 p) { tap(p); });
  ASSERT_TRUE(g) << "the tile of level 11 did not open its rope game";
  startLevel(g);
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(waitForTurn(g));
    ASSERT_TRUE(catchRope(g, 12));
  }
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_GE(game::ACCOUNT::GetStars("scene-11"), 2);
}

}  // namespace
