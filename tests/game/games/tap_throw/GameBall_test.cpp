// The bouncing ball on its demo scene: kept up by the paddle to a win, lost
// by moving the paddle away, restarted after each loss, and a fast ball that
// stays inside the thin walls.
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectRigidBody.h"
#include "game/games/tap_throw/GameBall.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameBall;
using testing_support::at;

class BallTest : public testing_support::PlayFixture {
 protected:
  static constexpr float kPaddleY = -290;

  engine::Object* ballOf(GameBall* g) { return g->findWithNameDeep("ball"); }
  engine::Object* paddleOf(GameBall* g) { return g->findWithNameDeep("paddle"); }

  // The oracle: the finger holds the paddle and keeps it under the ball.
  bool keepUp(GameBall* g, double limit) {
    press(at(paddleOf(g)));
    const bool ended = stepUntil(
        [&] {
          const float x = std::clamp(ballOf(g)->position().x, -400.0f, 400.0f);
          input().fingerMove(0, {x + 512, kPaddleY + 384});
          return g->HasEnded();
        },
        limit);
    release();
    return ended;
  }
  // Moves the paddle out of the ball's way and waits for the ball to fall out.
  void dodge(GameBall* g) {
    press(at(paddleOf(g)));
    for (int i = 1; i <= 8; ++i) moveTo({50.0f * i, kPaddleY});
    release();
  }
};

TEST_F(BallTest, BallKeptUpWinsWithThreeStarsAfterTheCountedHits) {
  GameBall* g = play<GameBall>("demo-ball");
  ASSERT_TRUE(g);
  ASSERT_TRUE(keepUp(g, 120)) << "hits " << g->count;
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN")) << "hits " << g->count << ", lost " << g->failCount;
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_GE(g->count, g->countMax);
  EXPECT_EQ(g->failCount, 0);
  // The ball is parked asleep above the screen and no later report counts.
  EXPECT_FLOAT_EQ(ballOf(g)->position().y, GameBall::kParked.y);
  const int hits = g->count;
  seconds(2);
  EXPECT_EQ(g->count, hits);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(eventCount("LevelComplete"), 2) << "one pair (id and index)";
  EXPECT_EQ(eventCount("StartFailed"), 0);
}

TEST_F(BallTest, LostBallRestartsAfterASecondAndTheThirdLossFails) {
  GameBall* g = play<GameBall>("demo-ball");
  ASSERT_TRUE(g);
  const engine::Vec3 start = ballOf(g)->position();
  for (int lost = 1; lost <= 3; ++lost) {
    SCOPED_TRACE(lost);
    dodge(g);
    ASSERT_TRUE(stepUntil([&] { return g->failCount == lost; }, 10));
    if (lost < 3) {
      // Back at its start, asleep, for one second.
      step();
      EXPECT_NEAR(ballOf(g)->position().y, start.y, 1);
      EXPECT_NEAR(ballOf(g)->position().x, start.x, 1);
      seconds(0.8);
      EXPECT_NEAR(ballOf(g)->position().y, start.y, 1) << "released before its second";
      EXPECT_EQ(display(g)->circleValue, 3 - lost);
      seconds(0.5);
      EXPECT_LT(ballOf(g)->position().y, start.y - 1) << "never released";
    }
  }
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->currStars(), 0);
  EXPECT_EQ(g->failCount, 3);
}

TEST_F(BallTest, StarsFollowTheBallsLost) {
  GameBall* g = open<GameBall>("demo-ball");
  ASSERT_TRUE(g);
  const int expected[] = {3, 2, 1, 0, 0};
  for (int lost = 0; lost < 5; ++lost) {
    g->failCount = lost;
    EXPECT_EQ(g->currStars(), expected[lost]) << lost << " lost";
  }
}

TEST_F(BallTest, BouncesBeforeTheStartCountNothing) {
  GameBall* g = open<GameBall>("demo-ball");
  ASSERT_TRUE(g);
  seconds(3);  // the intro stands; the ball sleeps and nothing counts
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_NEAR(ballOf(g)->position().y, 120, 1);
}

TEST_F(BallTest, FastBallStaysInsideTheThinWalls) {
  GameBall* g = play<GameBall>("demo-ball");
  ASSERT_TRUE(g);
  auto* body = ballOf(g)->getComponent<engine::Rigidbody>();
  ASSERT_TRUE(body && body->continuousCollision);
  // Far more than a wall's thickness every step.
  body->setVelocity({9000, 0, 0});
  for (int i = 0; i < 20; ++i) {
    step();
    EXPECT_LT(ballOf(g)->position().x, 500) << "through the right wall at frame " << i;
    EXPECT_GT(ballOf(g)->position().x, -500) << "through the left wall at frame " << i;
  }
}

TEST_F(BallTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    newWorld(7);
    game::Game::SetCurrLevel(nullptr);
    GameBall* g = play<GameBall>("demo-ball");
    ASSERT_TRUE(g);
    traceObjects({"ball"});
    keepUp(g, 8);
    if (run == 0) first = trace("ball");
    else EXPECT_EQ(trace("ball"), first);
  }
  EXPECT_GT(first.size(), 100u);
}

}  // namespace
