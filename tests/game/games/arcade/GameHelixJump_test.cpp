// The helix tower of level 10: a clean run down the gaps wins, thorns fail
// the level a frame after the fifth hit, nothing counts during the intro,
// the bounce never gains height, the tower grows below and goes above, and a
// scene without its parts stays inert.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/games/arcade/GameHelixJump_Turner.h"
#include "tests/game/games/arcade/HelixOracle.h"

namespace {

using game::GameHelixJump;

class HelixTest : public testing_support::HelixFixture {};

TEST_F(HelixTest, ClearRunDownTheGapsWinsWithThreeStars) {
  GameHelixJump* g = play<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  ASSERT_TRUE(dropThroughGaps(g, 40)) << "depth " << g->currY << ", hits " << g->failCount;
  EXPECT_EQ(g->failCount, 0);
  EXPECT_GE(g->currY, g->bottomDepth());
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(eventCount("LevelComplete"), 2);
  // The character lands in the den and stays there; the camera with it.
  seconds(1);
  const float rest = pufikY(g);
  seconds(1);
  EXPECT_NEAR(pufikY(g), rest, 1);
  EXPECT_LT(rest, -g->bottomDepth());
}

TEST_F(HelixTest, FifthThornHitFailsInTheNextFrame) {
  GameHelixJump* g = play<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  // A first bounce on the start ring, down through its gap, then a thorn of
  // the next ring under the character.
  engine::Object* first = ringBelow(g);
  ASSERT_TRUE(stepUntil([&] { return g->jumper->bounceSpeed() > 0; }, 3));
  bringToFront(gapAngle(first));
  ASSERT_TRUE(stepUntil([&] { return pufikY(g) < first->position().y - 60; }, 5));
  engine::Object* ring = ringBelow(g);
  ASSERT_TRUE(ring);
  const int thorn = thornSlot(ring);
  ASSERT_GE(thorn, 0) << ring->name();
  bringToFront(slotAngle(ring, thorn));
  ASSERT_TRUE(stepUntil([&] { return g->failCount == g->maxFailCount; }, 12)) << "hits " << g->failCount;
  EXPECT_FALSE(g->HasEnded()) << "the fail waits for the next frame";
  // The start ring above has lost its colliders, the ring below keeps them.
  engine::Object* startRing = g->liveSegments().front().get();
  ASSERT_EQ(startRing->name(), "seg-start-0");
  EXPECT_FALSE(slab(startRing, 0)->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(slab(ring, thorn)->getComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(display(g)->circleValue, 0);
  step();
  EXPECT_TRUE(g->HasEnded());
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->currStars(), 0);
  // Bouncing on after the end counts nothing more.
  seconds(2);
  EXPECT_EQ(g->failCount, g->maxFailCount);
  EXPECT_EQ(eventCount("StartFailed"), 2) << "one pair (id and index)";
}

TEST_F(HelixTest, IntroHoldsTheCharacterAndBooksNoHit) {
  GameHelixJump* g = open<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  const float start = pufikY(g);
  // Turning is off until the start: a drag changes nothing either.
  turnBy(90);
  wait(3);
  EXPECT_FALSE(g->started);
  EXPECT_NEAR(pufikY(g), start, 0.5f);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_FLOAT_EQ(g->currY, 0);
  auto* turner = g->findWithNameDeep("TOWER")->getComponent<game::GameHelixJump_Turner>();
  EXPECT_FLOAT_EQ(turner->angle(), 0);
  // Once started it falls.
  startLevel(g);
  seconds(0.3);
  EXPECT_LT(pufikY(g), start - 10);
}

TEST_F(HelixTest, PauseHoldsTheCharacterAndItGoesOnAfter) {
  GameHelixJump* g = play<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  seconds(0.4);  // falling
  const float vy = body(g)->velocity().y;
  ASSERT_LT(vy, -50);
  g->Pause();  // as the pause menu does
  const float y = pufikY(g);
  seconds(1.5);
  EXPECT_NEAR(pufikY(g), y, 0.5f);
  g->UnPause();
  step(3);
  EXPECT_NEAR(body(g)->velocity().y, vy, 60) << "the fall goes on as it was";
  EXPECT_LT(pufikY(g), y);
}

TEST_F(HelixTest, DragToTheRightMovesTheFrontToTheRight) {
  GameHelixJump* g = play<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  engine::Object* ring = ringBelow(g);
  engine::Object* front = slab(ring, 0);
  const float before = angleOf(front->position());
  turnBy(30);
  EXPECT_NEAR(wrap(angleOf(front->position()) - before), 30, 1.5);
  EXPECT_GT(front->position().x, 20);
}

TEST_F(HelixTest, BouncesNeverGainHeight) {
  GameHelixJump* g = play<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  const float start = pufikY(g);
  // Bouncing on the start ring: the top of every bounce, after the first.
  std::vector<float> peaks;
  float lastY = start;
  bool rising = false;
  stepUntil(
      [&] {
        const float y = pufikY(g);
        if (rising && y < lastY) peaks.push_back(lastY);
        rising = y > lastY;
        lastY = y;
        return peaks.size() >= 4;
      },
      8);
  ASSERT_GE(peaks.size(), 4u);
  EXPECT_GT(g->jumper->bounceSpeed(), 100);
  for (size_t i = 0; i < peaks.size(); ++i) {
    EXPECT_LT(peaks[i], start) << "higher than it fell from";
    EXPECT_LE(peaks[i], peaks.front() + 2) << "bounce " << i << " gained height";
    if (i > 1) {
      EXPECT_NEAR(peaks[i], peaks[1], 4) << "bounce " << i;
    }
  }
}

TEST_F(HelixTest, TowerGrowsBelowAndGoesAbove) {
  GameHelixJump* g = play<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  // A 768-pixel screen starts with three segments, the first the start ring.
  ASSERT_GE(g->liveSegments().size(), 3u);
  auto it = g->liveSegments().begin();
  EXPECT_EQ((*it)->name(), "seg-start-0");
  EXPECT_EQ((*std::next(it))->name().substr((*std::next(it))->name().size() - 4), "-384");
  ASSERT_TRUE(dropThroughGaps(g, 40));
  // At the bottom: the start ring is gone, the den is the deepest, nothing deeper.
  float deepest = 0;
  for (const auto& h : g->liveSegments()) {
    ASSERT_TRUE(h.get());
    EXPECT_NE(h->name(), "seg-start-0");
    deepest = std::max(deepest, -h->localPosition().y);
  }
  EXPECT_FLOAT_EQ(deepest, g->bottomDepth());
  engine::Object* den = g->liveSegments().back().get();
  EXPECT_EQ(den->name(), "seg-end-4608");
  // The den's floor, tagged WALL, keeps its collider.
  EXPECT_TRUE(den->child("den-floor")->getComponent<engine::BoxCollider>()->enabled());
}

TEST_F(HelixTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    replayWorld(3);
    GameHelixJump* g = play<GameHelixJump>("scene-10");
    ASSERT_TRUE(g);
    traceObjects({"PUFIK"});
    dropThroughGaps(g, 2.5);
    if (run == 0) first = trace("PUFIK");
    else {
      const auto& second = trace("PUFIK");
      ASSERT_EQ(second.size(), first.size());
      for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "frame " << i << " y " << second[i].y << " vs " << first[i].y;
    }
  }
  EXPECT_GT(first.size(), 100u);
}

TEST_F(HelixTest, WithoutAnObstacleTagTheTowerIsEndlessAndItemsWin) {
  // The level's tower with its thorns as items to collect.
  std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/scene-10.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t at = text.find("\"OBSTACLE\""); at != std::string::npos; at = text.find("\"OBSTACLE\"", at))
    text.replace(at, 10, "\"ITEM\"");
  const std::string setting = "\"maxFailCount\": 5";
  text.replace(text.find(setting), setting.size(), "\"maxFailCount\": 5, \"tagObstacle\": \"\", \"maxCount\": 3");
  content.write("scenes/scene-10.json", text);
  replayWorld(2);
  GameHelixJump* g = play<GameHelixJump>("scene-10");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GameMode(), GameHelixJump::Mode::Items);
  EXPECT_EQ(tw->logs().count("---------->>>> GameMode=Items"), 1);
  EXPECT_TRUE(display(g)->dots.empty()) << "no star marks by hits";
  // Down the first gap, then each ring's item under the character until three are taken.
  bringToFront(gapAngle(ringBelow(g)));
  ASSERT_TRUE(stepUntil(
      [&] {
        if (g->HasEnded()) return true;
        engine::Object* ring = ringBelow(g);
        if (!ring || passingARing(g)) return false;
        const int item = thornSlot(ring, "ITEM");
        const float a = item >= 0 ? slotAngle(ring, item) : gapAngle(ring);
        if (std::fabs(a) > 5) bringToFront(a);
        return g->HasEnded();
      },
      30))
      << "items " << g->currItems;
  EXPECT_EQ(g->currItems, 3);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 1) << "a level without times wins one star";
}

TEST_F(HelixTest, MissingPartsLogOnceAndLeaveTheGameInert) {
  content.write("scenes/helix-broken.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -1000],
     "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
    {"name": "helix-game", "components": [{"type": "GameHelixJump"},
      {"type": "DemoLevel", "id": "helix-broken", "title": "t", "timeGold": 0, "timeSilver": 0, "timeCooper": 0}]}]})");
  GameHelixJump* g = play<GameHelixJump>("helix-broken");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->inert());
  seconds(2);
  EXPECT_FALSE(g->HasEnded());
  EXPECT_EQ(tw->logs().count("the helix tower lacks"), 1);
}

}  // namespace
