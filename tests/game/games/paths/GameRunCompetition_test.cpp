// The running competition on its demo race of 10 s: won with three stars by
// running into the rival in the last seconds, on any draw of the road; a
// rival pushed when the walker runs into it, not when it comes up from
// behind; failed by forced obstacle hits;
// the same road as a catch; and a race whose time and ways the game cannot use.
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/paths/GameRunCompetition.h"
#include "game/games/paths/GameRunCompetition_Enemy.h"
#include "tests/game/games/paths/RunFixture.h"

namespace run_test {
namespace {

using game::GameRunCompetition;

class CompetitionTest : public RunFixture {
 protected:
  // One frame of gliding toward height y.
  void glideTo(GameRunCompetition* g, float y) {
    engine::Rigidbody* body = g->walkerRigid.get();
    const float dy = y - g->walkerObject()->position().y;
    const float vy = body ? body->velocity().y : 0;
    if (dy > 15 && vy < 80) holdKey(engine::Key::Up, kDt);
    else if (dy < -15 && vy > -80) holdKey(engine::Key::Down, kDt);
    else step();
  }
  // Whether a stone lies on height y within `ahead` of the walker.
  bool stoneOn(GameRunCompetition* g, float y, float ahead) {
    for (auto& h : g->obstacles)
      if (engine::Object* o = h.get()) {
        const float dx = o->position().x - walkerX(g);
        if (dx > -g->itemRadius && dx < ahead && std::fabs(o->position().y - y) < 1.2f * g->itemRadius) return true;
      }
    return false;
  }
  // The height to be at for the stones of the next stretch: the walker's own
  // while neither a stone nor the rival, when given (whom a bump too early
  // sends back only to come again), lies on it, else the nearest way clear of
  // both, else the nearest without a stone.
  float clearOf(GameRunCompetition* g, engine::Object* rival, float ahead = 900) {
    const float wy = g->walkerObject()->position().y;
    const float rx = rival ? rival->position().x - walkerX(g) : 0, ry = rival ? rival->position().y : 0;
    auto rivalOn = [&](float y) {
      return rival && rx > -2 * g->itemRadius && rx < ahead && std::fabs(ry - y) < 2.5f * g->itemRadius;
    };
    if (!stoneOn(g, wy, ahead) && !rivalOn(wy)) return wy;
    float best = wy, bestCost = 1e9f;
    for (const engine::Vec3& way : g->ways) {
      if (stoneOn(g, way.y, ahead)) continue;
      const float cost = std::fabs(way.y - wy) + (rivalOn(way.y) ? 1000 : 0);
      if (cost < bestCost) best = way.y, bestCost = cost;
    }
    return best;
  }
  // Toward the rival, round the stones just ahead, while a bump would push it
  // back (it is not coming up from behind); else toward the next star.
  float towardRival(GameRunCompetition* g, game::GameRunCompetition_Enemy* rival) {
    float y = rival->object().position().y;
    if (rival->loseSpeed <= -g->loseSpeed) {
      engine::Object* star = nextAhead(g, g->bonuses);
      y = star ? star->position().y : g->walkerObject()->position().y;
    }
    return stoneOn(g, y, 400) ? clearOf(g, nullptr, 400) : y;
  }
};

TEST_F(CompetitionTest, PassingTheRivalInTheLastSecondsWinsThreeStars) {
  // Whatever the draw of the road.
  auto race = [&](uint32_t seed) {
    SCOPED_TRACE(seed);
    newWorld(seed);
    engine::Random::global().seed(seed);
    freshAccount();
    GameRunCompetition* g = play<GameRunCompetition>("demo-run-competition");
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(g->catchMode());
    const double start = g->startTime;
    auto* rival = g->enemies.front().get();
    ASSERT_NE(rival, nullptr);
    EXPECT_NEAR(rival->object().position().x - walkerX(g), g->enemyFora, 2);
    while (!g->HasEnded() && now() < start + 15) {
      if (now() - start < g->runTime - 4)
        glideTo(g, clearOf(g, &rival->object()));
      else
        glideTo(g, towardRival(g, rival));
    }
    ASSERT_TRUE(g->HasEnded());
    EXPECT_NEAR(now() - start, 10, 2 * kDt);
    EXPECT_GE(g->getOvertake(), g->enemyFora);
    ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
    EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  };
  for (uint32_t seed = 0; seed < 12; ++seed) race(seed);
}

TEST_F(CompetitionTest, ARivalIsPushedWhenTheWalkerRunsIntoItNotWhenItComesUpFromBehind) {
  GameRunCompetition* g = play<GameRunCompetition>("demo-run-competition");
  ASSERT_NE(g, nullptr);
  auto* rival = g->enemies.front().get();
  engine::Object* w = g->walkerObject();
  const float pushed = g->loseSpeed * g->bonusSpeedRate;
  struct Case {
    const char* what;
    float drift;  // the rival's, in units of the rivals' drift back
    bool pushed;
  } cases[] = {
      {"falling back past the walker", 1, true},
      {"running level with it", -0.01f, true},
      {"coming up from behind", -4, false},
  };
  for (const Case& c : cases) {
    // Just behind the walker on its way, the walker thus ahead of the rival.
    rival->object().setPosition(w->position() + engine::Vec3{-10, 0, 0});
    rival->loseSpeed = c.drift * g->loseSpeed;
    rival->currShift = {0, 0, 0};
    g->nextEnemyBumpTime = 0;
    step();
    if (c.pushed)
      EXPECT_FLOAT_EQ(rival->loseSpeed, pushed) << c.what;
    else
      EXPECT_FLOAT_EQ(rival->loseSpeed, c.drift * g->loseSpeed) << c.what;
  }
}

TEST_F(CompetitionTest, ForcedHitsBringTheLeadToZeroAndFail) {
  // A draw of stones close enough together for the forced hits to use up the
  // lead within the run (not every seed lays them so).
  newWorld(2);
  GameRunCompetition* g = play<GameRunCompetition>("demo-run-competition");
  ASSERT_NE(g, nullptr);
  const double start = g->startTime;
  while (!g->HasEnded() && now() < start + 15) {
    engine::Object* stone = nextAhead(g, g->obstacles);
    glideTo(g, stone ? stone->position().y : g->walkerObject()->position().y);
  }
  ASSERT_TRUE(g->HasEnded());
  EXPECT_LE(g->getOvertake(), 0);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(CompetitionTest, InCatchModeTheRoadSpeedsUpNearTheFirstRivalAndTheCaughtRivalRidesAlong) {
  // The demo race as a catch: within 80 of the first rival wins, stars by time.
  std::ifstream in(CONTENT_SOURCE_DIR "/scenes/demo-run-competition.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& o : scene["objects"])
    for (auto& c : o["components"]) {
      if (c["type"] == "GameRunCompetition") c["catchRadius"] = 80;
      if (c["type"] == "DemoLevel") {
        c["id"] = "run-catch";
        c["timeGold"] = 20;
        c["timeSilver"] = 30;
        c["timeCooper"] = 40;
      }
    }
  content.write("scenes/run-catch.json", scene.dump());
  GameRunCompetition* g = play<GameRunCompetition>("run-catch");
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->catchMode());
  game::GameRunCompetition_Enemy* first = g->enemies.front().get();
  engine::Object* w = g->walkerObject();
  // The road's speed by the distance to the first rival, kept in the far lane meanwhile.
  for (const float share : {1.0f, 0.5f, 0.25f}) {
    first->object().setPosition({w->position().x + share * g->enemyFora, g->ways.back().y, first->object().position().z});
    w->setPosition({w->position().x, g->ways.front().y, w->position().z});
    EXPECT_NEAR(g->getSegSpeed(), g->segsSpeedMin + (1 - share) * (g->segsSpeedMax - g->segsSpeedMin), 1e-3) << share;
  }
  // Running into it is the catch: the win, and the rival rides on the walker.
  first->object().setPosition(w->position() + engine::Vec3{30, 0, 0});
  step();
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(first->object().parent(), w);
  const engine::Vec3 onWalker = first->object().localPosition();
  seconds(1.5);
  EXPECT_NEAR((first->object().localPosition() - onWalker).length(), 0, 1e-3);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(CompetitionTest, ARunTimeOfZeroRacesSixtySecondsAndFlatWaysHaveNoDepth) {
  GameRunCompetition* g = play<GameRunCompetition>("run-race-flat");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(tw->logs().contains("the race lasts 60 s"));
  EXPECT_FLOAT_EQ(g->runTime, 60);
  EXPECT_FLOAT_EQ(g->loseSpeed, 2 * g->enemyFora / 60);
  seconds(1);
  engine::Object* w = g->walkerObject();
  EXPECT_FLOAT_EQ(g->getRate(), 0);
  EXPECT_TRUE(std::isfinite(w->position().z));
  EXPECT_NEAR(w->localScale().x, g->walkerScaleBase.x, 1e-5);
  auto* rival = g->enemies.front().get();
  EXPECT_TRUE(std::isfinite(rival->object().localScale().x));
  EXPECT_LT(rival->object().position().x - walkerX(g), g->enemyFora);  // drifting back, not running away
}

}  // namespace
}  // namespace run_test
