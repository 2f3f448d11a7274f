// The maze delivery on its demo scene: each asked item is fetched and handed
// to the waiting friend in turn, each task's cloud drawn with its text; the
// last delivery wins once.
#include "game/games/paths/GameLabirinthDelivery.h"

#include "game/framework/sprites/SpriteTextureMap2D.h"

#include "tests/game/games/paths/MazeFixture.h"

namespace {

using game::GameLabirinthDelivery;

class DeliveryTest : public testing_support::MazeFixture {};

TEST_F(DeliveryTest, EveryItemFetchedAndHandedOverWinsOnce) {
  GameLabirinthDelivery* g = play<GameLabirinthDelivery>("demo-labirinth-delivery");
  ASSERT_TRUE(g && g->Playable());
  const int n = static_cast<int>(g->items.size());
  ASSERT_EQ(n, 3);
  // One round is a whole delivery: wait for a task, walk to the item, then walk to the friend. The
  // tasks are not assumed to come in scene order, so the indexes are read from the game each time.
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    // The index is -1 while no item is asked for, so a value of 0 or more marks a new task.
    ASSERT_TRUE(stepUntil([&] { return g->currItemIndex >= 0; }, 5)) << "no task";
    // Both indexes are read before walking, because taking the item sets currItemIndex back to -1
    // and the item's name is still needed for the walk.
    const int item = g->currItemIndex;
    engine::Object* target = g->targets[g->currTargetIndex].get();
    EXPECT_TRUE(game::ObjBase::findWithNameDeep(target, "cloud-text")->activeSelf());
    // In the very frame the task's text shows, its cloud has its picture.
    auto* cloud = game::ObjBase::findWithNameDeep(target, "cloud-picture")->getComponent<game::SpriteTextureMap2D>();
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(cloud->getMapItem()) << "the text shows without its cloud";
    // With three items this expects 1 for the first task; the second gives 1 - 4/3, below zero and
    // so held at 0, as is the third.
    EXPECT_FLOAT_EQ(g->traceAlpha(), std::max(0.0f, 1 - 4.0f * k / n));
    const std::string itemName = g->items[item]->name();
    ASSERT_TRUE(walkTo(g, nodeAt(g, itemName)));
    EXPECT_EQ(g->currItemIndex, -1) << "taken at the step's end";
    // The last delivery ends the level, possibly before the walk reports its arrival, so an ended
    // level counts as success too.
    ASSERT_TRUE(walkTo(g, nodeAt(g, target->name())) || g->HasEnded());
    EXPECT_EQ(g->itemsCount, k + 1);
  }
  EXPECT_TRUE(g->HasEnded());
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  // One win counts as two of these events, so the same 2 after a further key press and wait shows
  // that no second win followed.
  EXPECT_EQ(eventCount("LevelComplete"), 2);
  holdKey(engine::Key::Left, 0.1);
  seconds(2);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

// The scene has nodes, a line and an item but no "TARGETS" object, so the targets alone keep it
// from being playable.
TEST_F(DeliveryTest, AMazeWithoutTargetsStaysStill) {
  content.write("scenes/maze-no-targets.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "maze", "components": [{"type": "GameLabirinthDelivery", "linesNames": ["1-2"], "itemsContainer": "ITEMS",
   "onGiveItemAudio": "sounds/tap"}, {"type": "DemoLevel", "id": "maze-no-targets"}],
  "children": [{"name": "nodes", "children": [{"name": "node-1"}, {"name": "node-2", "position": [200, 0, 0]}]},
               {"name": "ITEMS", "children": [{"name": "item-1", "position": [200, 0, 0]}]}]}]})");
  GameLabirinthDelivery* g = play<GameLabirinthDelivery>("maze-no-targets");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->Playable());
  EXPECT_EQ(tw->logs().count("targets (\"TARGETS\") are missing"), 1);
  // Right points along the only corridor, to the node where the item lies; a maze that still
  // reacted could walk there.
  holdKey(engine::Key::Right, 0.1);
  seconds(1);
  EXPECT_EQ(g->itemsCount, 0);
  EXPECT_EQ(g->currItemIndex, -1);
}

}  // namespace
