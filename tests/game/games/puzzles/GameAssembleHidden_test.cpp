// The assemble game with hidden places, played on its level scene "scene-3":
// the OK control after the last part, the hint finger, the turning copy, the
// two kinds of place, the easing by fails in a row, and a timed level that
// mistakes never fail.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "game/behaviours/FlyToTarget.h"
#include "game/data/ACCOUNT.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/AssembleOracle.h"

namespace puzzle_test {
namespace {

using game::ACCOUNT;
using game::GameAssembleHidden;

// Plays "scene-3" through simulated touches and compares the game's fields, objects and menus
// after stepping the world. The account is the input to the easing and the hint, so tests that
// need fails in a row record them before the level is opened. The drag copy is the state that
// links one drop to the next: it exists while the finger carries a part and while a wrong drop
// flies back, so tests step until it is gone before the next grab. Turns go through turnOf, which
// folds an angle above 180 below zero, so 350 reads as -10.
float turnOf(engine::Object* o) {
  float z = o->eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

class AssembleHiddenTest : public AssembleFixture {
 protected:
  // A failed load is only recorded here and the null pointer is returned, so each caller asserts
  // the result again before using it.
  GameAssembleHidden* start() {
    GameAssembleHidden* g = play<GameAssembleHidden>("scene-3");
    EXPECT_TRUE(g);
    return g;
  }
  // Compares the start of the finger's path by x alone and its end by x and y. A failed ASSERT
  // leaves only this helper, and the calling test runs on.
  void expectHint(GameAssembleHidden* g, int part) {
    game::HelpFinger_Line* finger = g->helpFinger();
    ASSERT_TRUE(finger);
    ASSERT_TRUE(finger->Pointer()->activeSelf()) << "no hint shown";
    EXPECT_NEAR(finger->posFrom.x, g->itemObject(part)->position().x, 0.01) << "hint not from part " << part;
    EXPECT_NEAR(finger->posTo.x, g->targetObject(part)->position().x, 0.01);
    EXPECT_NEAR(finger->posTo.y, g->targetObject(part)->position().y, 0.01);
  }
  void tapOk(GameAssembleHidden* g) { assemble_oracle::tapOk(*this, g); }
};

TEST_F(AssembleHiddenTest, TheLastPartStopsTheClockAndTheWinWaitsForOk) {
  GameAssembleHidden* g = start();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->itemCount(), 4);
  EXPECT_FALSE(g->buttonOk->activeInHierarchy());
  solve(g);
  // Finished() turns true with the last part, while HasEnded() stays false until OK is tapped. The
  // two must not be mixed up when the end of a level is changed.
  EXPECT_TRUE(g->Finished());
  EXPECT_FALSE(g->findWithNameDeep("tray")->activeSelf()) << "the tray stays after the last part";
  EXPECT_TRUE(g->findWithNameDeep("done-1")->activeSelf());
  // Waiting for the OK does not count: gold is 10 s.
  wait(15);
  EXPECT_FALSE(g->HasEnded());
  tapOk(g);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(ACCOUNT::GetStars("scene-3"), 3);
}

TEST_F(AssembleHiddenTest, APartTakesAChildlessPlaceOrShowsThePlacesChildren) {
  GameAssembleHidden* g = start();
  ASSERT_TRUE(g);
  // Part 0 replaces its place; part 1's place shows its own picture.
  dropRight(g, 0);
  engine::Object* part0 = g->itemObject(0);
  EXPECT_TRUE(part0->activeInHierarchy());
  EXPECT_NEAR(part0->position().x, g->targetObject(0)->position().x, 0.01);
  // With its colliders off, the placed part can no longer be hit by a press.
  EXPECT_FALSE(game::PicturePuzzle::collidersOn(part0));
  seconds(1.2);
  EXPECT_NEAR(game::ObjBase::GetAlpha(g->targetObject(0)), 0, 0.01) << "the place fades out";
  dropRight(g, 1);
  // The opposite of part 0: this place has a child, so the part itself disappears and the child
  // takes over the picture.
  EXPECT_FALSE(g->itemObject(1)->activeInHierarchy());
  EXPECT_TRUE(g->targetObject(1)->children().front()->activeInHierarchy());
  EXPECT_EQ(g->currCount, 2);
}

TEST_F(AssembleHiddenTest, TheCopyTurnsTowardItsPlaceAndThePartKeepsThePlacesTurn) {
  GameAssembleHidden* g = start();
  ASSERT_TRUE(g);
  engine::Object* part = g->itemObject(2);
  const float placeTurn = turnOf(g->targetObject(2));
  // The bounds of 2 and 23 further down rest on this turn of 25 in the scene, so a changed scene
  // stops the test here.
  ASSERT_NEAR(placeTurn, 25, 0.1);
  const engine::Vec2 from = at(part), to = at(g->targetObject(2));
  press(from);
  step(2);
  moveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
  step(2);
  ASSERT_TRUE(g->dragCopy.exists());
  // Half the way at an even rate would give about 12.5 degrees. The bounds only demand a turn
  // strictly between the start and the place, so they hold for other rates too.
  const float halfway = turnOf(g->dragCopy.object());
  EXPECT_GT(halfway, 2);
  EXPECT_LT(halfway, 23);
  moveTo(to);
  step(2);
  EXPECT_NEAR(turnOf(g->dragCopy.object()), placeTurn, 0.5);
  release();
  step(2);
  EXPECT_FALSE(g->dragCopy.exists()) << "a right drop does not fly back";
  EXPECT_NEAR(turnOf(part), placeTurn, 0.1);
}

TEST_F(AssembleHiddenTest, TheHintPointsFromTheFirstPartStillInTheTray) {
  // Two fails in a row: the hint comes back after every release.
  ACCOUNT::AddResults("scene-3", 0);
  ACCOUNT::AddResults("scene-3", 0);
  GameAssembleHidden* g = start();
  ASSERT_TRUE(g);
  expectHint(g, 0);
  press(at(g->itemObject(0)));
  step(2);
  EXPECT_FALSE(g->helpFinger()->Pointer()->activeSelf()) << "the hint stays while dragging";
  release();
  // The released part never left its spot, but its copy still has to vanish before the next part
  // can be taken.
  ASSERT_TRUE(stepUntil([&] { return !g->dragCopy.exists(); }, 2));
  dropRight(g, 0);
  ASSERT_EQ(g->currCount, 1);
  // Part 0 is visible on its place, so visibility alone cannot tell the hint which part is still
  // in the tray. It has to skip placed parts as well as hidden ones.
  ASSERT_TRUE(g->itemObject(0)->activeInHierarchy()) << "the placed part is shown on its place";
  {
    SCOPED_TRACE("after a right drop");
    expectHint(g, 1);
  }
  // The part flying back from a wrong drop is hidden and skipped.
  press(at(g->itemObject(1)));
  step(2);
  moveTo(at(g->targetObject(3)));
  step(2);
  release();
  step(2);
  // The hint must be read during the flight back: once the copy is gone, part 1 shows in the tray
  // again and would be the first choice.
  ASSERT_TRUE(g->dragCopy.exists());
  expectHint(g, 2);
}

TEST_F(AssembleHiddenTest, FailsInARowEaseTheLevel) {
  struct Case {
    int fails;
    int failCountMax;
    // The copper time grows from 45 by half to 67.5 after one fail and doubles to 90 after two.
    // Four fails give the same limits as two, so the easing stops there.
    float copper;
  } cases[] = {{0, 5, 45}, {1, 6, 67.5f}, {2, 8, 90}, {4, 8, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fails);
    newWorld();
    freshAccount();
    for (int n = 0; n < c.fails; ++n) ACCOUNT::AddResults("scene-3", 0);
    // Opening the level without starting it is enough, because the eased limits are already set by
    // then.
    GameAssembleHidden* g = open<GameAssembleHidden>("scene-3");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->failCountMax, c.failCountMax);
    EXPECT_FLOAT_EQ(g->timeCopper, c.copper);
  }
}

TEST_F(AssembleHiddenTest, MistakesNeverFailATimedLevel) {
  GameAssembleHidden* g = start();
  ASSERT_TRUE(g);
  // Seven wrong drops exceed the limit of 5 that applies without earlier fails, so a counted
  // mistake would have ended the level.
  for (int n = 0; n < 7; ++n) dropWrong(g, n % 2);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_FALSE(g->HasEnded());
  tap(at(g->itemObject(3)));  // a quick tap is dropped where it lies
  ASSERT_TRUE(stepUntil([&] { return !g->dragCopy.exists(); }, 2));
  EXPECT_TRUE(g->itemObject(3)->activeInHierarchy());
  solve(g);
  tapOk(g);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
}

// The scene written here gives a maximum of 3 mistakes and no times, so the stars follow the tries
// left.
TEST_F(AssembleHiddenTest, MistakesCountAndFailAnUntimedLevel) {
  content.write("scenes/demo-assemble-hidden.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
     "components": [{"type": "Camera", "orthographicSize": 384}]},
    {"name": "game", "components": [
      {"type": "DemoLevel", "id": "demo-assemble-hidden", "title": "t", "intro": "i", "finish": "f", "fail": "x"},
      {"type": "GameAssembleHidden", "failCountMax": 3, "remixItems": false, "progressFail": "bar",
       "targets": ["place-1", "place-2"], "items": ["part-1", "part-2"]}],
     "children": [
      {"name": "place-1", "position": [-200, 200, 0]},
      {"name": "place-2", "position": [200, 200, 0]},
      {"name": "part-1", "position": [-200, -200, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 10]}]},
      {"name": "part-2", "position": [200, -200, 0], "components": [{"type": "BoxCollider", "size": [80, 80, 10]}]},
      {"name": "bar", "components": [{"type": "ProgressBar"}]}]}]})");
  GameAssembleHidden* g = play<GameAssembleHidden>("demo-assemble-hidden");
  ASSERT_TRUE(g);
  auto* hud = display(g);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->circleMax, 3);
  dropWrong(g, 0);
  EXPECT_EQ(hud->stars, 2);
  // A right drop between two mistakes neither gives a try back nor takes one: the next mistake
  // leaves 3 - 2 = 1.
  dropRight(g, 0);
  dropWrong(g, 1);
  EXPECT_EQ(hud->stars, 1);
  EXPECT_EQ(hud->circleValue, 1);
  dropWrong(g, 1);
  EXPECT_EQ(g->failCount, 3);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

}  // namespace
}  // namespace puzzle_test
