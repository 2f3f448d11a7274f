// The diving garden on its demo scene: every plant taken by an oracle that
// swims over it and reaches down wins, plants left to fade fail (and are
// crossed on the bar), an obstacle resting on the diver costs one mistake a
// second, and nothing counts before the start or after the end.
#include "game/games/arcade/GameCraftDive.h"
#include "game/games/arcade/GameCraftDive_Item.h"
#include "tests/game/games/arcade/HopFixture.h"

namespace {

using game::GameCraftDive;

class CraftDiveTest : public testing_support::HopFixture {
 protected:
  static constexpr const char* kScene = "demo-craft-dive";

  // The demo without its jellyfish (so only the plants count), with fewer plants.
  json calmSea(int plants) {
    json scene = demoScene(kScene);
    settings(scene, "GameCraftDive")["maxCount"] = plants;
    (*named(scene["objects"], "jellyfish"))["tag"] = "Untagged";
    return scene;
  }
  engine::Object* button(GameCraftDive* g, const char* name) { return g->findWithNameDeep(name); }
  int growing(GameCraftDive* g) {
    for (size_t i = 0; i < g->plants.size(); ++i)
      if (g->plants[i] && g->plants[i]->IsActive()) return static_cast<int>(i);
    return -1;
  }
  bool idle(GameCraftDive* g) {
    return stepUntil([&] { return g->playerMode == GameCraftDive::Mode::IDLE || g->HasEnded(); }, 3);
  }
};

TEST_F(CraftDiveTest, TakingEveryPlantWins) {
  standIn(kScene, calmSea(6));
  GameCraftDive* g = play<GameCraftDive>(kScene);
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  ASSERT_EQ(g->plants.size(), 5u);
  while (!g->HasEnded()) {
    int target = -1;
    ASSERT_TRUE(stepUntil([&] { return (target = growing(g)) >= 0 || g->HasEnded(); }, 8));
    if (g->HasEnded()) break;
    while (g->currPosIndex != target) {
      ASSERT_TRUE(idle(g));
      pressOnce(button(g, g->currPosIndex < target ? "button-right" : "button-left"));
    }
    ASSERT_TRUE(idle(g));
    const int before = g->count;
    pressOnce(button(g, "button-take"));
    ASSERT_TRUE(stepUntil([&] { return g->count > before || g->HasEnded(); }, 2));
  }
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(g->count, 6);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(CraftDiveTest, PlantsLeftToFadeAreCrossedAndTheFifthFails) {
  standIn(kScene, calmSea(20));
  GameCraftDive* g = play<GameCraftDive>(kScene);
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 7));
  EXPECT_EQ(g->count, 1) << "a lost plant is used up";
  EXPECT_EQ(display(g)->circleValue, 4);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 40));
  EXPECT_EQ(g->failCount, 5);
  seconds(0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  // After the end no plant grows and none is lost.
  seconds(8);
  EXPECT_EQ(g->failCount, 5);
  EXPECT_EQ(g->count, 5);
  EXPECT_EQ(eventCount("StartFailed"), 2);
}

TEST_F(CraftDiveTest, AnObstacleOnTheDiverCostsOneMistakeASecond) {
  json scene = calmSea(20);
  json* jelly = named(scene["objects"], "jellyfish");
  (*jelly)["tag"] = "OBSTACLE";
  (*jelly)["components"].erase(2);  // no patrol: it stays
  (*jelly)["position"] = json::array({0, 150, 4});
  standIn(kScene, scene);
  GameCraftDive* g = open<GameCraftDive>(kScene);
  ASSERT_TRUE(g);
  seconds(2);
  EXPECT_EQ(g->failCount, 0) << "an obstacle before the start";
  startLevel(g);
  const double t0 = now();
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 1));
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 3; }, 3));
  EXPECT_GT(now() - t0, 2.0) << "two seconds between the first and the third";
}

}  // namespace
