// The sliding-tile board and the sliding-tile puzzle: the board's free
// directions and shuffle on plain objects, and the real level played to the
// end by a breadth-first search over the board's arrangements.
#include <array>
#include <map>
#include <queue>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/behaviours/ObjectDragAxis.h"
#include "game/data/ACCOUNT.h"
#include "game/games/puzzles/GamePyatnashki.h"
#include "game/games/puzzles/MatrixObjs.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/game/games/puzzles/SlideOracle.h"
#include "tests/game/games/puzzles/StoryPuzzleFixture.h"

namespace story_puzzle_test {
namespace {

using engine::Object;
using engine::Vec2;
using game::GamePyatnashki;
using game::MatrixObjs;
using game::PicturePuzzle;

// ---- The board ----------------------------------------------------------------------

class SlideBoardTest : public ::testing::Test {
 protected:
  // A grid of plain objects `w` apart, `h` apart, in reading order from the top-left.
  std::vector<Object*> grid(int nx, int ny, float w = 100, float h = 80, int count = -1) {
    // Tiles are laid row by row: index 4 of a grid 3 wide gets column 1, row 1, so x = w and y =
    // -h, since rows run downward. A negative count fills the grid; a smaller one leaves the last
    // cells in reading order empty, which is how the tests get their hole.
    std::vector<Object*> out;
    if (count < 0) count = nx * ny;
    for (int i = 0; i < count; ++i) {
      Object* o = tw.world().createObject("tile-" + std::to_string(i + 1), nullptr);
      o->setPosition({w * (i % nx), -h * (i / nx), 0});
      out.push_back(o);
    }
    return out;
  }
  testing_support::TestWorld tw;
};

// With eight tiles in nine cells the hole is at (2, 2). GetFreeDir must give the full step into
// it, in world units, and a zero vector for the hole itself and for cells that are diagonal to it
// or further off.
TEST_F(SlideBoardTest, OnlyTheNeighboursOfTheHoleSlideTowardIt) {
  // 3 x 3 with the bottom-right cell empty.
  MatrixObjs m(grid(3, 3, 100, 80, 8));
  ASSERT_EQ(m.nx, 3);
  ASSERT_EQ(m.ny, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const Vec2 d = m.GetFreeDir(x, y);
      Vec2 want{0, 0};
      if (x == 1 && y == 2) want = {100, 0};   // left of the hole
      if (x == 2 && y == 1) want = {0, -80};   // above it
      EXPECT_NEAR(d.x, want.x, 1e-4);
      EXPECT_NEAR(d.y, want.y, 1e-4);
      // IsMovable has to agree with GetFreeDir: true exactly where the free direction is not zero.
      EXPECT_EQ(m.IsMovable(x, y), want.x != 0 || want.y != 0);
    }
  // Outside the grid: nothing to read, nothing written.
  EXPECT_EQ(m.GetObject(3, 0), nullptr);
  // The write outside the grid has no result to compare; it only has to be harmless. Looking up
  // null must give (-1, -1) and not the coordinates of the empty cell.
  m.SetObject(-1, 0, m.GetObject(0, 0));
  EXPECT_EQ(m.GetPos(nullptr), (Vec2{-1, -1}));
}

TEST_F(SlideBoardTest, TheGridSizeComesFromExactlyEqualPositions) {
  struct Case {
    int nx, ny;
    float nudge;  // added to the x of the second tile of the first row
    // In the nudged 3 x 3 case objs[3], which starts the second row, moves from x = 0 to 0.001.
    // The distinct x values are then 0, 0.001, 100 and 200, so four columns are expected, while y
    // still has three values.
    int wantNx, wantNy;
  } cases[] = {{3, 3, 0, 3, 3}, {3, 3, 0.001f, 4, 3}, {4, 1, 0, 4, 1}, {1, 3, 0, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nx << "x" << c.ny << " +" << c.nudge);
    auto objs = grid(c.nx, c.ny);
    if (c.nudge != 0) objs[3]->setPosition(objs[3]->position() + engine::Vec3{c.nudge, 0, 0});
    MatrixObjs m(objs);
    EXPECT_EQ(m.nx, c.wantNx);
    EXPECT_EQ(m.ny, c.wantNy);
  }
}

// Three tiles in four cells leave a hole at the end, and even the tile right beside it must report
// no move.
TEST_F(SlideBoardTest, InOneRowOrColumnNothingCanSlide) {
  for (bool row : {true, false}) {
    SCOPED_TRACE(row ? "row" : "column");
    auto objs = row ? grid(4, 1, 100, 80, 3) : grid(1, 4, 100, 80, 3);
    // The size is passed in here because three tiles show only three distinct positions, so a size
    // read from them would leave out the cell of the hole.
    MatrixObjs m(row ? 4 : 1, row ? 1 : 4, objs);
    for (int x = 0; x < m.nx; ++x)
      for (int y = 0; y < m.ny; ++y) EXPECT_FALSE(m.IsMovable(x, y));
  }
}

// A walk through all 16 cells checks two things together: the count shows that 15 cells are
// filled, and the position of each tile must match the cell it was found in. A tile held by two
// cells would fail the position check for one of them.
TEST_F(SlideBoardTest, TheShuffleKeepsEveryTileOnTheGridAndItsOwnCell) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    engine::Random random(seed);
    auto objs = grid(4, 4, 90, 90, 15);
    MatrixObjs m(objs, &random);
    m.Remix();
    int tiles = 0;
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y)
        if (Object* o = m.GetObject(x, y)) {
          ++tiles;
          EXPECT_NEAR(o->position().x, 90.0f * x, 1e-3) << o->name();
          EXPECT_NEAR(o->position().y, -90.0f * y, 1e-3) << o->name();
        }
    EXPECT_EQ(tiles, 15);
    // The next seed builds tiles with the same names, so this round's tiles are removed from the
    // world first. The matrix still holds their pointers but is not used again.
    for (Object* o : objs) tw.world().destroy(o);
  }
}

// ---- The game -------------------------------------------------------------------------

using slide_oracle::Board;
using slide_oracle::boardOf;
using slide_oracle::solve;

class SlideTest : public StoryPuzzleFixture {
 protected:
  // The share is the part of a cell that the finger drags the piece. The default of 0.8 is past
  // the half that a tile must cross to stay in the hole; the tests pass less to make it slide
  // back.
  void slide(GamePyatnashki* g, int piece, float share = 0.8f) { slide_oracle::slide(*this, g, piece, share); }
  void dismissHelp() { slide_oracle::dismissHelp(*this); }
};

TEST_F(SlideTest, TheLevelSolvedByASearchWinsWithinItsFastestTime) {
  GamePyatnashki* g = play<GamePyatnashki>("scene-8A");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 8u);
  EXPECT_EQ(g->tileObjects().back()->name(), "tile-8") << "the last piece is taken away";
  // A board lists, cell by cell, the index of the piece lying there, with -1 for the hole. The
  // moves from the solver are piece indices to be slid in that order.
  const Board start = boardOf(g);
  const std::vector<int> moves = solve(start);
  ASSERT_FALSE(moves.empty()) << "the shuffle left nothing to do, or no way back";
  dismissHelp();
  const double t0 = g->startTime;
  for (int piece : moves) {
    // The search gives a shortest way, so the solved picture cannot turn up before the last move;
    // an earlier finish would be a false win.
    ASSERT_FALSE(g->finish);
    slide(g, piece);
  }
  EXPECT_TRUE(g->finish);
  EXPECT_EQ(boardOf(g), (Board{0, 1, 2, 3, 4, 5, 6, 7, -1}));
  // Once solved, the tiles give up their colliders, so no further touch can disturb the picture.
  for (Object* tile : g->tileObjects()) EXPECT_FALSE(PicturePuzzle::collidersOn(tile));
  EXPECT_LT(now() - t0, 40) << moves.size() << " moves";
  tap(at(g->buttonFinish.get()));
  seconds(1.2);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-8A"), 3);
}

TEST_F(SlideTest, HalfACellOrLessSlidesBackAndLeavesTheBoard) {
  GamePyatnashki* g = play<GamePyatnashki>("scene-8A");
  ASSERT_TRUE(g);
  dismissHelp();
  const Board before = boardOf(g);
  int piece = -1;
  // A zero dragTo marks a tile with nowhere to go. The loop does not stop at the first match, so
  // the last movable piece is used.
  for (size_t i = 0; i < g->items.size(); ++i)
    if (PicturePuzzle::collidersOn(&g->items[i]->object()) && g->items[i]->dragTo.length() > 0) piece = int(i);
  ASSERT_GE(piece, 0);
  // The base position is taken before any drag and is in local space, hence the comparison with
  // localPosition below.
  const engine::Vec3 anchor = g->items[piece]->getBasePos();
  for (float share : {0.3f, 0.45f}) {
    SCOPED_TRACE(share);
    slide(g, piece, share);
    EXPECT_EQ(boardOf(g), before);
    EXPECT_NEAR(engine::Vec3::distance(g->items[piece]->object().localPosition(), anchor), 0, 1e-3);
  }
  // After the first rest only the neighbours of the hole can be touched.
  for (const auto& h : g->items)
    EXPECT_EQ(PicturePuzzle::collidersOn(&h->object()), h->dragTo.length() > 0) << h->object().name();
}

TEST_F(SlideTest, AfterTheHelpHandATileThatCannotMoveIsTouchedInVain) {
  GamePyatnashki* g = play<GamePyatnashki>("scene-8A");
  ASSERT_TRUE(g);
  for (const auto& h : g->items) EXPECT_FALSE(PicturePuzzle::collidersOn(&h->object())) << "frozen for the hand";
  dismissHelp();
  // Right after the hand even blocked tiles can be touched; the colliders are narrowed to the
  // movable ones only after a first touch has ended, as the last loop checks.
  for (const auto& h : g->items) EXPECT_TRUE(PicturePuzzle::collidersOn(&h->object())) << "free after the hand";
  const Board before = boardOf(g);
  game::ObjectDragAxis* stuck = nullptr;
  for (const auto& h : g->items)
    if (h->dragTo.length() == 0) stuck = h.get();
  ASSERT_TRUE(stuck);
  const Vec2 p = at(&stuck->object());
  // Cells are 160 apart, so 120 is three quarters of a cell. A tile free to move would change
  // cells with this drag, which shows that it is the blocked direction that holds this one.
  drag(p, p + Vec2{120, 0});
  ASSERT_TRUE(stepUntil([&] { return g->currentItemId == 0 && !stuck->IsBack(); }, 3));
  EXPECT_EQ(boardOf(g), before);
  EXPECT_NEAR(at(&stuck->object()).x, p.x, 1e-3);
  for (const auto& h : g->items)
    EXPECT_EQ(PicturePuzzle::collidersOn(&h->object()), h->dragTo.length() > 0) << h->object().name();
}

TEST_F(SlideTest, ATileTakenWhileAnotherGlidesHomeDoesNotStallTheBoard) {
  GamePyatnashki* g = play<GamePyatnashki>("scene-8A");
  ASSERT_TRUE(g);
  dismissHelp();
  // Two tiles beside the hole; the later one in piece order keeps its collider
  // while the first glides into the hole.
  std::vector<int> movable;
  for (size_t i = 0; i < g->items.size(); ++i)
    if (g->items[i]->dragTo.length() > 0) movable.push_back(int(i));
  // On a 3 x 3 board the hole has two neighbours in a corner, three at an edge and four in the
  // centre, so two are always there.
  ASSERT_GE(movable.size(), 2u);
  game::ObjectDragAxis* a = g->items[movable[0]].get();
  game::ObjectDragAxis* b = g->items[movable[1]].get();
  const Vec2 pa = at(&a->object()), pb = at(&b->object());
  const engine::Vec3 toA = a->dragTo;
  // Just over half a cell: the rest of the glide takes several frames.
  press(pa);
  moveTo(pa + Vec2{toA.x, toA.y} * 0.3f);
  // 0.55 of a 160 cell is 88 units, which leaves 72 for the tile to glide by itself.
  moveTo(pa + Vec2{toA.x, toA.y} * 0.55f);
  auto& input = world().service<engine::Input>();
  input.fingerUp(0);
  ASSERT_TRUE(stepUntil([&] { return a->IsBack(); }, 0.1)) << "the first tile is not gliding";
  // At once the other one; the finger wanders off the board and is held there
  // until the first is home, then let go.
  press(pb);
  // The overlap is the point of the test: if the first tile were already home, the second press
  // would be an ordinary one.
  ASSERT_TRUE(a->IsBack()) << "the first tile came to rest too soon";
  moveTo((pb + Vec2{330, -60}) * 0.5f);
  moveTo({330, -60});  // beside the board
  ASSERT_TRUE(stepUntil([&] { return !a->IsBack(); }, 2));
  seconds(0.2);
  release();
  ASSERT_TRUE(stepUntil([&] { return !b->IsBack(); }, 3));
  seconds(0.2);
  // The board is whole and can be played on.
  int placed = 0, touchable = 0;
  // This local hides the fixture's now() for the rest of the test.
  const Board now = boardOf(g);
  for (int cell : now) placed += cell >= 0;
  EXPECT_EQ(placed, 8);
  for (const auto& h : g->items) touchable += PicturePuzzle::collidersOn(&h->object());
  // Two is the fewest neighbours a hole can have, so a lower count means that colliders were left
  // off after the overlapping touches.
  EXPECT_GE(touchable, 2) << "no tile can be touched any more";
  for (size_t i = 0; i < g->items.size(); ++i) {
    const Vec2 cell = g->matrix->GetPos(&g->items[i]->object());
    const Vec2 p = at(&g->items[i]->object());
    // Each tile must rest at the centre of the cell the matrix gives it: columns at -220, -60 and
    // 100, rows at 130, -30 and -190. This catches a tile stranded between cells although the
    // matrix has it placed.
    EXPECT_NEAR(p.x, -220 + 160 * cell.x, 0.5) << g->items[i]->object().name();
    EXPECT_NEAR(p.y, 130 - 160 * cell.y, 0.5) << g->items[i]->object().name();
  }
  // Playing on to the finish proves that the arrangement can still be solved, not just that it
  // looks whole.
  const std::vector<int> moves = solve(now);
  for (int piece : moves) slide(g, piece);
  EXPECT_TRUE(g->finish);
}

TEST_F(SlideTest, TheShuffleNeverHandsOverTheSolvedPicture) {
  // A 2 x 2 board: a walk of 8 or 9 moves often ends where it began.
  std::string tiles;
  // The tiles are written in solved reading order; i = 2, for example, gives tile-3 at (0, -160).
  for (int i = 0; i < 4; ++i) {
    if (i) tiles += ",";
    tiles += R"({"name": "tile-)" + std::to_string(i + 1) + R"(", "position": [)" + std::to_string(160 * (i % 2)) +
             ", " + std::to_string(-160 * (i / 2)) +
             R"(, 0], "components": [{"type": "MeshRenderer", "material": "story-pictures"},
                 {"type": "SpriteTextureMap2D", "pictureName": "story-8A-tile-1.png"}]})";
  }
  content.write("scenes/slide-test-2x2.json", R"({"objects": [{"name": "game", "components": [{"type": "GamePyatnashki", "interfaceOn": false}],
      "children": [{"name": "PUZZLE", "children": [)" + tiles + "]}]}]}");
  // Three tiles and a hole on a 2 x 2 board can reach just 12 arrangements, one of them solved, so
  // a run of 40 seeds gives a shuffle many chances to land on it.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Each seed gets a new world, so the game pointer is fetched again every time; the scene file
    // is written once and reopened.
    newWorld(seed);
    GamePyatnashki* g = open<GamePyatnashki>("slide-test-2x2");
    ASSERT_TRUE(g);
    // Four tiles are in the scene and three remain as pieces, because the last one makes room for
    // the hole.
    ASSERT_EQ(g->items.size(), 3u);
    EXPECT_FALSE(g->isFinish());
  }
}

}  // namespace
}  // namespace story_puzzle_test
