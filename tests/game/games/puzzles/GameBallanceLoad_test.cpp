// The balance-load game on its demo scene: 1 + 1 against 2 won in three
// steps with three stars, loads moved between the pans until past the copper
// limit win with no star, a quick tap on a load, and nothing picked up while
// the win waits.
#include <cmath>

#include "engine/core/Object.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/puzzles/GameBallanceLoad.h"
#include "game/games/puzzles/GameBallanceLoad_Target.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/DragGamesOracle.h"

namespace puzzle_test {
namespace {

using game::GameBallanceLoad;
using game::GameBallanceLoad_Target;

// Carries loads onto the two pans of GameBallanceLoad and reads back the pans' weights, the step
// count, the beam and the win. A load that lands on a pan costs a step, and the win becomes
// pending once no load in play is left off the pans and both weigh the same; the menu follows
// later. Loads change places as a test goes on, so loose() and onPan() look them up anew by where
// they lie now. put() then waits until the drag copy is gone, which the next pick-up depends on.
class BalanceTest : public DragGamesFixture {
 protected:
  GameBallanceLoad* start() {
    GameBallanceLoad* g = play<GameBallanceLoad>("demo-ballance-load");
    EXPECT_TRUE(g && !g->inert());
    return g;
  }
  // A starting load of that weight still off the pans.
  static engine::Object* loose(GameBallanceLoad* g, int weight) {
    // A load weighs as much as it has children, and it is off the pans while its object is still
    // listed in itemsCells. Among equal loads the first one wins, so asking again after a drop
    // gives the next.
    for (int i = 0; i < g->itemCount(); ++i)
      for (const auto& s : g->itemsCells)
        if (engine::Object* o = g->itemObject(i); s && &s->object() == o && game::ObjBase::GetChildCount(o) == weight)
          return o;
    // Null when no such load is left; put() turns that into a test failure.
    return nullptr;
  }
  // A load lying on the pan.
  static engine::Object* onPan(GameBallanceLoad* g, int pan) {
    // Searched from the end, so of several loads on the pan the last in the item list is taken.
    for (int i = g->itemCount() - 1; i >= 0; --i)
      if (engine::Object* o = g->itemObject(i); o && o->parent() == &g->targets[pan]->object()) return o;
    return nullptr;
  }
  void put(GameBallanceLoad* g, engine::Object* load, int pan) {
    ASSERT_TRUE(load);
    carry(load, at(&g->targets[pan]->object()));
    // currDragObject is empty once the copy has landed or flown back, so this wait covers accepted
    // and refused drops alike.
    ASSERT_TRUE(stepUntil([&] { return !g->currDragObject; }, 2)) << "the drag copy stays";
    seconds(0.1);
  }
  static int weight(GameBallanceLoad* g, int pan) { return g->targets[pan]->GetCount(); }
};

TEST_F(BalanceTest, OnePlusOneAgainstTwoWinsInThreeSteps) {
  GameBallanceLoad* g = start();
  ASSERT_TRUE(g);
  // The weights of all loads together: 1 + 1 + 2.
  EXPECT_EQ(g->maxLoadCount, 4);
  EXPECT_EQ(g->stepsCountCooper, 7) << "raised to three loads + 4";
  auto* hud = display(g);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->dots, (std::vector<float>{7, 2, 4, 0}));
  engine::Object* beam = g->indicator.get();
  ASSERT_TRUE(beam);
  put(g, loose(g, 1), 0);
  EXPECT_EQ(weight(g, 0), 1);
  put(g, loose(g, 2), 1);
  EXPECT_EQ(weight(g, 1), 2);
  seconds(0.5);
  const float tilt = beam->rotation().eulerAngles().z;  // a turn about -z shows as 360 - angle
  // The upper bound of 359 rules out a beam that has hardly moved, the lower one a turn to the
  // other side.
  EXPECT_TRUE(tilt > 180 && tilt < 359) << tilt << ": the beam tips toward the heavier right pan";
  EXPECT_FALSE(g->winPending()) << "a load is still off the pans";
  // The first load of weight 1 already lies on the pan, so the same request now finds the second
  // one.
  put(g, loose(g, 1), 0);
  EXPECT_EQ(weight(g, 0), 2);
  EXPECT_EQ(g->stepsCount, 3);
  EXPECT_TRUE(g->winPending());
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(BalanceTest, StepsPastTheCopperLimitStillWinWithNoStar) {
  GameBallanceLoad* g = start();
  ASSERT_TRUE(g);
  put(g, loose(g, 1), 0);
  // Even rounds carry the load from pan 0 to 1 and odd rounds bring it back, so after six moves it
  // lies on pan 0 again. With the first drop that makes 7 steps, the copper limit itself.
  for (int k = 0; k < 6; ++k) put(g, onPan(g, k % 2), (k + 1) % 2);  // the load goes back and forth
  EXPECT_EQ(g->stepsCount, 7);
  EXPECT_EQ(weight(g, 0) + weight(g, 1), 1);
  put(g, loose(g, 1), 0);
  put(g, loose(g, 2), 1);
  // Two more drops bring the steps to 9, past the limit of 7. Running out of steps costs the stars
  // but does not end the game.
  EXPECT_EQ(g->stepsCount, 9);
  EXPECT_EQ(weight(g, 0), 2);
  EXPECT_EQ(weight(g, 1), 2);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 0);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(BalanceTest, AQuickTapOnALoadLeavesNoCopyBehind) {
  GameBallanceLoad* g = start();
  ASSERT_TRUE(g);
  engine::Object* load = loose(g, 1);
  const engine::Vec2 p = at(load);
  // The press is off the load's centre but still on its picture, and it is released without a
  // move.
  tap({p.x + 40, p.y - 30});
  ASSERT_TRUE(stepUntil([&] { return !g->currDragObject; }, 2)) << "the copy of a tapped load stays";
  // A load let go away from the pans goes back and costs no step.
  EXPECT_EQ(g->stepsCount, 0);
  EXPECT_TRUE(load->children().front()->activeInHierarchy()) << "the load shows again";
  for (int i = 0; i < g->itemCount(); ++i) EXPECT_TRUE(game::PicturePuzzle::collidersOn(g->itemObject(i))) << i;
  put(g, load, 0);
  EXPECT_EQ(weight(g, 0), 1);
}

TEST_F(BalanceTest, NoLoadIsPickedUpWhileTheWinWaits) {
  GameBallanceLoad* g = start();
  ASSERT_TRUE(g);
  put(g, loose(g, 1), 0);
  put(g, loose(g, 1), 0);
  put(g, loose(g, 2), 1);
  ASSERT_TRUE(g->winPending());
  // If this load could be lifted, the pans would hold 4 against 0 and the step count would be 4.
  // The unchanged weight and count show that the press did nothing.
  carry(onPan(g, 1), at(&g->targets[0]->object()));
  EXPECT_FALSE(g->currDragObject);
  EXPECT_EQ(weight(g, 1), 2);
  EXPECT_EQ(g->stepsCount, 3);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

}  // namespace
}  // namespace puzzle_test

namespace puzzle_test {
namespace {

// Pans of one cell each, two loads and a load with nothing to show.
const char* kSmallBalance = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
   "components": [{"type": "Camera", "orthographicSize": 384}]},
  {"name": "game", "components": [{"type": "GameBallanceLoad", "interfaceOn": false, "precision": 80,
                                   "targetsNames": ["left", "right"], "indicatorName": "beam"}],
   "children": [
     {"name": "beam"},
     {"name": "left", "position": [-200, 100, 0], "children": [{"name": "cell", "children": [{"name": "slot"}]}]},
     {"name": "right", "position": [200, 100, 0], "children": [{"name": "cell", "children": [{"name": "slot"}]}]},
     {"name": "ITEMS", "children": [
       {"name": "load-1", "position": [-200, -200, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 4]}],
        "children": [{"name": "w", "components": [{"type": "SpriteRenderer", "picture": "drag-games/weight.png"}]}]},
       {"name": "load-2", "position": [200, -200, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 4]}],
        "children": [{"name": "w", "components": [{"type": "SpriteRenderer", "picture": "drag-games/weight.png"}]}]},
       {"name": "load-3", "position": [0, -200, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 4]}]}]}]}
]})";

TEST_F(BalanceTest, ADropOnAFullPanIsADropOnNoPanAndAnEmptyLoadIsLeftOut) {
  tw->load(kSmallBalance);
  // The scene is loaded directly rather than through play(), so the test fetches the running game
  // itself and waits for its start.
  auto* g = dynamic_cast<GameBallanceLoad*>(game::Game::currGame.get());
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->started; }, 3));
  EXPECT_EQ(g->itemCount(), 2) << "the load without pictures is out of play";
  // Two loads with one picture each. The third has no children and adds nothing.
  EXPECT_EQ(g->maxLoadCount, 2);
  EXPECT_TRUE(tw->logs().contains("load-3")) << tw->logs().all();
  put(g, g->itemObject(0), 0);
  ASSERT_EQ(weight(g, 0), 1);
  engine::Object* second = loose(g, 1);
  put(g, second, 0);  // the left pan is full
  EXPECT_EQ(weight(g, 0), 1);
  // The refused drop is treated like one beside the pans: the load returns and the step count
  // stays at 1.
  EXPECT_EQ(g->stepsCount, 1);
  EXPECT_TRUE(second->children().front()->activeInHierarchy()) << "the load came back";
  // The pan is full only because of this very load, so its cell must count as free for it. Putting
  // it back is still a step.
  put(g, onPan(g, 0), 0);  // its own load may go back onto the full pan
  EXPECT_EQ(weight(g, 0), 1);
  EXPECT_EQ(g->stepsCount, 2);
  put(g, second, 1);
  // One against one balances. The load without pictures still lies off the pans but must not hold
  // up the win.
  EXPECT_TRUE(g->winPending());
}

// No load shows anything: nothing weighs, and the beam stays level.
TEST_F(BalanceTest, WithoutAnyWeightTheBeamStaysLevel) {
  tw->load(R"({"objects": [
    {"name": "game", "components": [{"type": "GameBallanceLoad", "interfaceOn": false,
                                     "targetsNames": ["left", "right"], "indicatorName": "beam"}],
     "children": [{"name": "beam"}, {"name": "left"}, {"name": "right"},
                  {"name": "ITEMS", "children": [{"name": "load-1"}]}]}]})");
  auto* g = dynamic_cast<GameBallanceLoad*>(game::Game::currGame.get());
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->inert());
  // Weighing against a total of zero invites a division by zero, which would give the beam an
  // infinite or undefined angle. Hence the finite check before the comparison with 0.
  g->indicateLoad(0, 1, 0);  // a weight against a total of none
  seconds(0.6);
  const float z = g->indicator->rotation().eulerAngles().z;
  EXPECT_TRUE(std::isfinite(z));
  EXPECT_NEAR(z, 0, 1e-3);
}

}  // namespace
}  // namespace puzzle_test
