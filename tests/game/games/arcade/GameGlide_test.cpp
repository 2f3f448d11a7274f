// The gliding rider on its demo hills: pushed on by a child's taps on the up
// arrow it rides to the end, on rocks alone it fails, a long rock is one
// mistake, pushes work only when they may, the rider waits for the start,
// the hills reach past the screen's edge without a gap, and after pushes the
// rider stays upright, above its board and the snow.
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/arcade/GameGlide.h"
#include "tests/game/games/arcade/ArcadeFixture.h"

namespace {

using game::GameGlide;
using nlohmann::json;
using testing_support::at;

class GlideTest : public testing_support::ArcadeFixture {
 protected:
  void SetUp() override {
    ArcadeFixture::SetUp();
    replayWorld(11);
  }
  engine::Rigidbody* rider(GameGlide* g) { return g->runner.get(); }
  void tapArrow(GameGlide* g, const char* name) { tap(at(g->findWithNameDeep(name)) + engine::Vec2{-38, -40}); }
  // The oracle: a tap on "up" while the rider is on the ground, not diving and not too fast.
  void ride(GameGlide* g) {
    const engine::Vec3 v = rider(g)->velocity();
    if (g->runnerOnLand && v.y > -40 && v.length() < 650 && now() - g->lastImpulseTime > 0.3) tapArrow(g, "button-up");
  }
  bool rideToTheEnd(GameGlide* g, double limit) {
    return stepUntil(
        [&] {
          ride(g);
          return g->HasEnded();
        },
        limit);
  }
  // The demo scene with only its rocky tile, as a stand-in.
  void rocksOnly(int maxFails) {
    std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-glide.json");
    json scene = json::parse(in);
    json& game = scene["objects"][2];
    game["components"][0]["maxFailCount"] = maxFails;
    for (json& c : game["children"]) {
      // A rider of the first weight, whom the oracle's pushes do not lift over the rocks.
      if (c["name"] == "RUNNER")
        for (json& comp : c["components"])
          if (comp["type"] == "Rigidbody") comp["mass"] = 1;
      if (c["name"] == "HILLS") {
        json rocky;
        for (json& t : c["children"])
          if (t["name"] == "hill-4") rocky = t;
        rocky["name"] = "hill-0";
        c["children"] = json::array({rocky});
      }
    }
    content.write("scenes/demo-glide.json", scene.dump());
    replayWorld(11);
  }
};

TEST_F(GlideTest, PushedOnItRidesToTheEndAndWins) {
  GameGlide* g = play<GameGlide>("demo-glide");
  ASSERT_TRUE(g);
  const float startX = rider(g)->object().position().x;
  ASSERT_TRUE(rideToTheEnd(g, 120)) << "covered " << g->hills.distance() << ", mistakes " << g->failCount;
  EXPECT_NEAR(rider(g)->object().position().x, startX, 40) << "the rider keeps its place on the screen";
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN")) << "mistakes " << g->failCount;
  EXPECT_GE(g->hills.distance(), g->maxDist);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, g->currStars());
  float least = 1e9f;
  for (const auto& t : g->hills.tiles)
    if (t) least = std::min(least, t->position().x);
  EXPECT_LE(least, -512 - g->hillsWidth) << "a gap ahead of the rider";
}

TEST_F(GlideTest, RocksAloneFailAndEachRockCountsOnce) {
  rocksOnly(3);
  GameGlide* g = play<GameGlide>("demo-glide");
  ASSERT_TRUE(g);
  int shown = 0;
  ASSERT_TRUE(stepUntil(
      [&] {
        ride(g);
        if (g->failCount > shown) {
          shown = g->failCount;
          EXPECT_TRUE(g->runnerExplosion->activeSelf()) << "the bump shows at once";
        }
        return g->HasEnded();
      },
      90))
      << "mistakes " << g->failCount;
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->failCount, 3);
  // Rocks after the end count nothing.
  const int after = g->failCount;
  seconds(3);
  EXPECT_EQ(g->failCount, after);
}

TEST_F(GlideTest, PushesWorkOnlyWhenTheyMay) {
  GameGlide* g = open<GameGlide>("demo-glide");
  ASSERT_TRUE(g);
  seconds(1.5);
  const engine::Vec3 held = rider(g)->object().position();
  tapArrow(g, "button-up");
  seconds(1);
  EXPECT_EQ(g->lastImpulseTime, 0) << "a push before the start";
  EXPECT_NEAR(rider(g)->object().position().y, held.y, 0.5f) << "the rider fell before the start";
  startLevel(g);
  ASSERT_TRUE(stepUntil([&] { return g->runnerOnLand && rider(g)->velocity().length() < 400; }, 3));
  tapArrow(g, "button-up");
  const double pushed = g->lastImpulseTime;
  EXPECT_GT(pushed, 0);
  // Again at once: too soon, nothing.
  tapArrow(g, "button-up");
  EXPECT_EQ(g->lastImpulseTime, pushed);
}

TEST_F(GlideTest, AfterPushesTheRiderStaysUprightAboveTheSnow) {
  GameGlide* g = play<GameGlide>("demo-glide");
  ASSERT_TRUE(g);
  engine::Object* pufik = g->findWithNameDeep("pufik");
  engine::Object* board = g->findWithNameDeep("board");
  ASSERT_TRUE(pufik && board);
  const float startY = rider(g)->object().position().y;
  auto upright = [&](const char* when) {
    const float tilt = engine::Quat::angle(rider(g)->object().localRotation(), g->baseRunnerRotation);
    EXPECT_LE(tilt, GameGlide::kMaxTilt + 15) << when << " at " << now();
    EXPECT_GT(pufik->position().y, board->position().y + 10) << when << ": the rider is under its board at " << now();
    EXPECT_GT(rider(g)->object().position().y, startY - 250) << when << ": sunk under the snow at " << now();
  };
  // One press of "up" on the ground, then the ride without a hand.
  ASSERT_TRUE(stepUntil([&] { return g->runnerOnLand && now() - g->lastImpulseTime > 0.3; }, 3));
  tapArrow(g, "button-up");
  ASSERT_GT(g->lastImpulseTime, 0);
  for (int i = 0; i < 8 * 60 && !g->HasEnded(); ++i) {
    step();
    upright("after one press");
    if (HasFailure()) return;
  }
  // Pressed on by the oracle.
  for (int i = 0; i < 10 * 60 && !g->HasEnded(); ++i) {
    ride(g);
    step();
    upright("pushed on");
    if (HasFailure()) return;
  }
}

// A child holds "up" for 0.4 s once a second: the rider gets over every rock
// to the finish, and stays upright over the whole ride, the finish and the
// slide behind the win menu included.
TEST_F(GlideTest, PushedOnceASecondItGetsOverEveryRockAndStaysUprightToTheMenu) {
  // Whatever the draw of the hills.
  for (uint32_t seed : {1u, 2u, 3u, 11u}) {
    SCOPED_TRACE(seed);
    replayWorld(seed);
    menus.clear();
    GameGlide* g = play<GameGlide>("demo-glide");
    ASSERT_TRUE(g);
    const engine::Vec2 up = at(g->findWithNameDeep("button-up")) + engine::Vec2{-38, -40};
    float worst = 0;
    double worstAt = 0;
    auto watch = [&] {
      const float tilt = engine::Quat::angle(rider(g)->object().localRotation(), g->baseRunnerRotation);
      if (tilt > worst) worst = tilt, worstAt = now();
    };
    const double start = now();
    while (!g->HasEnded() && now() < start + 120) {
      input().fingerDown(0, {up.x + 512, up.y + 384});
      for (int f = 0; f < 0.4 / kDt; ++f) step(), watch();
      input().fingerUp(0);
      for (int f = 0; f < 0.6 / kDt; ++f) step(), watch();
    }
    ASSERT_TRUE(g->HasEnded()) << "stuck at " << g->hills.distance() << " of " << g->maxDist;
    const double ended = now();
    for (int f = 0; f < 3 / kDt; ++f) step(), watch();
    EXPECT_TRUE(menuOpened("MENU-WIN")) << "mistakes " << g->failCount;
    EXPECT_LE(worst, GameGlide::kMaxTilt + 15) << "tilted at " << worstAt << " s, the ride ended at " << ended;
  }
}

TEST_F(GlideTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    replayWorld(5);
    GameGlide* g = play<GameGlide>("demo-glide");
    ASSERT_TRUE(g);
    traceObjects({"RUNNER"});
    rideToTheEnd(g, 4);
    if (run == 0) first = trace("RUNNER");
    else EXPECT_EQ(trace("RUNNER"), first);
  }
  EXPECT_GT(first.size(), 100u);
}

}  // namespace
