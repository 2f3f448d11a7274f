// Every road runner's bonus as the walker meets it: the collecting runners
// take a fail back, the speed-against-time runner moves its clock forward
// with a floating message, and the competition sends its rivals back.
#include "game/framework/progress/ProgressBar.h"
#include "game/games/paths/GameRun.h"
#include "game/games/paths/GameRunCompetition.h"
#include "game/games/paths/GameRunCompetition_Enemy.h"
#include "game/games/paths/GameRunHarvest.h"
#include "game/games/paths/GameRunTime.h"
#include "tests/game/games/paths/RunFixture.h"

namespace run_test {
namespace {

class RunBonusTest : public RunFixture {
 protected:
  // A bonus on the road, once a segment that holds one has come; null when none comes.
  // A lane runner meanwhile hops to the items, which keeps it off most stones.
  engine::Object* awaitBonus(game::RunRoad* g) {
    auto* lanes = dynamic_cast<game::GameRunHarvest*>(g);
    engine::Object* found = nullptr;
    for (const double end = now() + 30; !found && !g->HasEnded() && now() < end;) {
      for (auto& h : g->bonuses)
        if (engine::Object* o = h.get(); o && o->activeInHierarchy()) found = o;
      if (found) break;
      if (lanes) steerToItems(g, lanes->lanes);
      else step();
    }
    return found;
  }
  // Puts the bonus on the walker, where the next frame's judging meets it, and steps that frame.
  void meet(game::RunRoad* g, engine::Object* bonus) {
    bonus->setPosition(g->walkerObject()->position());
    step();
  }
};

TEST_F(RunBonusTest, TheCollectingRunnersTakeAFailBack) {
  for (const char* scene : {"demo-run", "scene-9A"}) {
    SCOPED_TRACE(scene);
    menus.clear();
    newWorld();
    auto* g = play<game::RunRules>(scene);
    ASSERT_NE(g, nullptr);
    engine::Object* bonus = awaitBonus(g);
    ASSERT_TRUE(bonus && !g->HasEnded()) << "no bonus on the road";
    g->addFailCount({}, 2);
    const float fails = g->failCount;
    ASSERT_GE(fails, 2);
    meet(g, bonus);
    EXPECT_EQ(g->failCount, fails - g->bonusValue);
    ASSERT_TRUE(g->progressFail);
    EXPECT_FLOAT_EQ(g->progressFail->GetCount(), g->failCountMax - g->failCount);
    EXPECT_FALSE(g->HasEnded());
  }
}

TEST_F(RunBonusTest, TheSpeedRunnersBonusMovesItsClockForwardWithAFloatingMessage) {
  auto* g = play<game::GameRunTime>("demo-run-time");
  ASSERT_NE(g, nullptr);
  engine::Object* bonus = awaitBonus(g);
  ASSERT_TRUE(bonus && !g->HasEnded()) << "no bonus on the road";
  const double origin = g->startSpeedTime > 0 ? g->startSpeedTime : g->startTime;
  const float before = g->getCurrSpeed();
  meet(g, bonus);
  EXPECT_NEAR(g->startSpeedTime, origin - g->bonusTimeAdd, 1e-6);
  EXPECT_GT(g->getCurrSpeed(), before);
  engine::Object* message = g->bonusMessage.get();
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->activeInHierarchy());
  const float y = message->position().y;
  seconds(0.5);
  EXPECT_GT(message->position().y, y + 100) << "the message floats up";
}

TEST_F(RunBonusTest, TheCompetitionsBonusSendsEveryRivalBack) {
  auto* g = open<game::GameRunCompetition>("demo-run-competition");
  ASSERT_NE(g, nullptr);
  g->runTime = 100;  // the race lasts while the road brings a bonus round
  startLevel(g);
  engine::Object* bonus = awaitBonus(g);
  ASSERT_TRUE(bonus && !g->HasEnded()) << "no bonus on the road";
  // The rivals half their start lead ahead (as in the race's first half), wherever the wait left them.
  for (const auto& e : g->enemies) {
    const engine::Vec3 p = e->object().position();
    e->object().setPosition({walkerX(g) + 0.5f * g->enemyFora, p.y, p.z});
  }
  meet(g, bonus);
  for (const auto& e : g->enemies) EXPECT_FLOAT_EQ(e->loseSpeed, g->bonusSpeedRate * g->loseSpeed);
  // Each falls back at that speed (once a sidestep round a stone it has begun is over).
  for (const auto& e : g->enemies)
    EXPECT_TRUE(stepUntil([&] { return e->object().position().x - walkerX(g) < 0.5f * g->enemyFora - 30; }, 1));
}

}  // namespace
}  // namespace run_test
