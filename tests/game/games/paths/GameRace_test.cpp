// The race: the demo's penguin steered round each obstacle wins at the race
// time with every life; on the path with one life the first obstacle fails the level after
// the crash sound (at once without one); no racer leaves the race inert.
#include "game/games/paths/GameRace.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/games/paths/GameRace_Item.h"
#include "tests/game/games/paths/RunJumpFixture.h"

namespace {

using game::GameRace;
using testing_support::at;

class RaceTest : public testing_support::RunJumpFixture {
 protected:
  // One obstacle template coming straight down the middle at the racer.
  void writeStraight(const std::string& settings, const std::string& racerName = "racer") {
    content.write("scenes/race-straight.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
  "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "race-game", "components": [
   {"type": "GameRace", "racerName": "racer", "obstaclesProtos": ["log"], "obstacleStartShift": 0,
    "obstacleScaleStart": [0.1, 0.1, 0.1], "obstacleStartPos": [0, 90, 0], "raceSpeed": 80, "raceTime": 20)" +
                                                        settings + R"(},
   {"type": "DemoLevel", "id": "race-straight", "timeGold": 0, "timeSilver": 0, "timeCooper": 0}],
  "children": [
   {"name": "log", "id": "log", "active": false, "position": [0, 90, -10], "components": [
     {"type": "MeshRenderer", "material": "run"}, {"type": "SpriteTextureMap2D", "pictureName": "race-log.png"},
     {"type": "BoxCollider", "size": [150, 60, 40]}]},
   {"name": "gift", "id": "gift", "tag": "BONUS", "active": false, "position": [0, 90, -10], "components": [
     {"type": "MeshRenderer", "material": "run"}, {"type": "SpriteTextureMap2D", "pictureName": "race-log.png"},
     {"type": "BoxCollider", "size": [80, 60, 40]}]},
   {"name": ")" + racerName + R"(", "position": [0, -250, 0], "components": [
     {"type": "MeshRenderer", "material": "run"}, {"type": "SpriteTextureMap2D", "pictureName": "penguin.png"},
     {"type": "SphereCollider", "radius": 50}]}]}
]})");
  }
  // Where an obstacle on its way will cross the racer's height: items run
  // straight from their start toward ten times its x at the screen's bottom.
  static float crossingX(GameRace* g, engine::Object* item, float racerY) {
    const float y0 = g->obstacleStartPos.y, bottom = -384;
    const engine::Vec3 p = item->position();
    const float f = (y0 - p.y) / (y0 - bottom), fr = (y0 - racerY) / (y0 - bottom);
    const float x0 = g->obstacleStartPos.x + (p.x - g->obstacleStartPos.x) / (1 + 9 * f);
    return x0 + (x0 - g->obstacleStartPos.x) * 9 * fr;
  }
  // The oracle: the x within the penguin's reach farthest from where the next
  // two obstacles will cross its height, staying put when that is safe.
  static float dodgeX(GameRace* g, engine::Object* racer) {
    std::vector<std::pair<float, float>> next;  // height, crossing x
    for (auto& h : g->obstacles)
      if (engine::Object* o = h.get())
        if (o->tag() != "BONUS" && o->position().y > racer->position().y)
          if (auto* item = o->getComponent<game::GameRace_Item>(); item && !item->checked())
            next.emplace_back(o->position().y, crossingX(g, o, racer->position().y));
    std::sort(next.begin(), next.end());
    if (next.size() > 2) next.resize(2);
    const float here = racer->position().x;
    auto clearance = [&](float x) {
      float c = 1e9f;
      for (const auto& [y, cx] : next) c = std::min(c, std::fabs(x - cx));
      return c;
    };
    if (clearance(here) > 160) return here;
    float best = here, bestC = -1;
    for (float x = -280; x <= 280; x += 20)
      if (const float c = clearance(x) - 0.05f * std::fabs(x - here); c > bestC) best = x, bestC = c;
    return best;
  }
  double crashLength() {
    auto clip = world().service<engine::Audio>().clip("sounds/race-crash");
    return clip ? clip->length() : -1;
  }
};

TEST_F(RaceTest, PenguinSteeredRoundEachObstacleWinsAtTheRaceTimeWithEveryLife) {
  GameRace* g = play<GameRace>("demo-race");
  ASSERT_TRUE(g && g->Playable());
  engine::Object* racer = g->findWithNameDeep("racer");
  // The finger takes the penguin near its edge and keeps it, leading it along
  // the road away from where the next obstacles will cross its height.
  engine::Vec2 finger = nearEdge(racer);
  const float grip = finger.x - racer->position().x;
  press(finger);
  const double start = g->startTime;
  int passed = 0;
  float least = 1e9f, most = -1e9f;
  while (!g->HasEnded() && now() < start + g->raceTime + 2) {
    passed = std::max(passed, static_cast<int>(g->obstacles.size()));
    const float to = dodgeX(g, racer);
    const float x = racer->position().x, stepX = std::max(-40.0f, std::min(40.0f, to - x));
    finger.x = x + stepX + grip;
    moveTo(finger);
    least = std::min(least, racer->position().x), most = std::max(most, racer->position().x);
  }
  release();
  ASSERT_TRUE(g->HasEnded());
  EXPECT_NEAR(now() - start, g->raceTime, 4 * kDt);
  EXPECT_EQ(g->lifeCount, g->lifeCountMax);
  EXPECT_GT(passed, 1) << "obstacles came";
  EXPECT_GT(most - least, 200) << "the penguin had to be steered";
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(RaceTest, ObstacleOnThePathWithOneLifeFailsAfterTheCrashSound) {
  writeStraight(R"(, "lifeCountMax": 1, "crashAudio": "sounds/race-crash")");
  GameRace* g = play<GameRace>("race-straight");
  ASSERT_TRUE(g && g->Playable());
  ASSERT_GT(crashLength(), 0.5);
  ASSERT_TRUE(stepUntil([&] { return g->lifeCount == 0; }, 6));
  const double crash = now();
  EXPECT_EQ(display(g)->circleValue, 0);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  EXPECT_NEAR(now() - crash, crashLength(), 2 * kDt);
  step();
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  // Items still on their way stopped; nothing more counts.
  seconds(3);
  EXPECT_EQ(g->lifeCount, 0);
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(RaceTest, MissingCrashSoundFailsAtOnce) {
  writeStraight(R"(, "lifeCountMax": 1, "crashAudio": "sounds/no-such-crash")");
  GameRace* g = play<GameRace>("race-straight");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->lifeCount == 0; }, 6));
  step(2);
  EXPECT_TRUE(g->HasEnded());
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
}

TEST_F(RaceTest, HitCostsALifeAndAStarWhileLivesRemain) {
  writeStraight(R"(, "lifeCountMax": 5)");
  GameRace* g = play<GameRace>("race-straight");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->lifeCount < 5; }, 6));
  EXPECT_EQ(g->lifeCount, 4);
  EXPECT_EQ(g->currStars(), 2);
  EXPECT_EQ(display(g)->circleValue, 4);
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(RaceTest, ABonusMetWithOneStarLeftGivesALifeBack) {
  writeStraight(R"(, "lifeCountMax": 3, "bonusesProto": ["gift"], "obstaclePeriod": 100)");
  GameRace* g = play<GameRace>("race-straight");
  ASSERT_TRUE(g && g->Playable());
  seconds(3);
  EXPECT_TRUE(g->obstacles.empty()) << "with every life no bonus comes";
  g->lifeCount = 1;  // as after two crashes
  ASSERT_TRUE(stepUntil([&] { return g->lifeCount == 2; }, 8));
  EXPECT_EQ(display(g)->circleValue, 2);
  EXPECT_EQ(g->currStars(), 2);
  seconds(6);
  EXPECT_EQ(g->lifeCount, 2) << "two stars: no further bonus";
}

TEST_F(RaceTest, NoRacerLeavesTheRaceInert) {
  writeStraight("", "someone");
  GameRace* g = play<GameRace>("race-straight");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->Playable());
  EXPECT_EQ(tw->logs().count("no racer \"racer\""), 1);
  seconds(22);
  EXPECT_TRUE(g->obstacles.empty());
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
