// The balance on its demo scene, with its own times shortened to 3, 4 and
// 5 s: held level by a countering tilt, tipped over at chosen times, pushed
// by the pointer, and still before the start and after the end; on the
// scene's own times, tipped by the pushes alone before the first star.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Object.h"
#include "game/games/tap_throw/GameBallance.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameBallance;

class BallanceTest : public testing_support::PlayFixture {
 protected:
  // The demo scene with other settings of the game (e.g. its times).
  void standIn(const std::string& settings) {
    std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-ballance.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string scene = ss.str();
    const std::string key = R"("timeCooper": 30, "timeSilver": 45, "timeGold": 60)";
    const size_t at = scene.find(key);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, key.size(), settings);
    content.write("scenes/demo-ballance.json", scene);
  }
  void SetUp() override {
    PlayFixture::SetUp();
    standIn(R"("timeCooper": 3, "timeSilver": 4, "timeGold": 5)");
  }

  // The oracle: tilts against the push and the angle, so the board comes back level.
  void holdLevel(GameBallance* g) {
    const float push = g->force * (g->currAngle / g->maxShakeAngle + 0.5f);
    const float wanted = -push - 2 * g->currAngle;  // degrees per second
    tilt({std::clamp(wanted / (g->forceMax * 1.5f), -1.0f, 1.0f), 0, 0});
  }
  bool holdUntil(GameBallance* g, double seconds) {
    return stepUntil(
        [&] {
          holdLevel(g);
          return g->HasEnded() || g->elapsed() >= seconds;
        },
        seconds + 2);
  }
  engine::Object* bear(GameBallance* g) { return g->findWithNameDeep("bear"); }
};

TEST_F(BallanceTest, HeldLevelToTheLastTimeWinsThreeStars) {
  GameBallance* g = play<GameBallance>("demo-ballance");
  ASSERT_TRUE(g);
  float widest = 0;
  ASSERT_TRUE(stepUntil(
      [&] {
        holdLevel(g);
        widest = std::max(widest, std::fabs(g->currAngle));
        return g->HasEnded();
      },
      8));
  EXPECT_LT(widest, 10) << "the oracle lost the board";
  EXPECT_GE(g->elapsed(), 5);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(display(g)->dots, (std::vector<float>{5, 4, 3, 0}));
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(BallanceTest, OnTheScenesOwnTimesAnUnheldBoardTipsBeforeTheFirstStarAndAHeldOneWinsThree) {
  standIn(R"("timeCooper": 30, "timeSilver": 45, "timeGold": 60)");
  // Left alone, the pushes tip the board well before the first star, whatever they draw.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    newWorld(seed);
    game::Game::SetCurrLevel(nullptr);
    GameBallance* g = play<GameBallance>("demo-ballance");
    ASSERT_TRUE(g);
    ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, g->timeCooper));
    EXPECT_LT(g->elapsed(), g->timeCooper - 5);
    seconds(1.2);
    EXPECT_TRUE(menuOpened("MENU-FAIL"));
  }
  newWorld();
  game::Game::SetCurrLevel(nullptr);
  GameBallance* g = play<GameBallance>("demo-ballance");
  ASSERT_TRUE(g);
  ASSERT_TRUE(holdUntil(g, g->timeGold + 1));
  ASSERT_TRUE(g->HasEnded());
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(BallanceTest, TippingOverGivesTheStarsHeldSoFar) {
  struct Case {
    double tipAt;
    int stars;  // -1: a fail
  };
  for (const Case c : {Case{0, -1}, Case{1.5, -1}, Case{3.1, 1}, Case{4.05, 2}}) {
    SCOPED_TRACE(c.tipAt);
    newWorld();
    game::Game::SetCurrLevel(nullptr);
    GameBallance* g = play<GameBallance>("demo-ballance");
    ASSERT_TRUE(g);
    if (c.tipAt > 0) {
      ASSERT_TRUE(holdUntil(g, c.tipAt));
    }
    ASSERT_FALSE(g->HasEnded());
    // A strong tilt with the pointer at the right edge: 60 degrees a second and more.
    tilt({1, 0, 0});
    input().mouseMove({1024, 384});
    ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
    EXPECT_GT(std::fabs(g->currAngle), 45);
    EXPECT_LT(g->elapsed(), c.tipAt + 0.9) << "tipped over late";
    tiltOff();
    seconds(1.2);
    if (c.stars < 0) {
      EXPECT_TRUE(menuOpened("MENU-FAIL"));
      EXPECT_FALSE(menuOpened("MENU-WIN"));
    } else {
      ASSERT_TRUE(menuOpened("MENU-WIN"));
      EXPECT_EQ(lastMenu("MENU-WIN")->stars, c.stars);
    }
  }
}

TEST_F(BallanceTest, AfterTheEndTheBoardSwingsBackAndTiltCountsNothing) {
  GameBallance* g = play<GameBallance>("demo-ballance");
  ASSERT_TRUE(g);
  tilt({1, 0, 0});
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  const float tipped = g->currAngle;
  seconds(1);
  EXPECT_LT(g->currAngle, tipped * 0.45f) << "about a third left after a second";
  EXPECT_GT(g->currAngle, tipped * 0.25f);
  seconds(5);
  EXPECT_LE(std::fabs(g->currAngle), 1.0f);
  EXPECT_GT(std::fabs(g->currAngle), 0.5f) << "stops within a degree of level";
  // The mover follows the angle.
  EXPECT_NEAR(bear(g)->localPosition().x, g->maxMoveWidth * g->currAngle / g->maxShakeAngle, 0.01);
  EXPECT_EQ(eventCount("StartFailed"), 2) << "one fail, one pair of events";
  EXPECT_EQ(eventCount("LevelComplete"), 0);
}

TEST_F(BallanceTest, NoPushNoTiltAndAnUntouchedOrCentredPointerLeaveTheAngleStill) {
  standIn(R"("timeCooper": 3, "timeSilver": 4, "timeGold": 5, "delayTimeMin": 100, "delayTimeMax": 100)");
  struct Case {
    const char* what;
    bool move;
    float x;       // pointer in pixels
    float change;  // expected angle after one second, degrees
  };
  for (const Case c : {Case{"never used", false, 0, 0}, Case{"at the centre", true, 512, 0},
                       Case{"at the right edge", true, 1024, 30}}) {
    SCOPED_TRACE(c.what);
    newWorld();
    game::Game::SetCurrLevel(nullptr);
    GameBallance* g = play<GameBallance>("demo-ballance");
    ASSERT_TRUE(g);
    if (c.move) input().mouseMove({c.x, 384});
    seconds(1);
    EXPECT_NEAR(g->currAngle, c.change, 1.0f);
    EXPECT_EQ(g->force, 0);
  }
}

TEST_F(BallanceTest, NothingMovesBeforeTheStart) {
  GameBallance* g = open<GameBallance>("demo-ballance");
  ASSERT_TRUE(g);
  const engine::Vec3 home = bear(g)->localPosition();
  tilt({1, 0, 0});
  input().mouseMove({1000, 384});
  seconds(4);
  EXPECT_FALSE(g->started);
  EXPECT_EQ(g->currAngle, 0);
  EXPECT_EQ(bear(g)->localPosition(), home);
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(BallanceTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    newWorld(5);
    game::Game::SetCurrLevel(nullptr);
    GameBallance* g = play<GameBallance>("demo-ballance");
    ASSERT_TRUE(g);
    traceObjects({"bear"});
    holdUntil(g, 4);
    if (run == 0) first = trace("bear");
    else EXPECT_EQ(trace("bear"), first);
  }
  EXPECT_GT(first.size(), 100u);
}

}  // namespace
