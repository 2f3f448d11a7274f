// Platform flight on its demo scene: the frog hops leaf to leaf by pulls to
// the last one and wins, and a pull during the final scroll launches nothing;
// three hops into the water fail; a pond without leaves stays still.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/games/tap_throw/GameFly.h"
#include "tests/game/games/tap_throw/SlingOracle.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameFly;

class FlyTest : public testing_support::PlayFixture {
 protected:
  static constexpr engine::Vec2 kGrip{150, 150};

  void pull(engine::Vec2 d) {
    press(kGrip);
    moveTo(kGrip + d * 0.5f);
    moveTo(kGrip + d);
    release();
  }
  // Ready on its leaf with the scroll done.
  bool settle(GameFly* g) {
    const bool ready = stepUntil([&] { return g->flyerReady || g->HasEnded(); }, 5);
    seconds(1.1);
    return ready;
  }
  // The oracle's hop: through a point a little inside the top of leaf n (from 1).
  bool hopTo(GameFly* g, int n) {
    engine::Object* leaf = g->platforms()[n - 1].get();
    const engine::Vec3 aim = leaf->position() + engine::Vec3{0, 30, 0};
    const auto d = testing_support::pullThrough(g->getFlyerCore(), aim, g->catapultRadius, g->catapultMaxSpeed, g->g);
    if (!d) return false;
    pull(*d);
    return stepUntil([&] { return g->currentTarget() == leaf || g->failCount > 0; }, 5) && g->failCount == 0;
  }
};

TEST_F(FlyTest, HoppingLeafToLeafToTheLastWins) {
  GameFly* g = play<GameFly>("demo-fly");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->platforms().size(), 5u);
  const engine::Vec3 spot = g->flyer()->position();
  for (int n = 2; n <= 4; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(hopTo(g, n));
    EXPECT_EQ(g->targetCount, n);
    ASSERT_TRUE(settle(g));
    EXPECT_NEAR(g->flyer()->position().x, spot.x, 2) << "the scroll brings the frog back to its spot";
  }
  ASSERT_TRUE(hopTo(g, 5));
  // A pull during the final scroll launches nothing: the scroll ends in the win.
  ASSERT_TRUE(stepUntil([&] { return g->lastReached; }, 2));
  pull({-150, -100});
  EXPECT_EQ(g->flyer()->parent(), g->platforms()[4].get());
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_NEAR(g->flyer()->position().x, spot.x, 2);
}

TEST_F(FlyTest, ThreeHopsIntoTheWaterFail) {
  GameFly* g = play<GameFly>("demo-fly");
  ASSERT_TRUE(g);
  engine::Object* firstLeaf = g->currentTarget();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    pull({100, 100});
    ASSERT_TRUE(stepUntil([&] { return g->failCount == i; }, 5));
    EXPECT_FALSE(g->flyer()->activeSelf()) << "a splash in its place";
    if (i < 3) {
      ASSERT_TRUE(stepUntil([&] { return g->flyerReady; }, 3));
      EXPECT_EQ(g->flyer()->parent(), firstLeaf) << "back on the leaf it hopped from";
    }
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->currStars(), 0);
}

TEST_F(FlyTest, APondWithoutLeavesSaysSoOnceAndNothingFlies) {
  engine::log::Capture log;
  content.write("scenes/demo-fly-empty.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
     "components": [{"type": "Camera", "orthographicSize": 384}]},
    {"name": "game", "components": [{"type": "GameFly", "locationNames": ["pond"]}],
     "children": [{"name": "pond", "children": [{"name": "FLYER", "position": [0, 0, 0]}]}]}]})");
  GameFly* g = play<GameFly>("demo-fly-empty");
  ASSERT_TRUE(g);
  EXPECT_EQ(log.count("no platforms tagged"), 1);
  pull({100, 60});
  seconds(1);
  EXPECT_FALSE(g->flyerReady);
  EXPECT_EQ(g->flyer()->position(), engine::Vec3{});
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
