// The rotating tiles, played on the real level scenes: won quickly and
// slowly, lost by the timer, eased after fails, and the turning rules.
#include <cmath>

#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/games/puzzles/GamePuzzleRotate.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/RotateOracle.h"
#include "tests/game/games/puzzles/StoryPuzzleFixture.h"

namespace story_puzzle_test {
namespace {

using game::GamePuzzleRotate;
using game::PicturePuzzle;

using rotate_oracle::tapsNeeded;

class RotateTest : public StoryPuzzleFixture {
 protected:
  // These helpers hand the fixture to the shared oracle, which needs it to tap tiles and let time
  // pass.
  void turn(GamePuzzleRotate* g, engine::Object* tile) { rotate_oracle::turn(*this, g, tile); }
  void solve(GamePuzzleRotate* g) { rotate_oracle::solve(*this, g); }
  void tapFinish(GamePuzzleRotate* g) { rotate_oracle::tapFinish(*this, g); }
};

TEST_F(RotateTest, SetUpTurnsEveryTileAwayAndThePointerMarksTheLastOne) {
  for (const char* scene : {"scene-0A", "scene-4A"}) {
    SCOPED_TRACE(scene);
    newWorld();
    GamePuzzleRotate* g = play<GamePuzzleRotate>(scene);
    ASSERT_TRUE(g);
    const auto tiles = g->tileObjects();
    ASSERT_EQ(tiles.size(), std::string(scene) == "scene-0A" ? 6u : 12u);
    for (engine::Object* tile : tiles) {
      // With quarter turns, a tile that starts at 90 degrees needs three taps and one at 180 needs
      // two. A result of 0 would be a tile already home, and 1 a tile that a single tap solves.
      const int taps = tapsNeeded(tile);
      EXPECT_TRUE(taps == 2 || taps == 3) << tile->name() << " starts " << taps << " taps from home";
      EXPECT_TRUE(PicturePuzzle::collidersOn(tile));
    }
    EXPECT_EQ(g->ItemsOnPlaceCount(), 0);
    engine::Object* pointer = g->helperPointer.get();
    ASSERT_TRUE(pointer);
    EXPECT_TRUE(pointer->activeInHierarchy());
    EXPECT_NEAR(pointer->position().x, tiles.back()->position().x, 0.01);
    EXPECT_NEAR(pointer->position().y, tiles.back()->position().y, 0.01);
    // The tile tapped is the first and not the marked last one, so a tap on another tile hides the
    // pointer too.
    turn(g, tiles.front());
    EXPECT_FALSE(pointer->activeInHierarchy()) << "the pointer stays after the first tap";
  }
}

TEST_F(RotateTest, WonQuicklyOrSlowlyEarnsTheStarsOfItsTime) {
  // scene-0A: gold 10 s, silver 30 s, copper 120 s.
  struct Case {
    double idle;
    int stars;
  } cases[] = {{0, 3}, {15, 2}, {45, 1}};
  // The idle time plus the solving must land between two thresholds: 15 s is past gold but leaves
  // room before silver at 30, and 45 s is past silver but well before copper at 120.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idle);
    newWorld();
    GamePuzzleRotate* g = play<GamePuzzleRotate>("scene-0A");
    ASSERT_TRUE(g);
    wait(c.idle);
    solve(g);
    EXPECT_TRUE(g->finish);
    EXPECT_FALSE(g->started) << "the level clock runs on behind the finish button";
    // A finished picture takes no more taps, so no tile can be turned away again behind the finish
    // button.
    for (engine::Object* tile : g->tileObjects()) EXPECT_FALSE(PicturePuzzle::collidersOn(tile));
    seconds(1.1);  // the fades
    // The tiles fade out while the whole picture fades in over them.
    EXPECT_NEAR(game::ObjBase::GetAlpha(g->container()), 0, 1e-3);
    EXPECT_NEAR(game::ObjBase::GetAlpha(g->pic.get()), 1, 1e-3);
    // Time spent on the finish button does not count.
    wait(20);
    tapFinish(g);
    const auto* win = lastMenu("MENU-WIN");
    ASSERT_TRUE(win);
    EXPECT_EQ(win->stars, c.stars);
    EXPECT_EQ(game::ACCOUNT::GetStars("scene-0A"), c.stars);
    // The account keeps the best result, so without a fresh one the 3 stars of the first case
    // would hide the 2 and 1 that follow.
    freshAccount();
  }
}

TEST_F(RotateTest, TheTimerFailsTheLevelAndEachFailInARowGivesMoreTime) {
  // The slowest threshold of scene-4A (90 s) x1, x1.5, x2, x2.
  const float copper[] = {90, 135, 180, 180};
  // The account is deliberately kept between passes: each one fails the level and so sets up the
  // longer time of the next. From the third pass on the factor stays at 2, so 180 comes twice.
  for (int fails = 0; fails < 4; ++fails) {
    SCOPED_TRACE(fails);
    newWorld();
    GamePuzzleRotate* g = play<GamePuzzleRotate>("scene-4A");
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->timeCopper, copper[fails]);
    EXPECT_EQ(game::ACCOUNT::GetFailsInRow("scene-4A"), fails);
    // One second before the threshold there is no fail yet; the two seconds after it carry the
    // clock one second past.
    wait(copper[fails] - 1);
    EXPECT_FALSE(lastMenu("MENU-FAIL"));
    wait(2);
    EXPECT_TRUE(lastMenu("MENU-FAIL"));
    EXPECT_FALSE(g->started);
  }
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-4A"), 0);
}

TEST_F(RotateTest, QuarterTurnsBringATileHomeAndTurnItAwayAgain) {
  GamePuzzleRotate* g = play<GamePuzzleRotate>("scene-0A");
  ASSERT_TRUE(g);
  const auto tiles = g->tileObjects();
  // Every other tile home: tile 0 decides the finish, tile 1 is turned away and back.
  for (engine::Object* tile : tiles) tile->setLocalRotation({});
  struct Case {
    float start;
    int taps;
  } cases[] = {{90, 3}, {180, 2}, {270, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    tiles[0]->setLocalRotation(engine::Quat::axisAngle({0, 0, 1}, c.start));
    // Stops one tap short of home. From 90 degrees two turns lead to 270, from 180 one turn does,
    // and from 270 none is needed.
    for (int n = 1; n < c.taps; ++n) {
      turn(g, tiles[0]);
      EXPECT_FALSE(g->ItemOnPlace(tiles[0]));
    }
    // A home tile turns away when tapped; three more turns bring it back.
    turn(g, tiles[1]);
    // Tile 0 is still one turn short here, so bringing tile 1 back home cannot finish the game.
    EXPECT_FALSE(g->ItemOnPlace(tiles[1]));
    for (int n = 0; n < 3; ++n) turn(g, tiles[1]);
    EXPECT_TRUE(g->ItemOnPlace(tiles[1]));
    EXPECT_FALSE(g->finish);
    // The last case keeps tile 0 at 270 degrees, so that the turn after the loop finishes the
    // game.
    if (c.start == 270) break;
    // Back to the case's start for the next one.
    turn(g, tiles[0]);
    EXPECT_TRUE(g->ItemOnPlace(tiles[0])) << "a full turn counts as home";
    EXPECT_TRUE(g->finish);
    // The finish switched the tiles' taps off and a restart switches them on again. It also
    // shuffles, so all tiles have to be put home once more.
    g->restartGame();
    for (engine::Object* tile : tiles) tile->setLocalRotation({});
  }
  turn(g, tiles[0]);
  EXPECT_TRUE(g->finish);
}

TEST_F(RotateTest, TapsWhileATileTurnsAreIgnored) {
  GamePuzzleRotate* g = play<GamePuzzleRotate>("scene-0A");
  ASSERT_TRUE(g);
  const auto tiles = g->tileObjects();
  const engine::Quat before0 = tiles[0]->localRotation(), before1 = tiles[1]->localRotation();
  press(at(tiles[0]));
  release();
  // The first turn runs for 0.2 s: these land inside it.
  tap(at(tiles[1]));
  tap(at(tiles[0]));
  // The colliders coming back on mark the end of the turn.
  ASSERT_TRUE(stepUntil([&] { return PicturePuzzle::collidersOn(tiles[0]); }, 1));
  seconds(0.1);
  const engine::Quat turned = before0 * engine::Quat::axisAngle({0, 0, 1}, 90);
  // Absolute values are compared because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::fabs(tiles[0]->localRotation().z), std::fabs(turned.z), 1e-3) << "one quarter turn only";
  EXPECT_NEAR(tiles[1]->localRotation().z, before1.z, 1e-5);
  EXPECT_NEAR(tiles[1]->localRotation().w, before1.w, 1e-5);
}

TEST_F(RotateTest, AReshuffleAfterTheFinishMakesTheTilesPlayableAgain) {
  GamePuzzleRotate* g = play<GamePuzzleRotate>("scene-0A");
  ASSERT_TRUE(g);
  solve(g);
  ASSERT_TRUE(g->finish);
  // Lets the finish fades end, so the checks after the restart see them run the other way from
  // their end values.
  seconds(1.1);
  g->restartGame();
  EXPECT_FALSE(g->finish);
  EXPECT_EQ(g->ItemsOnPlaceCount(), 0);
  for (engine::Object* tile : g->tileObjects()) EXPECT_TRUE(PicturePuzzle::collidersOn(tile)) << tile->name();
  EXPECT_TRUE(g->buttonFinish.get()->activeInHierarchy()) << "the finish button stays";
  seconds(1.1);
  EXPECT_NEAR(game::ObjBase::GetAlpha(g->container()), 1, 1e-3);
  EXPECT_NEAR(game::ObjBase::GetAlpha(g->pic.get()), 0, 1e-3);
  // The new shuffle can be played to the end, and the level is won once.
  solve(g);
  EXPECT_TRUE(g->finish);
  tapFinish(g);
  // A second tap on the finish button before the win menu is due must not win the level again.
  tap(at(g->buttonFinish.get()));
  seconds(1.2);
  // The wins are counted, since looking up the last menu could not tell one win from two.
  int wins = 0;
  for (const auto& m : menus) wins += m.menuName == "MENU-WIN";
  EXPECT_EQ(wins, 1);
}

}  // namespace
}  // namespace story_puzzle_test
