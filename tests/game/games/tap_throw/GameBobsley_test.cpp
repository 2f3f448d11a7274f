// The sledge ride on its demo scene: ridden to the end by an oracle on the
// arrow keys, failed on rocks, steered by its buttons, the endless hills
// without gaps, and a scene without tiles that leaves the game still.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/games/tap_throw/GameBobsley.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameBobsley;
using nlohmann::json;

class BobsleyTest : public testing_support::PlayFixture {
 protected:
  void SetUp() override {
    engine::Random::global().seed(11);  // the tile bag draws from the shared source
    PlayFixture::SetUp();
  }
  static json demoScene() {
    std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-bobsley.json");
    return json::parse(in);
  }
  static json& gameOf(json& scene) { return scene["objects"][2]; }
  static json& settingsOf(json& scene) { return gameOf(scene)["components"][0]; }
  static json& tilesOf(json& scene) {
    for (json& c : gameOf(scene)["children"])
      if (c["name"] == "HILLS") return c["children"];
    throw std::runtime_error("no HILLS");
  }
  void standIn(const json& scene) { content.write("scenes/demo-bobsley.json", scene.dump()); }

  engine::Rigidbody* rider(GameBobsley* g) { return g->runner.get(); }
  // The oracle: pushes on the ground while not falling, and takes the push
  // back (the ride key) before a dive gets steep.
  void drive(GameBobsley* g) {
    const engine::Vec3 v = rider(g)->velocity();
    if (g->isPushing && v.y < -120) input().pressKey(engine::Key::Up);
    else if (g->runnerOnLand && v.y > -40 && v.length() < 650 && now() - g->lastImpulseTime > 0.3)
      input().pressKey(engine::Key::Down);
  }
};

TEST_F(BobsleyTest, RiddenToTheEndWins) {
  GameBobsley* g = play<GameBobsley>("demo-bobsley");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  const float startX = g->runner->object().position().x;
  ASSERT_TRUE(stepUntil(
      [&] {
        drive(g);
        // The rider keeps its place on the screen.
        EXPECT_NEAR(g->runner->object().position().x, startX, 40);
        return g->HasEnded();
      },
      120))
      << "covered " << g->distance();
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN")) << "injuries " << g->failCount;
  EXPECT_GE(g->distance(), g->maxDist);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, g->currStars());
  EXPECT_EQ(eventCount("LevelComplete"), 2);
  // Tiles reach two widths beyond the left edge: no gap ever showed.
  float least = 1e9f;
  for (const auto& t : g->hills.tiles)
    if (t) least = std::min(least, t->position().x);
  EXPECT_LE(least, -512 - g->hillsWidth);
}

TEST_F(BobsleyTest, RocksInjureOnceEachAndEnoughFail) {
  json scene = demoScene();
  settingsOf(scene)["maxFailCount"] = 2;
  // Only the rocky hill.
  json& tiles = tilesOf(scene);
  json rocky;
  for (json& t : tiles)
    if (t["name"] == "hill-4") rocky = t;
  ASSERT_FALSE(rocky.is_null());
  rocky["name"] = "hill-0";
  tiles = json::array({rocky});
  standIn(scene);
  newWorld();

  GameBobsley* g = play<GameBobsley>("demo-bobsley");
  ASSERT_TRUE(g);
  float shown = 0, before = 0;
  std::map<uint64_t, int> injuriesBy;  // rock id: injuries it gave
  ASSERT_TRUE(stepUntil(
      [&] {
        drive(g);
        // A rock's injury is a whole one in a single frame (a fall adds only a little a frame).
        if (g->failCount - before > 0.9f) ++injuriesBy[g->lastColliderId];
        before = g->failCount;
        // Every injury change is shown at once: marker and circle.
        if (g->failCount > shown + 0.5f) {
          shown = g->failCount;
          EXPECT_TRUE(g->runnerExplosion->activeSelf());
        }
        return g->HasEnded();
      },
      60))
      << "injuries " << g->failCount;
  EXPECT_FALSE(injuriesBy.empty());
  for (const auto& [rock, n] : injuriesBy) EXPECT_EQ(n, 1) << "rock " << rock << " injured more than once";
  seconds(1.2);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_GE(std::nearbyint(g->failCount), 2);
  EXPECT_EQ(eventCount("StartFailed"), 2);
}

TEST_F(BobsleyTest, ButtonsKickOnlyWhenTheyMayAndNotBeforeTheStart) {
  GameBobsley* g = open<GameBobsley>("demo-bobsley");
  ASSERT_TRUE(g);
  engine::Object* push = g->buttonPush.get();
  ASSERT_TRUE(push);
  seconds(1);
  tap(testing_support::at(push));
  EXPECT_FALSE(g->isPushing) << "a tap before the start pushed";
  EXPECT_EQ(g->lastImpulseTime, 0) << "a kick before the start";

  startLevel(g);
  seconds(1);
  tap(testing_support::at(push));
  EXPECT_TRUE(g->isPushing);
  const double pushed = g->lastImpulseTime;
  EXPECT_GT(pushed, 0);
  // The ride button ends pushing; with the rider moving forwards it kicks.
  tap(testing_support::at(g->buttonRide.get()));
  EXPECT_FALSE(g->isPushing);
}

TEST_F(BobsleyTest, WithoutHillTilesTheGameLogsAndStaysStill) {
  json scene = demoScene();
  tilesOf(scene) = json::array();
  standIn(scene);
  newWorld();
  GameBobsley* g = play<GameBobsley>("demo-bobsley");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->isInert());
  input().pressKey(engine::Key::Down);
  seconds(2);
  EXPECT_FALSE(g->HasEnded());
  EXPECT_TRUE(g->hills.tiles.empty());
}

TEST_F(BobsleyTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    engine::Random::global().seed(11);
    newWorld(2);
    game::Game::SetCurrLevel(nullptr);
    GameBobsley* g = play<GameBobsley>("demo-bobsley");
    ASSERT_TRUE(g);
    traceObjects({"HILLS-CONTAINER"});
    stepUntil([&] {
      drive(g);
      return g->HasEnded();
    }, 6);
    if (run == 0) first = trace("HILLS-CONTAINER");
    else EXPECT_EQ(trace("HILLS-CONTAINER"), first);
  }
  EXPECT_GT(first.size(), 100u);
}

}  // namespace
