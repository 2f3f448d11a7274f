// The drag-onto-targets game on level 1 (the festive table): won without
// mistakes, failed by wrong targets at the maximum, only the item's centre
// counts, a quick tap, and drops before the start or after the ending.
#include <utility>

#include "game/behaviours/ObjectDrag.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/puzzles/GameDragTo.h"
#include "game/games/puzzles/GameDragTo_Target.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/DragGamesOracle.h"

namespace puzzle_test {
namespace {

using game::ACCOUNT;
using game::GameDragTo;
using game::GameDragTo_Target;

// Drives the drag-onto-targets game by carrying items with the fixture's pointer and then reading
// the game's counters, its HUD and the menus it opens. The helpers pick an item and either its own
// target or a foreign one, so a test only says whether a drop is to be right or wrong. Most tests
// play scene-1 through start(); the drop before the start only opens it, and the covered target
// brings its own small scene.
class DragToTest : public DragGamesFixture {
 protected:
  GameDragTo* start() {
    GameDragTo* g = play<GameDragTo>("scene-1");
    EXPECT_TRUE(g && !g->inert());
    return g;
  }
  static GameDragTo_Target* targetOf(GameDragTo* g, engine::Object* item) { return drag_oracle::targetOf(g, item); }
  // Finds an open target that belongs to another item, passing over the activated ones. The result
  // is null once only the item's own target is left open, so dropWrong needs at least two open
  // targets.
  static GameDragTo_Target* otherTarget(GameDragTo* g, engine::Object* item) {
    for (const auto& t : g->targets)
      if (t && t->item.get() != item && !t->isActivated) return t.get();
    return nullptr;
  }
  static engine::Object* firstItem(GameDragTo* g) { return drag_oracle::firstItem(g); }
  void dropRight(GameDragTo* g, engine::Object* item, engine::Vec2 offset = {0, 0}) {
    drag_oracle::dropRight(*this, g, item, offset);
  }
  // Drops on the centre of a foreign target, so the miss is due to the pairing and not to the aim.
  // The 0.4 s let the slide back finish before a caller reads the item's position.
  void dropWrong(GameDragTo* g, engine::Object* item) {
    carry(item, at(&otherTarget(g, item)->object()));
    seconds(0.4);
  }
};

TEST_F(DragToTest, EveryItemOnItsOwnTargetWinsWithThreeStars) {
  GameDragTo* g = start();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 5u);
  auto* hud = display(g);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->circleMax, 5);
  EXPECT_EQ(hud->dots, (std::vector<float>{5, 2, 1, 0}));
  // The loop ends when firstItem has nothing left to give, so it relies on a placed item no longer
  // being offered.
  while (engine::Object* item = firstItem(g)) {
    GameDragTo_Target* t = targetOf(g, item);
    ASSERT_TRUE(t) << item->name();
    dropRight(g, item);
    EXPECT_TRUE(t->isActivated) << item->name();
  }
  EXPECT_EQ(g->Count(), 5);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_FLOAT_EQ(g->progress->currCount, 5);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(ACCOUNT::GetStars("scene-1"), 3);
}

TEST_F(DragToTest, WrongTargetsCostStarsAndTheFifthFailsTheLevel) {
  GameDragTo* g = start();
  ASSERT_TRUE(g);
  auto* hud = display(g);
  ASSERT_TRUE(hud);
  // Stars left after the nth mistake, read as stars[n - 1]: 2 after the first, 1 after the second
  // to fourth. The fifth ends the level and has no entry.
  const int stars[] = {2, 1, 1, 1};
  for (int n = 1; n <= 4; ++n) {
    engine::Object* item = firstItem(g);
    // Copied before the drop, because the drag moves the item.
    const engine::Vec3 home = item->position();
    dropWrong(g, item);
    EXPECT_EQ(g->failCount, n);
    EXPECT_EQ(g->currStars(), stars[n - 1]);
    // The HUD circle and the fail bar both count down the mistakes left: 4 after the first, 1
    // after the fourth.
    EXPECT_EQ(hud->circleValue, 5 - n);
    EXPECT_FLOAT_EQ(g->progressFail->currCount, static_cast<float>(5 - n));
    EXPECT_NEAR(item->position().x, home.x, 0.5f) << "the item slid back to its cell";
  }
  // One right drop between the mistakes still leaves the level to fail at the fifth.
  dropRight(g, firstItem(g));
  EXPECT_EQ(g->Count(), 1);
  dropWrong(g, firstItem(g));
  EXPECT_EQ(g->failCount, 5);
  // The level has ended as soon as the fifth drop is handled; the menu may follow up to 2 s later.
  EXPECT_TRUE(g->HasEnded());
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 2));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(ACCOUNT::GetFailsInRow("scene-1"), 1);
  // After the ending no drop counts.
  engine::Object* item = firstItem(g);
  // The item goes to its own target, a drop that would count in a running level, so unchanged
  // counters show that the ending blocks it.
  carry(item, at(&targetOf(g, item)->object()));
  seconds(0.4);
  EXPECT_EQ(g->Count(), 1);
  EXPECT_EQ(g->failCount, 5);
}

TEST_F(DragToTest, OnlyTheItemsCentreOverItsTargetCounts) {
  // The targets' colliders are 120 wide: a centre 55 off still lies on it, 75 off does not.
  const std::pair<engine::Vec2, bool> cases[] = {{{55, 0}, true}, {{0, -50}, true}, {{75, 0}, false}, {{0, 70}, false}};
  // Half of 120 is 60, so 55 lies inside and 75 outside; the vertical pair, 50 and 70, tests the
  // other axis the same way.
  for (const auto& [offset, right] : cases) {
    SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y);
    // A fresh world for each case, as the expected 0 and 1 are totals and a drop from the case
    // before would add to them.
    newWorld();
    GameDragTo* g = start();
    ASSERT_TRUE(g);
    dropRight(g, firstItem(g), offset);
    EXPECT_EQ(g->Count(), right ? 1 : 0);
    // A drop that misses its target is a mistake, not a neutral release.
    EXPECT_EQ(g->failCount, right ? 0 : 1);
  }
}

TEST_F(DragToTest, AQuickTapIsADropWhereTheItemLies) {
  GameDragTo* g = start();
  ASSERT_TRUE(g);
  engine::Object* item = firstItem(g);
  const engine::Vec2 p = at(item);
  // Pressed off the item's centre and released without a drag. The item still lies in its cell,
  // over no target, so the tap costs one mistake.
  tap({p.x - 35, p.y + 30});
  seconds(0.4);
  EXPECT_EQ(g->failCount, 1);
  // The untouched items are checked too: an item left without its colliders could not be picked up
  // again.
  for (const auto& d : g->items)
    if (d) {
      EXPECT_TRUE(game::PicturePuzzle::collidersOn(&d->object())) << d->object().name();
    }
  dropRight(g, item);
  EXPECT_EQ(g->Count(), 1);
}

TEST_F(DragToTest, ADropBeforeTheStartCountsForNothing) {
  GameDragTo* g = open<GameDragTo>("scene-1");
  ASSERT_TRUE(g);
  // Waiting for the unfreeze makes sure the drop is refused because the level has not started, not
  // because the game is still frozen.
  ASSERT_TRUE(stepUntil([&] { return !g->frozen; }, 4));
  engine::Object* item = firstItem(g);
  carry(item, at(&targetOf(g, item)->object()));
  seconds(0.4);
  EXPECT_EQ(g->Count(), 0);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
}  // namespace puzzle_test

namespace puzzle_test {
namespace {

// Two items and their targets; a board in front of the second target hides it from the camera.
const char* kCoveredTarget = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
   "components": [{"type": "Camera", "orthographicSize": 384}]},
  {"name": "game", "components": [{"type": "GameDragTo", "interfaceOn": false, "progress": "bar", "progressFail": "bar-fail",
                                   "itemsCells": ["cell-1", "cell-2"], "targets": ["t1", "t2"]}],
   "children": [
     {"name": "bar", "components": [{"type": "ProgressBar"}]},
     {"name": "bar-fail", "components": [{"type": "ProgressBar"}]},
     {"name": "t1", "position": [-200, 100, 10], "components": [{"type": "BoxCollider", "size": [100, 100, 2]},
                                                               {"type": "GameDragTo_Target", "item": "item-1"}]},
     {"name": "t2", "position": [200, 100, 10], "components": [{"type": "BoxCollider", "size": [100, 100, 2]},
                                                              {"type": "GameDragTo_Target", "item": "item-2"}]},
     {"name": "board", "position": [200, 100, 5], "components": [{"type": "BoxCollider", "size": [100, 100, 2]}]},
     {"name": "cell-1", "position": [-200, -200, 0],
      "children": [{"name": "item-1", "id": "item-1", "components": [{"type": "BoxCollider", "size": [80, 80, 2]}]}]},
     {"name": "cell-2", "position": [200, -200, 0],
      "children": [{"name": "item-2", "id": "item-2", "components": [{"type": "BoxCollider", "size": [80, 80, 2]}]}]}]}
]})";

TEST_F(DragToTest, ATargetHiddenBehindAnotherColliderCannotBeHit) {
  tw->load(kCoveredTarget);
  auto* g = dynamic_cast<GameDragTo*>(game::Game::currGame.get());
  ASSERT_TRUE(g && !g->inert());
  // This scene has its interface off and the test sends no start message; it waits for the game to
  // start by itself.
  ASSERT_TRUE(stepUntil([&] { return g->started; }, 3));
  engine::Object* hidden = g->findWithNameDeep("item-2");
  // The camera stands at z -100, so the board at z 5 is nearer than t2 at z 10. Both are 100 by
  // 100 at the same x and y, so no part of the target shows past the board.
  carry(hidden, at(g->findWithNameDeep("t2")), {20, 20});
  seconds(0.4);
  EXPECT_EQ(g->Count(), 0);
  EXPECT_EQ(g->failCount, 1);
  // The same carry onto the uncovered t1 must count, which leaves the board as the only reason for
  // the first refusal. The carried item, at z 0, is also nearer than t1 but must not hide it.
  carry(g->findWithNameDeep("item-1"), at(g->findWithNameDeep("t1")), {20, 20});
  seconds(0.4);
  EXPECT_EQ(g->Count(), 1);
}

}  // namespace
}  // namespace puzzle_test
