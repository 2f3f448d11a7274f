/*
 * Ties story level ids to functions that play a level through to its win. A player written for one
 * concrete game class is wrapped into a common signature that takes the base game, and the
 * downcast is checked when the oracle runs, not when the table is built. The table is made on the
 * first request and only read afterwards. Oracles return nothing, so a caller learns of trouble
 * from the test's recorded failures.
 */
#include "tests/catalogue/StoryOracles.h"

#include <gtest/gtest.h>

#include "game/games/paths/GameRunHarvest.h"
#include "tests/game/games/arcade/CatchRopeOracle.h"
#include "tests/game/games/arcade/CraneCatchOracle.h"
#include "tests/game/games/arcade/HelixOracle.h"
#include "tests/game/games/arcade/SourcesOracle.h"
#include "tests/game/games/paths/RunFixture.h"
#include "tests/game/games/puzzles/AssembleOracle.h"
#include "tests/game/games/puzzles/DragGamesOracle.h"
#include "tests/game/games/puzzles/JigsawOracle.h"
#include "tests/game/games/puzzles/RollTheBallOracle.h"
#include "tests/game/games/puzzles/RotateOracle.h"
#include "tests/game/games/puzzles/ShiftOracle.h"
#include "tests/game/games/puzzles/SlideOracle.h"
#include "tests/game/games/tap_throw/ActionSetOracle.h"
#include "tests/game/games/tap_throw/CatchSortOracle.h"
#include "tests/game/games/tap_throw/SlingOracle.h"

namespace story {
namespace {

using testing_support::PlayFixture;

// An oracle for the game class G: the level's game must be one.
template <class G>
Oracle of(std::function<void(PlayFixture&, G*)> play) {
  // The closure keeps its own copy of play, so the oracle can outlive the call that made it.
  return [play](PlayFixture& f, game::Game* g) {
    // A class derived from G passes too; a null g gives null here and fails the next check like a
    // wrong class.
    G* game = dynamic_cast<G*>(g);
    // A fatal assertion returns from this closure only, so play is never handed a null game, but
    // the caller runs on.
    ASSERT_NE(game, nullptr) << "the level plays another game than its oracle's";
    play(f, game);
  };
}

void rotate(PlayFixture& f, game::GamePuzzleRotate* g) {
  rotate_oracle::solve(f, g);
  // A fatal failure inside solve leaves only solve, so without this test the finish would be
  // tapped on an unsolved puzzle.
  if (!::testing::Test::HasFatalFailure()) rotate_oracle::tapFinish(f, g);
}

void assemble(PlayFixture& f, game::GameAssemble* g) { assemble_oracle::solve(f, g); }

void assembleHidden(PlayFixture& f, game::GameAssembleHidden* g) {
  assemble_oracle::solve(f, g);
  // A finished hidden-places picture waits for its OK button, which the plain assemble oracle does
  // not press.
  if (!::testing::Test::HasFatalFailure()) assemble_oracle::tapOk(f, g);
}

void jigsaw(PlayFixture& f, game::GamePuzzle* g) { puzzle_test::solve(f, g); }

// The runner hops to the lane of each wrapper ahead until the road ends.
void harvest(PlayFixture& f, game::GameRunHarvest* g) {
  // A limit in fixture time: entered at 5, no new steering starts from 85 on. Running out records
  // no failure here.
  const double limit = f.now() + 80;
  while (!g->HasEnded() && f.now() < limit) run_oracle::steerToItems(f, g, g->lanes);
}

}  // namespace

const std::map<std::string, Oracle>& levelOracles() {
  // Built once by the lambda called in place; later calls return the same map.
  static const std::map<std::string, Oracle> table = [] {
    std::map<std::string, Oracle> t;
    const Oracle rotating = of<game::GamePuzzleRotate>(rotate);
    const Oracle assembling = of<game::GameAssemble>(assemble);
    const Oracle jigsawing = of<game::GamePuzzle>(jigsaw);
    const Oracle rolling = of<game::GameRollTheBallSteps>(
        [](PlayFixture& f, game::GameRollTheBallSteps* g) { roll_test::solve(f, g); });
    for (const char* id : {"scene-0A", "scene-4A"}) t[id] = rotating;
    // Ids match whole, and neighbours may differ in game: scene-5 and scene-5B assemble, while
    // scene-5A has an action-set oracle below.
    for (const char* id : {"scene-1B", "scene-2B", "scene-3A", "scene-4B", "scene-5", "scene-5B", "scene-6A",
                           "scene-6B", "scene-9B", "scene-10A", "scene-10B", "scene-12B"})
      t[id] = assembling;
    for (const char* id : {"scene-4", "scene-11A"}) t[id] = jigsawing;
    for (const char* id : {"scene-7", "scene-9"}) t[id] = rolling;
    t["scene-1"] = of<game::GameDragTo>([](PlayFixture& f, game::GameDragTo* g) { drag_oracle::solve(f, g); });
    t["scene-1A"] = of<game::GameCatchSort>(
        [](PlayFixture& f, game::GameCatchSort* g) { catch_sort_oracle::catchRightItems(f, g, 80); });
    t["scene-2"] = of<game::GamePaint>([](PlayFixture& f, game::GamePaint* g) { drag_oracle::solve(f, g); });
    t["scene-2A"] =
        of<game::GameRollTheBall>([](PlayFixture& f, game::GameRollTheBall* g) { roll_test::solve(f, g); });
    t["scene-3"] = of<game::GameAssembleHidden>(assembleHidden);
    t["scene-5A"] =
        of<game::GameActionSet>([](PlayFixture& f, game::GameActionSet* g) { action_set_oracle::solve(f, g); });
    t["scene-6"] = of<game::GameLauncher>([](PlayFixture& f, game::GameLauncher* g) { sling_oracle::solve(f, g); });
    t["scene-7A"] = of<game::GamePuzzleLine>([](PlayFixture& f, game::GamePuzzleLine* g) { shift_oracle::solve(f, g); });
    t["scene-8"] = of<game::GameSources>([](PlayFixture& f, game::GameSources* g) { sources_oracle::solve(f, g); });
    t["scene-8A"] = of<game::GamePyatnashki>([](PlayFixture& f, game::GamePyatnashki* g) { slide_oracle::solve(f, g); });
    t["scene-9A"] = of<game::GameRunHarvest>(harvest);
    t["scene-10"] = of<game::GameHelixJump>(
        [](PlayFixture& f, game::GameHelixJump* g) { helix_oracle::dropThroughGaps(f, g, 60); });
    t["scene-11"] =
        of<game::GameCatchRope>([](PlayFixture& f, game::GameCatchRope* g) { catch_rope_oracle::solve(f, g); });
    t["scene-12"] =
        of<game::GameCraneCatch>([](PlayFixture& f, game::GameCraneCatch* g) { crane_oracle::solve(f, g); });
    return t;
  }();
  // The map is const, so look ids up with find or at; operator[] will not compile.
  return table;
}

}  // namespace story
