// The honey mountain on its demo scene: all the honey taken by an oracle that
// works at cells where no bee sits, or between attacks, wins; a bear left
// beside a bee is stung until the level fails; the slides stop at the ends.
#include <cmath>

#include "game/behaviours/ObjectJump.h"
#include "game/games/arcade/GameHarvestHoney.h"
#include "tests/game/games/arcade/HopFixture.h"

namespace {

using game::GameHarvestHoney;

class HarvestHoneyTest : public testing_support::HopFixture {
 protected:
  static constexpr const char* kScene = "demo-harvest-honey";

  engine::Object* button(GameHarvestHoney* g, const char* name) { return g->findWithNameDeep(name); }
  bool idle(GameHarvestHoney* g) {
    return stepUntil([&] { return g->persMode == GameHarvestHoney::PersMode::IDLE || g->HasEnded(); }, 4);
  }
  // A bee rests level with the bear at this cell.
  bool beeLevel(GameHarvestHoney* g) {
    const float y = g->persObj->position().y;
    for (const auto& b : g->bees)
      if (b && std::fabs(b->position().y - y) < g->minAttackDist) return true;
    return false;
  }
  static bool beeOut(GameHarvestHoney* g) {
    for (const auto& b : g->bees)
      if (auto* jump = b ? b->getComponent<game::ObjectJump2D>() : nullptr; jump && jump->onJump) return true;
    return false;
  }
  void slideTo(GameHarvestHoney* g, int cell) {
    while (g->currCellIndex != cell && !g->HasEnded()) {
      ASSERT_TRUE(idle(g));
      pressOnce(button(g, g->currCellIndex < cell ? "button-down" : "button-up"));
      ASSERT_TRUE(idle(g));
    }
  }
};

TEST_F(HarvestHoneyTest, TakingAllTheHoneyAwayFromTheBeesWins) {
  GameHarvestHoney* g = play<GameHarvestHoney>(kScene);
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  ASSERT_EQ(g->maxCount, 18);
  // The cells with a bee while the attacks are slow, from a safe neighbour
  // between two attacks; then the cells where no bee sits.
  const int order[] = {0, 2, 4, 1, 3, 5};
  for (int cell : order) {
    SCOPED_TRACE(cell);
    const int safe = cell % 2 == 0 ? cell + 1 : cell;
    while (g->piecesLeft(cell) > 0 && !g->HasEnded()) {
      slideTo(g, safe);
      if (cell != safe) {
        ASSERT_TRUE(stepUntil([&] { return !beeOut(g) && g->nextAttackTime - now() > 1.6; }, 12));
        slideTo(g, cell);
      }
      pressOnce(button(g, "button-take"));
      ASSERT_TRUE(idle(g));
    }
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN")) << "stings " << g->failCount;
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // A bee still out after the win stings no more.
  slideTo(g, 0);
  seconds(8);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(HarvestHoneyTest, ABearBesideABeeIsStungUntilTheLevelFails) {
  json scene = demoScene(kScene);
  json& s = settings(scene, "GameHarvestHoney");
  s["beeAttackDelayMax"] = 1;
  s["beeAttackDelayMin"] = 0.5;
  s["beeAttackTimeMax"] = 2;
  s["beeAttackTimeMin"] = 1.5;
  standIn(kScene, scene);
  GameHarvestHoney* g = play<GameHarvestHoney>(kScene);
  ASSERT_TRUE(g);
  ASSERT_TRUE(beeLevel(g)) << "cell 0 has a bee level with the bear";
  double last = -10;
  ASSERT_TRUE(stepUntil(
      [&] {
        if (g->lastAttackTime > last) {
          EXPECT_GT(g->lastAttackTime - last, 2.0) << "two stings too close";
          last = g->lastAttackTime;
        }
        return g->HasEnded();
      },
      30));
  EXPECT_EQ(g->failCount, 5);
  seconds(1.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  pressOnce(button(g, "button-take"));
  seconds(1);
  EXPECT_EQ(g->count, 0);
}

TEST_F(HarvestHoneyTest, SlidesStopAtTheEndsAndAnEmptyCellGivesNothing) {
  GameHarvestHoney* g = play<GameHarvestHoney>(kScene);
  ASSERT_TRUE(g);
  pressOnce(button(g, "button-up"));
  EXPECT_EQ(g->persMode, GameHarvestHoney::PersMode::IDLE) << "up at cell 0";
  slideTo(g, 5);
  pressOnce(button(g, "button-down"));
  EXPECT_EQ(g->currCellIndex, 5) << "down at the last cell";
  for (int i = 0; i < 3; ++i) {
    pressOnce(button(g, "button-take"));
    ASSERT_TRUE(idle(g));
  }
  EXPECT_EQ(g->piecesLeft(5), 0);
  pressOnce(button(g, "button-take"));
  EXPECT_EQ(g->persMode, GameHarvestHoney::PersMode::IDLE);
  EXPECT_EQ(g->count, 3);
}

}  // namespace
