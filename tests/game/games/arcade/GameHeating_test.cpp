// The heaters on their demo scene: kept in their working zone by tapping the
// switches they win by the level time, left cold they fail on the level
// timer, the gauges' rates and zone edges, the pulses that ask for a tap, and
// a gold time too short for any heating.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectButtonSprite.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/games/arcade/GameHeating.h"
#include "game/games/arcade/GameHeatingDevice.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameHeating;
using game::GameHeatingDevice;
using nlohmann::json;

class HeatingTest : public testing_support::PlayFixture {
 protected:
  // A point on the switch near its lower left corner.
  static engine::Vec2 onSwitch(game::ObjectButtonSprite& s) {
    const engine::Vec3 p = s.object().position();
    auto* box = s.object().getComponent<engine::BoxCollider>();
    return {p.x - box->size.x * 0.35f, p.y - box->size.y * 0.35f};
  }
  // The oracle: switches a heater on when its gauge falls near the zone's
  // start and off when it climbs near the zone's end.
  void keepWarm(GameHeating* g) {
    for (size_t i = 0; i < g->devices.size(); ++i) {
      GameHeatingDevice& d = *g->devices[i];
      if ((!d.IsOn() && d.Angle() < g->heatZone + 50) || (d.IsOn() && d.Angle() > g->overheatZone - 50)) {
        tap(onSwitch(*g->switchers[i]));
        return;
      }
    }
    step();
  }
  static json demoScene() {
    std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-heating.json");
    return json::parse(in);
  }
};

TEST_F(HeatingTest, GaugesKeptInTheirZoneWarmTheHouseAndWin) {
  GameHeating* g = play<GameHeating>("demo-heating");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->inert);
  ASSERT_EQ(g->devices.size(), 3u);
  EXPECT_FLOAT_EQ(g->heatTime, 40);  // gold 50 less 10
  // A full sweep takes long enough for a child's tap every second or two.
  for (const auto& d : g->devices) EXPECT_GE(d->heatTime, 7) << d->object().name();
  float lastHeat = 0;
  ASSERT_TRUE(stepUntil(
      [&] {
        keepWarm(g);
        EXPECT_GE(g->heat, lastHeat) << "the heat never falls";
        lastHeat = g->heat;
        return g->HasEnded();
      },
      130));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_GE(g->heat, GameHeating::heatMax);
  EXPECT_GE(lastMenu("MENU-WIN")->stars, 2);
  // The heat stands after the win while the gauges go on moving.
  const float heat = g->heat;
  seconds(2);
  EXPECT_FLOAT_EQ(g->heat, heat);
}

TEST_F(HeatingTest, HousesLeftColdFailOnTheLevelTimer) {
  GameHeating* g = play<GameHeating>("demo-heating");
  ASSERT_TRUE(g);
  // Every switch pulses at the start: off and cold.
  step(2);
  for (const auto& s : g->switchers) {
    auto* pulse = s->object().getComponent<game::ObjectScale>();
    ASSERT_TRUE(pulse) << s->object().name();
    EXPECT_TRUE(pulse->onScale);
  }
  wait(125);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_FLOAT_EQ(g->heat, 0);
}

TEST_F(HeatingTest, GaugesRiseWhenOnAndFallSlowerFromOverheat) {
  GameHeating* g = play<GameHeating>("demo-heating");
  ASSERT_TRUE(g);
  GameHeatingDevice& d = *g->devices[0];
  struct Case {
    float angle;
    bool heating, overheat, cold;
  } edges[] = {{89.9f, false, false, true}, {90, true, false, false}, {270, true, true, false}, {270.1f, false, true, false}};
  for (const Case& c : edges) {
    d.SetGaugeAngle(c.angle);
    EXPECT_EQ(d.IsHeating(), c.heating) << c.angle;
    EXPECT_EQ(d.IsOverheat(), c.overheat) << c.angle;
    EXPECT_EQ(d.IsCold(), c.cold) << c.angle;
  }
  // Off in the overheat zone: 350/30 degrees a second, below it 350/10.
  d.SetOn(false);
  d.SetGaugeAngle(340);
  seconds(1);
  EXPECT_NEAR(d.Angle(), 340 - 350.0f / 30, 0.5f);
  d.SetGaugeAngle(200);
  seconds(1);
  EXPECT_NEAR(d.Angle(), 200 - 350.0f / 10, 0.5f);
  // On: its own full sweep.
  d.SetOn(true);
  d.SetGaugeAngle(100);
  seconds(0.5);
  EXPECT_NEAR(d.Angle(), 100 + 0.5f * 350 / d.heatTime, 0.5f);
  // An overheated heater that is on pulses, with its switch.
  d.SetGaugeAngle(300);
  step(2);
  auto* heaterPulse = g->heaters[0]->getComponent<game::ObjectScale>();
  ASSERT_TRUE(heaterPulse);
  EXPECT_TRUE(heaterPulse->onScale);
}

TEST_F(HeatingTest, ATooShortGoldTimeStillHeatsForward) {
  json scene = demoScene();
  for (json& c : scene["objects"][1]["components"])
    if (c["type"] == "DemoLevel") c["timeGold"] = 8;
  content.write("scenes/demo-heating.json", scene.dump());
  GameHeating* g = play<GameHeating>("demo-heating");
  ASSERT_TRUE(g);
  EXPECT_FLOAT_EQ(g->heatTime, GameHeating::kMinHeatTime);
  GameHeatingDevice& d = *g->devices[1];
  EXPECT_GT(d.heatTime, 0);
  tap(onSwitch(*g->switchers[1]));
  const float before = d.Angle();
  seconds(0.5);
  EXPECT_GT(d.Angle(), before) << "a switched-on gauge runs backwards";
}

}  // namespace
