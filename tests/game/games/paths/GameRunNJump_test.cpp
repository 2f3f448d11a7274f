// Run and jump on its demo scene: won by jumping over stones and ducking under
// birds as they come, failed by idling; each counted contact comes from an
// obstacle moved by its own clip while the runner's body is awake.
#include "game/games/paths/GameRunNJump.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/paths/GameRunNJump_Runner.h"
#include "tests/game/games/paths/RunJumpFixture.h"

namespace {

using game::GameRunNJump;
using RunState = GameRunNJump::RunState;

class RunNJumpTest : public testing_support::RunJumpFixture {
 protected:
  engine::Object* runnerOf(GameRunNJump* g) { return g->findWithNameDeep("RUNNER"); }
  engine::Rigidbody* bodyOf(GameRunNJump* g) { return runnerOf(g)->getComponent<engine::Rigidbody>(); }
  // The world x span of an object's box collider.
  static std::pair<float, float> spanX(engine::Object* o) {
    auto* box = o->getComponent<engine::BoxCollider>();
    const float c = o->transformPoint(box->center).x;
    const float h = box->size.x * o->lossyScale().x / 2;
    return {c - h, c + h};
  }
  // The oracle: when an obstacle is about to reach the runner, a stone is
  // jumped over and a bird ducked under, by a tap on the button.
  void dodge(GameRunNJump* g) {
    engine::Object* o = g->obstacle.get();
    if (!o || g->runState != RunState::RUN) return;
    const float gap = spanX(o).first - spanX(runnerOf(g)).second;
    if (gap < 0 || gap > 110) return;
    tapButton(g, o->name() == "bird" ? "button-down" : "button-jump");
  }
};

TEST_F(RunNJumpTest, JumpingStonesAndDuckingBirdsLastsTheRunAndWins) {
  GameRunNJump* g = play<GameRunNJump>("demo-run-n-jump");
  ASSERT_TRUE(g && g->Playable());
  int jumps = 0, ducks = 0;
  RunState last = RunState::RUN;
  ASSERT_TRUE(stepUntil(
      [&] {
        dodge(g);
        if (g->runState != last) {
          jumps += g->runState == RunState::JUMP;
          ducks += g->runState == RunState::DOWN;
          last = g->runState;
        }
        return g->HasEnded();
      },
      g->runTime + 2));
  EXPECT_GE(jumps + ducks, 3) << "obstacles came and were cleared";
  EXPECT_GT(jumps, 0);
  EXPECT_GT(ducks, 0);
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_FALSE(g->obstacle.get() && g->obstacle->activeInHierarchy()) << "the passing obstacle is put away";
}

TEST_F(RunNJumpTest, IdlingRunnerIsHitByClipMovedObstaclesWhileAwakeAndFails) {
  GameRunNJump* g = play<GameRunNJump>("demo-run-n-jump");
  ASSERT_TRUE(g && g->Playable());
  int counted = 0;
  bool awake = true;  // the runner's body in the frame before
  ASSERT_TRUE(stepUntil(
      [&] {
        if (g->failCount > counted) {
          EXPECT_EQ(g->failCount, counted + 1) << "one contact, one fail";
          EXPECT_TRUE(awake) << "contact " << g->failCount << " came to a sleeping runner";
          EXPECT_TRUE(bodyOf(g)->isSleeping()) << "the runner sleeps after a contact";
          counted = g->failCount;
        }
        awake = !bodyOf(g)->isSleeping();
        return g->HasEnded();
      },
      g->runTime));
  EXPECT_EQ(g->failCount, 3);
  EXPECT_LT(now() - g->startTime, g->runTime) << "failed before the run time";
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(display(g)->circleValue, 0);
  // Obstacles still passing count nothing more.
  seconds(3);
  EXPECT_EQ(g->failCount, 3);
}

TEST_F(RunNJumpTest, ABonusThatReachesTheRunnerGivesALifeBack) {
  GameRunNJump* g = play<GameRunNJump>("demo-run-n-jump");
  ASSERT_TRUE(g && g->Playable());
  g->failCount = 1;  // as after one obstacle
  g->nextObstacleTime = now() + 100;
  g->nextBonusTime = now();
  // The star passes high: the runner jumps for it as it comes.
  ASSERT_TRUE(stepUntil(
      [&] {
        engine::Object* star = g->bonus.get();
        if (star && g->runState == RunState::RUN) {
          const float gap = spanX(star).first - spanX(runnerOf(g)).second;
          if (gap >= 0 && gap < 110) tapButton(g, "button-jump");
        }
        return g->failCount == 0;
      },
      8))
      << "the bonus never reached the runner";
  EXPECT_FALSE(g->HasEnded());
  step();
  EXPECT_EQ(display(g)->circleValue, g->maxFailCount);
}

TEST_F(RunNJumpTest, ButtonsBeforeTheStartDoNotJump) {
  GameRunNJump* g = open<GameRunNJump>("demo-run-n-jump");
  ASSERT_TRUE(g);
  seconds(1.5);
  tapButton(g, "button-jump");
  step(2);
  EXPECT_EQ(g->runState, RunState::RUN);
  startLevel(g);
  tapButton(g, "button-jump");
  step(2);
  EXPECT_EQ(g->runState, RunState::JUMP);
  // A second request during the jump is ignored; the clip's end brings the run back.
  tapButton(g, "button-down");
  step(2);
  EXPECT_EQ(g->runState, RunState::JUMP);
  ASSERT_TRUE(stepUntil([&] { return g->runState == RunState::RUN; }, 2));
}

TEST_F(RunNJumpTest, MissingRunnerLeavesTheRunStill) {
  content.write("scenes/run-no-runner.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
  "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "run-jump-game", "components": [
   {"type": "GameRunNJump", "runTime": 2, "maxObstacleDelay": 0.5},
   {"type": "DemoLevel", "id": "run-no-runner", "timeGold": 0, "timeSilver": 0, "timeCooper": 0}],
  "children": [
   {"name": "stone", "tag": "OBSTACLE", "components": [{"type": "ClipAnimation", "clip": "njump-pass-low"},
     {"type": "BoxCollider", "size": [90, 60, 60]}]}]}
]})");
  GameRunNJump* g = play<GameRunNJump>("run-no-runner");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->Playable());
  EXPECT_EQ(tw->logs().count("no runner \"RUNNER\""), 1);
  seconds(3);
  EXPECT_FALSE(g->obstacle.get()) << "no obstacle starts";
  EXPECT_FALSE(g->HasEnded()) << "no win after the run time";
}

}  // namespace
