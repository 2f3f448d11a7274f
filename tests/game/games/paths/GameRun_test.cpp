// The road runner: the demo level won by gliding the walker to the wrappers,
// the fails-per-star table, the easing after fails in a row with its bonus
// segments, the walker held between the edge ways and the buttons' pushes, the
// idle voices, and the runner rules on a lane road: the fail timer, the
// "mistakes" result and missed items.
#include <algorithm>

#include "engine/audio/SoundSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/paths/GameRun.h"
#include "game/games/paths/GameRun_AutoPilot.h"
#include "tests/game/games/paths/RunFixture.h"

namespace run_test {
namespace {

using game::GameRun;
using game::RunRules;

class RoadRunTest : public RunFixture {
 protected:
  // One frame of gliding toward the height of the next wrapper ahead.
  void glideToItems(GameRun* g) {
    engine::Object* next = nextAhead(g, g->items);
    engine::Rigidbody* body = g->walkerRigid.get();
    if (!next || !body) {
      step();
      return;
    }
    const float dy = next->position().y - g->walkerObject()->position().y;
    const float vy = body->velocity().y;
    if (dy > 20 && vy < 60) holdKey(engine::Key::Up, kDt);
    else if (dy < -20 && vy > -60) holdKey(engine::Key::Down, kDt);
    else step();
  }
};

TEST(RunRulesTable, FailsPerStarFollowTheMaximum) {
  struct Case {
    int max, three, two, one, other;
  } cases[] = {{5, 0, 1, 4, 5}, {9, 0, 1, 8, 9}, {10, 2, 5, 9, 10}, {12, 3, 6, 11, 12}, {1, 0, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    EXPECT_EQ(RunRules::failsFor(3, c.max), c.three);
    EXPECT_EQ(RunRules::failsFor(2, c.max), c.two);
    EXPECT_EQ(RunRules::failsFor(1, c.max), c.one);
    EXPECT_EQ(RunRules::failsFor(0, c.max), c.other);
  }
}

TEST_F(RoadRunTest, TheDemoIsWonByGlidingToTheWrappers) {
  GameRun* g = play<GameRun>("demo-run");
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->IsRunning());
  while (!g->HasEnded() && now() < 90) glideToItems(g);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(g->itemsCount, 10);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(RoadRunTest, TheWalkerStaysBetweenTheEdgeWaysAndShrinksTowardTheFarOne) {
  GameRun* g = play<GameRun>("demo-run");
  ASSERT_NE(g, nullptr);
  const float base = g->walkerScaleBase.x;
  for (int i = 0; i < 8; ++i) holdKey(engine::Key::Up, 0.1);
  seconds(1);
  engine::Object* w = g->walkerObject();
  EXPECT_NEAR(w->position().y, g->ways.back().y, 1e-3);
  EXPECT_NEAR(w->localScale().x, base * g->walkerScaleFar, 1e-3);
  EXPECT_NEAR(w->position().z, g->ways.back().z, 1e-3);
  for (int i = 0; i < 10; ++i) holdKey(engine::Key::Right, 0.1);
  seconds(1);
  EXPECT_NEAR(w->position().y, g->ways.front().y, 1e-3);
  EXPECT_NEAR(w->localScale().x, base, 1e-3);
}

TEST_F(RoadRunTest, IdleVoicesSpeakOnlyWhileTheRunRuns) {
  GameRun* g = play<GameRun>("demo-run");
  ASSERT_NE(g, nullptr);
  g->defaultAudios = {engine::SoundRef{"sounds/run-item"}};
  g->rndDefaultAudios.emplace(1);
  g->soundFail = {};
  // The fail timer ends the run in the next frame, when a voice line is due.
  g->addFailCount({}, g->failCountMax - 1);
  g->failAddTime = 0.01f;
  g->lastFailAddTime = -1;
  g->nextDefaultAudioTime = 0;
  if (engine::SoundSource* s = g->audioSource.get()) s->stop();  // the start sound
  ASSERT_FALSE(g->IsAudioPlaying());
  seconds(0.1);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->nextDefaultAudioTime, 0) << "a voice line in the frame the run ended";
}

TEST_F(RoadRunTest, TheFailTimerAddsAFailEachWaitAndTheWinTellsTheMistakes) {
  // The lane road brings its three items in about 2.8 s; a fail comes every second.
  auto* g = open<RunRules>("run-lane");
  ASSERT_NE(g, nullptr);
  g->failAddTime = 1;
  startLevel(g);
  const double start = now();
  seconds(0.9);
  EXPECT_EQ(g->failCount, 0);
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 0.2));
  EXPECT_NEAR(now() - start, 1, 2 * kDt);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 5));
  EXPECT_EQ(g->failCount, 2);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 1);
  EXPECT_EQ(lastMenu("MENU-WIN")->result.value_or(""), "ошибки: 2");
}

TEST_F(RoadRunTest, MissedItemsCountAsFailsOnlyWhereTheLevelSaysSo) {
  for (const bool counted : {false, true}) {
    SCOPED_TRACE(counted);
    menus.clear();
    newWorld();
    auto* g = play<RunRules>("run-lane");
    ASSERT_NE(g, nullptr);
    g->countMissedItems = counted;
    holdKey(engine::Key::Up, kDt);  // out of the items' lane, as the first comes
    seconds(2);
    EXPECT_LE(g->itemsCount, 1);
    EXPECT_EQ(g->failCount > 0, counted);
    EXPECT_FALSE(g->HasEnded());
  }
}

TEST_F(RoadRunTest, AfterFailsInARowBonusSegmentsComeMoreOften) {
  game::ACCOUNT::AddResults("demo-run", 0);
  newWorld();
  GameRun* g = open<GameRun>("demo-run");
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->bonusIdxs);
  const std::vector<int> withBonus = *g->bonusIdxs;
  auto bonusShare = [&](float fails) {
    g->failCount = fails;
    int n = 0;
    for (int i = 0; i < 400; ++i) n += std::count(withBonus.begin(), withBonus.end(), g->nextSegIndex()) > 0;
    return n / 400.0f;
  };
  const float plain = bonusShare(1);  // one fail: the plain draw
  const float eased = bonusShare(2);
  EXPECT_GT(eased, plain + 0.1f) << plain << " " << eased;
}

TEST_F(RoadRunTest, FailsInARowSlowTheRoadAndAllowMoreFails) {
  for (int i = 0; i < 3; ++i) game::ACCOUNT::AddResults("demo-run", 0);
  newWorld();
  GameRun* g = open<GameRun>("demo-run");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->failCountMax, 8);
  EXPECT_FLOAT_EQ(g->segsSpeedMax, g->segsSpeedMin);
  EXPECT_NEAR(g->radiusRate, 0.7f, 1e-5);
}

}  // namespace
}  // namespace run_test

namespace run_test {
namespace {

TEST_F(RoadRunTest, TheAutopilotPushesOnItsOwnAndStopsForGoodAtTheEnd) {
  GameRun* g = open<GameRun>("run-auto");
  ASSERT_NE(g, nullptr);
  game::GameRun_AutoPilot* pilot = g->autoPilot.get();
  ASSERT_NE(pilot, nullptr);
  EXPECT_LT(pilot->nextPushTime, 0) << "no push before the start";
  startLevel(g);
  EXPECT_GT(pilot->nextPushTime, now());
  traceObjects({"WALKER"});
  // The first copies hold no item: the walker wanders while the road brings the one item round.
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 20));
  float lo = 1e9f, hi = -1e9f;
  for (const engine::Vec3& p : trace("WALKER")) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  EXPECT_GT(hi - lo, 50) << "the autopilot moved the walker";
  EXPECT_EQ(pilot->nextPushTime, -1);
  const float y = g->walkerObject()->position().y;
  seconds(2);
  EXPECT_NEAR(g->walkerObject()->position().y, y, 1e-3);
}

}  // namespace
}  // namespace run_test
