// The speed-against-time runner: the demo level won before its gold time by
// hopping round the stones, failed by the level timer when stones keep
// holding the speed back, and the speeds that would stop the road or divide
// by zero.
#include "engine/core/Log.h"
#include "game/games/paths/GameRunTime.h"
#include "tests/game/games/paths/RunFixture.h"

namespace run_test {
namespace {

using game::GameRunTime;

class RunTimeTest : public RunFixture {
 protected:
  // Opens the scene and starts it once the first second has passed (the
  // speed clock's origin counts only above 0).
  GameRunTime* startLate(const std::string& scene) {
    auto* g = open<GameRunTime>(scene);
    if (!g) return nullptr;
    while (now() < 1.1) step();
    startLevel(g);
    return g;
  }

  // How far ahead the nearest stone of each lane lies (a large number for none).
  std::vector<float> stoneAhead(GameRunTime* g) {
    std::vector<float> ahead(g->lanes.ways.size(), 1e9f);
    const float x = walkerX(g);
    for (auto& h : g->obstacles)
      if (engine::Object* o = h.get()) {
        const float dx = o->position().x - x;
        if (dx < -g->itemRadius) continue;
        float& a = ahead[static_cast<size_t>(laneAt(g->lanes, o->position().y))];
        a = std::min(a, dx);
      }
    return ahead;
  }

  // One frame: toward the lane whose next stone lies farthest (or into the nearest one).
  void steer(GameRunTime* g, bool intoStones) {
    if (g->lanes.walkerMoving) {
      step();
      return;
    }
    const std::vector<float> ahead = stoneAhead(g);
    const int here = g->lanes.currNWay;
    int want = here;
    for (int k = 0; k < static_cast<int>(ahead.size()); ++k) {
      const bool better = intoStones ? ahead[k] < ahead[want] : ahead[k] > ahead[want] + 1;
      if (better) want = k;
    }
    if (!intoStones && ahead[static_cast<size_t>(here)] > 500) want = here;
    if (want > here) holdKey(engine::Key::Up, kDt);
    else if (want < here) holdKey(engine::Key::Down, kDt);
    else step();
  }
};

TEST_F(RunTimeTest, WithoutHitsTheTopSpeedWinsBeforeTheGoldTime) {
  GameRunTime* g = startLate("demo-run-time");
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->IsRunning());
  const double start = g->startTime;
  while (!g->HasEnded() && now() < start + 30) steer(g, false);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_LT(now() - start, 20);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(RunTimeTest, RepeatedHitsHoldTheSpeedBackUntilTheLevelTimerFails) {
  GameRunTime* g = startLate("demo-run-time");
  ASSERT_NE(g, nullptr);
  const double start = g->startTime;
  while (!g->HasEnded() && now() < start + 40) steer(g, true);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_GT(now() - start, 25 - kDt);
  EXPECT_GT(g->startSpeedTime, start + 5);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(RunTimeTest, AGoldTimeOfZeroCountsAsTheTopSpeed) {
  // A demo record without a gold time plays untimed: the top speed ends the run
  // at once and, with no time stars to give, the level is failed.
  GameRunTime* g = startLate("run-time-no-gold");
  ASSERT_NE(g, nullptr);
  const double start = g->startTime;
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  EXPECT_NEAR(now() - start, 0.5, 2 * kDt);
  EXPECT_TRUE(tw->logs().contains("the top speed counts as reached"));
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
}

TEST_F(RunTimeTest, AClockMovedFarAheadKeepsTheRoadMovingAtItsFloor) {
  GameRunTime* g = startLate("run-time-stuck");
  ASSERT_NE(g, nullptr);
  // The walker stands in the stone's lane: the hit moves the clock 1000 s ahead.
  ASSERT_TRUE(stepUntil([&] { return g->startSpeedTime > 0; }, 10));
  EXPECT_FLOAT_EQ(g->getCurrSpeed(), g->speedFloor());
  EXPECT_GT(g->speedFloor(), 0);
  EXPECT_LT(g->speedFloor(), g->segsSpeedMin);
  // The next cycles still run: the copies keep moving back.
  engine::Object* seg = g->segs[3].get();
  ASSERT_NE(seg, nullptr);
  const float x = seg->position().x;
  seconds(2);
  ASSERT_TRUE(g->segs[3].get());
  EXPECT_LT(seg->position().x, x - 1);
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
}  // namespace run_test
