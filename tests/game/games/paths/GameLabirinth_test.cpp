// The maze walker: a three-junction corridor walked by keys and buttons, and
// the apple maze of its demo scene played to a refusal, a timer fail and a win.
#include "game/games/paths/GameLabirinth.h"

#include "engine/core/Log.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/root/ObjBase.h"
#include "tests/game/games/paths/MazeFixture.h"

namespace {

using game::GameLabirinth;
using game::Node;

// Runs the maze on scenes the tests write themselves, so the distances, speeds and neighbours
// behind each expected value are known. The input and the stepping of time come from MazeFixture;
// this class adds the corridor scene and two helpers that act on the live game object.
class LabirinthTest : public testing_support::MazeFixture {
 protected:
  // Junctions 1 - 2 - 3 in a row, 200 apart; the walker starts on 1, the goal is 3.
  void writeCorridor(const std::string& extra = "") {
    // The text in extra lands inside the GameLabirinth component, right after its last property,
    // so it must begin with a comma and must not close the brace. There is deliberately no
    // button-down here, and the walking tests rely on the maze being playable without it. One
    // inactive skin serves as template for right, up and down; left has none of its own.
    content.write("scenes/maze-corridor.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
  "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "maze", "components": [
   {"type": "GameLabirinth", "linesNames": ["1-2", "2-3"], "walkerSpeed": [400, 400],
    "skinGoRightProto": "skin", "skinGoUpProto": "skin", "skinGoDownProto": "skin")" + extra + R"(},
   {"type": "DemoLevel", "id": "maze-corridor", "timeGold": 10, "timeSilver": 20, "timeCooper": 30}],
  "children": [
   {"name": "nodes", "children": [{"name": "node-1", "position": [-200, 0, 0]}, {"name": "node-2", "position": [0, 0, 0]},
                                  {"name": "node-3", "position": [200, 0, 0]}]},
   {"name": "skin", "id": "skin", "active": false, "components": [{"type": "ObjectAnimationPlayer", "clips": ["roll-walker-idle", "roll-walker-walk"]}],
    "children": [{"name": "body", "components": [{"type": "MeshRenderer", "material": "maze"},
                                                  {"type": "SpriteTextureMap2D", "pictureName": "maze-kid-down.png"}]}]},
   {"name": "button-left", "position": [300, -250, 0], "components": [{"type": "MeshRenderer", "material": "maze"}, {"type": "SpriteTextureMap2D", "pictureName": "maze-arrow.png"}]},
   {"name": "button-right", "position": [440, -250, 0], "components": [{"type": "MeshRenderer", "material": "maze"}, {"type": "SpriteTextureMap2D", "pictureName": "maze-arrow.png"}]},
   {"name": "button-up", "position": [370, -140, 0], "components": [{"type": "MeshRenderer", "material": "maze"}, {"type": "SpriteTextureMap2D", "pictureName": "maze-arrow.png"}]}]}
]})");
  }
  float alphaOf(GameLabirinth* g, const char* name) { return game::ObjBase::GetAlpha(g->findWithNameDeep(name)); }
  // Looks up the neighbour at {1, 0} from the current junction and hands it to walkTo. At a dead
  // end the lookup gives null and the result is false, so the ASSERT_TRUE around a call stops the
  // test there.
  bool walkRight(GameLabirinth* g, bool byKeys) {
    Node* next = game::MazeGraph::getNodeTo(g->currNode, {1, 0});
    return next && walkTo(g, next, byKeys);
  }
};

TEST_F(LabirinthTest, CorridorWalkedRightTwiceWinsByTimeOnceOnly) {
  writeCorridor();
  GameLabirinth* g = play<GameLabirinth>("maze-corridor");
  ASSERT_TRUE(g && g->Playable());
  // A missing arrow is reported exactly once and does not stop the level from being playable.
  EXPECT_EQ(tw->logs().count("no \"button-down\" button"), 1);
  EXPECT_EQ(g->currNode->name, "node-1");
  // Junction 1 is the left end of the corridor, so right is its one open way and the other arrow
  // is dimmed.
  EXPECT_FLOAT_EQ(alphaOf(g, "button-right"), 1);
  EXPECT_FLOAT_EQ(alphaOf(g, "button-left"), game::MazeArrows::kDimmed);
  // A tap on a dimmed arrow leads nowhere.
  tapArrow(g, Dir::Left);
  // A step lasts 200 / 400 = 0.5 s, so after 0.2 s a walk begun by mistake would still be under
  // way and isWalking would show it.
  seconds(0.2);
  EXPECT_FALSE(g->isWalking);
  EXPECT_EQ(g->currNode->name, "node-1");

  ASSERT_TRUE(walkRight(g, true)) << "by key";
  EXPECT_EQ(g->currNode->name, "node-2");
  EXPECT_FALSE(g->HasEnded());
  // Arrival must refresh the arrows: from junction 2 there is a way back to junction 1, so left is
  // lit again.
  EXPECT_FLOAT_EQ(alphaOf(g, "button-left"), 1);
  ASSERT_TRUE(walkRight(g, false)) << "by button";
  EXPECT_TRUE(g->HasEnded());
  // The comparison is exact, so the walker has to end on the junction itself and not a fraction
  // short of it or past it.
  EXPECT_EQ(g->walkerObject()->position().x, 200);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // This count is the baseline for the same check at the end of the test; reaching the goal a
  // second time would raise it.
  EXPECT_EQ(eventCount("LevelComplete"), 2);

  // Presses after the end move nothing, so the goal is never reached again.
  tapArrow(g, Dir::Left);
  // One second is twice the length of a step, so a walk back would already have made node-2 the
  // current junction.
  seconds(1);
  EXPECT_EQ(g->currNode->name, "node-3");
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(LabirinthTest, PressesBeforeTheStartMoveNothing) {
  writeCorridor();
  // Opened but not started, unlike the other tests. Right is the open way from junction 1, so only
  // the level not having begun can hold the walker back.
  GameLabirinth* g = open<GameLabirinth>("maze-corridor");
  ASSERT_TRUE(g);
  seconds(2);  // the fade-in ends and the intro stands
  holdKey(engine::Key::Right, 0.1);
  tapArrow(g, Dir::Right);
  seconds(1);
  EXPECT_EQ(g->currNode->name, "node-1");
  EXPECT_FALSE(g->isWalking);
}

TEST_F(LabirinthTest, AStepTakesItsLengthOverTheSpeedAndTheWalkerFacesTheWay) {
  writeCorridor();
  GameLabirinth* g = play<GameLabirinth>("maze-corridor");
  ASSERT_TRUE(g);
  // The clock starts before the tap, so the measured time includes the tap itself and the frames
  // until the walk begins; the tolerance of 0.1 s covers them.
  const double t0 = now();
  tapArrow(g, Dir::Right);
  // The start of the walk has to be seen first, otherwise the wait for its end would succeed at
  // once on a walker that never moved.
  ASSERT_TRUE(stepUntil([&] { return g->isWalking; }, 1));
  EXPECT_EQ(g->walkerState, game::WalkerState::GO_RIGHT);
  ASSERT_TRUE(stepUntil([&] { return !g->isWalking; }, 2));
  // 200 units at 400 a second.
  EXPECT_NEAR(now() - t0, 0.5, 0.1);
  EXPECT_EQ(g->walkerObject()->localScale().x, 1) << "a maze at one height keeps its size";
  // Walking back left mirrors the skin.
  tapArrow(g, Dir::Left);
  ASSERT_TRUE(stepUntil([&] { return g->isWalking; }, 1));
  EXPECT_EQ(g->walkerState, game::WalkerState::GO_LEFT);
  // The mirroring is read from the sign of the z scale, so flipping x instead would fail here.
  EXPECT_LT(g->walkerObject()->localScale().z, 0);
}

// With no lines and no junctions the scene must still load and give a game object, but one that is
// not playable, ignores the key and neither wins nor fails.
TEST_F(LabirinthTest, AMazeWithoutLinesStaysStill) {
  content.write("scenes/maze-broken.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "maze", "components": [{"type": "GameLabirinth", "linesNames": []},
   {"type": "DemoLevel", "id": "maze-broken"}], "children": [{"name": "nodes"}]}]})");
  GameLabirinth* g = play<GameLabirinth>("maze-broken");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->Playable());
  holdKey(engine::Key::Right, 0.1);
  seconds(0.5);
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(LabirinthTest, QueuedItemsAreRefusedOutOfTurnAndTheNextIsRevealed) {
  // 1 - 2 - 3 with item 1 on junction 3 and item 2 on junction 2; only the next item shows.
  content.write("scenes/maze-queue.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "maze", "components": [
   {"type": "GameLabirinth", "linesNames": ["1-2", "2-3"], "walkerSpeed": [400, 400], "itemsContainer": "ITEMS",
    "itemsQueue": true, "itemsQueueHide": true, "skinGoRightProto": "skin", "skinGoUpProto": "skin", "skinGoDownProto": "skin"},
   {"type": "DemoLevel", "id": "maze-queue", "timeGold": 10, "timeSilver": 20, "timeCooper": 30}],
  "children": [
   {"name": "nodes", "children": [{"name": "node-1", "position": [-200, 0, 0]}, {"name": "node-2", "position": [0, 0, 0]},
                                  {"name": "node-3", "position": [200, 0, 0]}]},
   {"name": "ITEMS", "children": [{"name": "item-1", "position": [200, 0, 0]}, {"name": "item-2", "position": [0, 0, 0]}]},
   {"name": "skin", "id": "skin", "active": false, "components": [{"type": "ObjectAnimationPlayer", "clips": ["roll-walker-idle", "roll-walker-walk"]}]},
   {"name": "button-left", "position": [300, -250, 0], "components": [{"type": "BoxCollider", "size": [90, 90, 10]}]},
   {"name": "button-right", "position": [440, -250, 0], "components": [{"type": "BoxCollider", "size": [90, 90, 10]}]}]}
]})");
  GameLabirinth* g = play<GameLabirinth>("maze-queue");
  ASSERT_TRUE(g && g->Playable());
  // The lookup has to find item 2 while it is inactive; the pointer is kept to see the same object
  // revealed later.
  engine::Object* second = g->findWithNameDeep("item-2");
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->activeSelf()) << "hidden until its turn";
  ASSERT_TRUE(walkRight(g, false));
  EXPECT_EQ(tw->logs().count("mission isn't complete!"), 1) << "item 2 is not next";
  EXPECT_EQ(g->itemsCount, 0);
  ASSERT_TRUE(walkRight(g, false));
  EXPECT_EQ(g->itemsCount, 1) << "item 1 at the goal is collected; the goal is not tested";
  EXPECT_FALSE(g->HasEnded());
  EXPECT_TRUE(second->activeSelf());
  // Back to junction 2, where item 2 was refused before. With item 1 collected it is next in the
  // queue, so the same junction now takes the count from 1 to 2.
  ASSERT_TRUE(walkTo(g, game::MazeGraph::getNodeTo(g->currNode, {-1, 0})));
  EXPECT_EQ(g->itemsCount, 2);
  // The second arrival on junction 3 finds nothing left to collect, so this time the goal is
  // tested and the level ends.
  ASSERT_TRUE(walkRight(g, false));
  EXPECT_TRUE(g->HasEnded()) << "every item, then the goal";
}

class AppleMazeTest : public testing_support::MazeFixture {};

TEST_F(AppleMazeTest, GoalRefusesWithApplesLeftAndTheTimerFails) {
  GameLabirinth* g = play<GameLabirinth>("demo-labirinth");
  ASSERT_TRUE(g && g->Playable());
  ASSERT_EQ(g->items.size(), 3u);
  // Goes straight for the goal. The count of 0 below also requires that this route collects no
  // apple on its way.
  ASSERT_TRUE(walkTo(g, g->lastNode()));
  EXPECT_EQ(tw->logs().count("mission isn't complete!"), 1);
  EXPECT_FALSE(g->HasEnded());
  EXPECT_EQ(g->itemsCount, 0);
  // The walk has already used part of the time, so waiting the whole copper limit from here runs
  // past it.
  wait(g->timeCopper);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(AppleMazeTest, EveryAppleThenTheHouseWins) {
  GameLabirinth* g = play<GameLabirinth>("demo-labirinth");
  ASSERT_TRUE(g);
  for (const char* apple : {"apple-1", "apple-2", "apple-3"}) {
    SCOPED_TRACE(apple);
    // The walk can also stop because the level ended under it, so the message prints the end flag,
    // the junction, the item count, the win and fail menus and the whole log to tell the causes
    // apart.
    ASSERT_TRUE(walkTo(g, nodeAt(g, apple))) << g->HasEnded() << " at " << g->currNode->name.value_or("?") << " items " << g->itemsCount << menuOpened("MENU-WIN") << menuOpened("MENU-FAIL") << tw->logs().all();
    EXPECT_EQ(g->findWithNameDeep(apple) ? 1 : 0, 1) << "a collected apple stays in the scene, faded";
  }
  // Checked after the loop and not per apple, so a route that picks up a later apple in passing
  // does not break the test.
  EXPECT_EQ(g->itemsCount, 3);
  EXPECT_EQ(g->itemsLeft(), 0);
  ASSERT_TRUE(walkTo(g, g->lastNode()));
  EXPECT_TRUE(g->HasEnded());
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  // The stars depend on how long the whole route took, so the test asks for a lower bound and not
  // for exactly three.
  EXPECT_GE(lastMenu("MENU-WIN")->stars, 2);
}

}  // namespace
