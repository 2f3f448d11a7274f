// The hive on its demo scene: every cell checked while no bee rests on it
// wins (rows change with more bees), checks under resting bees fail, presses
// before the start and during a row change count nothing, and a hive without
// cells stays shut.
#include "engine/core/Log.h"
#include "game/behaviours/Travellers.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/GameCheckUley.h"
#include "tests/game/games/arcade/HopFixture.h"

namespace {

using game::GameCheckUley;

using testing_support::at;

class CheckUleyTest : public testing_support::HopFixture {
 protected:
  static constexpr const char* kScene = "demo-check-uley";

  json shortHive(int rows) {
    json scene = demoScene(kScene);
    settings(scene, "GameCheckUley")["maxRoundCount"] = rows;
    return scene;
  }
  engine::Object* button(GameCheckUley* g, const char* name) { return g->findWithNameDeep(name); }
  bool ready(GameCheckUley* g) {
    return stepUntil([&] { return (!g->playerBusy && !g->rowChanging()) || g->HasEnded(); }, 5);
  }
  // Walks with held presses to the cell.
  void walkTo(GameCheckUley* g, int index) {
    while (g->currItemIndex != index && !g->HasEnded()) {
      ASSERT_TRUE(ready(g));
      pressOnce(button(g, g->currItemIndex < index ? "button-right" : "button-left"));
    }
    ASSERT_TRUE(ready(g));
  }
  // Every bee rests and none is about to leave before the check (half the climb).
  bool beesSettled(GameCheckUley* g, double within) {
    for (const auto& b : g->bees) {
      const game::ObjectPatrol* p = b.get();
      if (!p) continue;
      if (p->currentPlaceIndex < 0 || p->nextMoveTime - now() < within) return false;
    }
    return true;
  }
  // No bee rests on the cell and none in flight is near enough to land on it before the check.
  bool cellFree(GameCheckUley* g, int cell) {
    if (g->beeOn(cell)) return false;
    const engine::Vec2 c = at(g->items[static_cast<size_t>(cell)].cell.get());
    for (const auto& b : g->bees) {
      const game::ObjectPatrol* p = b.get();
      if (!p || p->currentPlaceIndex >= 0) continue;
      const engine::Vec2 d = at(&p->object()) - c;
      if (d.x * d.x + d.y * d.y < 320.0f * 320.0f) return false;
    }
    return true;
  }
  void climb(GameCheckUley* g) { pressOnce(button(g, "button-up")); }
};

TEST_F(CheckUleyTest, CheckingEveryCellWhileNoBeeRestsOnItWins) {
  standIn(kScene, shortHive(3));
  GameCheckUley* g = play<GameCheckUley>(kScene);
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  ASSERT_EQ(g->items.size(), 6u);
  EXPECT_EQ(g->bees.size(), 1u);
  ASSERT_TRUE(ready(g));
  EXPECT_EQ(g->currItemIndex, 3) << "the walk starts at the middle cell";
  int opened = 0;
  for (int row = 0; row < 3 && !g->HasEnded(); ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(ready(g));
    for (int cell = 0; cell < 6; ++cell) {
      walkTo(g, cell);
      ASSERT_TRUE(stepUntil([&] { return cellFree(g, cell); }, 10));
      climb(g);
      ASSERT_TRUE(stepUntil([&] { return g->items[static_cast<size_t>(cell)].open || g->rowChanging() || g->HasEnded(); }, 2));
      ++opened;
    }
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(opened, 18);
  EXPECT_EQ(g->bees.size(), 3u) << "more bees in later rows";
  climb(g);
  seconds(1);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(CheckUleyTest, ThreeChecksUnderRestingBeesFail) {
  GameCheckUley* g = play<GameCheckUley>(kScene);
  ASSERT_TRUE(g);
  for (int mistake = 1; mistake <= 3; ++mistake) {
    SCOPED_TRACE(mistake);
    // Walks to a resting bee until it is still there, with time to spare.
    int target = -1;
    for (int tries = 0; tries < 20; ++tries) {
      ASSERT_TRUE(stepUntil([&] { return beesSettled(g, 0.3); }, 10));
      target = g->bees.front()->currentPlaceIndex;
      walkTo(g, target);
      if (g->beeOn(target) && g->bees.front()->nextMoveTime - now() > 0.6) break;
    }
    ASSERT_TRUE(g->beeOn(target));
    climb(g);
    ASSERT_TRUE(stepUntil([&] { return g->failCount == mistake; }, 2));
    EXPECT_FALSE(g->items[static_cast<size_t>(target)].open) << "the cell stays shut";
    EXPECT_EQ(display(g)->circleValue, 3 - mistake);
  }
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(eventCount("StartFailed"), 2);
  // After the end a check under a bee counts no more.
  climb(g);
  seconds(2);
  EXPECT_EQ(g->failCount, 3);
}

TEST_F(CheckUleyTest, ChecksWhileTheNextRowComesInCountNothing) {
  standIn(kScene, shortHive(2));
  GameCheckUley* g = play<GameCheckUley>(kScene);
  ASSERT_TRUE(g);
  ASSERT_TRUE(ready(g));
  for (int cell = 5; cell >= 0; --cell) {
    walkTo(g, cell);
    ASSERT_TRUE(stepUntil([&] { return cellFree(g, cell); }, 10));
    climb(g);
    ASSERT_TRUE(stepUntil([&] { return g->items[static_cast<size_t>(cell)].open || g->rowChanging(); }, 2));
  }
  ASSERT_TRUE(stepUntil([&] { return g->rowChanging(); }, 2));
  // Climbing on and on while the row changes: one row change, nothing counted.
  while (g->rowChanging()) {
    climb(g);
    step(5);
  }
  EXPECT_EQ(g->roundCount, 2);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(g->progress->GetCount(), 6);
  for (const auto& c : g->items) EXPECT_FALSE(c.open) << "a cell of the new row opened during the slide";
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(CheckUleyTest, PressesBeforeTheStartDoNothing) {
  GameCheckUley* g = open<GameCheckUley>(kScene);
  ASSERT_TRUE(g);
  seconds(1.5);
  climb(g);
  pressOnce(button(g, "button-left"));
  input().pressKey(engine::Key::Up);
  seconds(1);
  EXPECT_FALSE(g->playerBusy);
  EXPECT_EQ(g->failCount, 0);
  for (const auto& c : g->items) EXPECT_FALSE(c.open);
}

TEST_F(CheckUleyTest, BeesGrowFromOneToThreeOverTheRows) {
  GameCheckUley* g = open<GameCheckUley>(kScene);
  ASSERT_TRUE(g);
  const int expected[] = {1, 2, 2, 2, 2, 2, 3, 3, 3, 3};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(g->calcBeesCount(r), expected[r]) << "row " << r + 1;
}

TEST_F(CheckUleyTest, AHiveWithoutCellsLogsOnceAndStaysShut) {
  json scene = demoScene(kScene);
  json* seg = named(scene["objects"], "SEG");
  for (json& c : (*seg)["children"]) c["tag"] = "Untagged";
  standIn(kScene, scene);
  GameCheckUley* g = play<GameCheckUley>(kScene);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->isInert());
  EXPECT_EQ(tw->logs().count("no cells tagged"), 1);
  climb(g);
  seconds(1);
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
