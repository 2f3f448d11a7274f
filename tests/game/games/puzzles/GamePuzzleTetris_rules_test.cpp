// The rules of the block-shape picture on small test scenes: the grid, the
// deal, moves, turns, the in-place test, the checks after each press, the
// settling, the OK button, the wrapping of shapes and the single-column grid.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/data/RecordLocalization.h"
#include "tests/game/games/puzzles/TetrisTest.h"

namespace tetris_test {
namespace {

using engine::Key;
using engine::Vec2;
using engine::Vec3;
using game::GamePuzzleTetris;
using game::GamePuzzleTetris_Item;

GamePuzzleTetris_Item* shape(GamePuzzleTetris* g, const std::string& name) {
  engine::Object* o = g->container ? g->container->find(name) : nullptr;
  return o ? o->getComponent<GamePuzzleTetris_Item>() : nullptr;
}

Vec3 originOf(const GamePuzzleTetris_Item* item) { return item->object().position(); }

void unturn(GamePuzzleTetris_Item* item) {
  while (item->angle != 0) item->Rotate(90);
}

void putAt(GamePuzzleTetris_Item* item, Vec2 p) { item->object().setPosition({p.x, p.y, originOf(item).z}); }

bool near(Vec3 a, Vec3 b) { return (a - b).length() < 1e-3f; }

// ---- The grid index of a draw -----------------------------------------------------

TEST(TetrisGridIndex, RoundsHalvesToEvenAndIsZeroWithoutAStep) {
  struct Case {
    float r, step;
    int index;
  };
  const Case cases[] = {
      // Three columns 50 apart (width 100) draw from 0 to 125: the first column
      // gets half the share of the others.
      {0, 50, 0}, {25, 50, 0}, {25.5f, 50, 1}, {74.5f, 50, 1}, {75, 50, 2}, {125, 50, 2},
      // A single column of cells leaves the step at 0: every draw is column 0.
      {0, 0, 0}, {30, 0, 0}, {40, -5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "r=" << c.r << " step=" << c.step);
    EXPECT_EQ(GamePuzzleTetris::gridIndex(c.r, c.step), c.index);
  }
}

// ---- Set-up ------------------------------------------------------------------------

TEST_F(TetrisTest, SetUpWrapsChildrenIntoShapesAndMeasuresTheGridFromTheFirstCell) {
  GamePuzzleTetris* g = open("tetris-wrapped");
  ASSERT_TRUE(g);
  // Cells (200, 0), (260, 0), (200, 40) and (320, 0): the steps are the nearest
  // distances from the first cell, not from each other.
  EXPECT_EQ(g->range, (engine::Rect{200, 0, 120, 40}));
  EXPECT_EQ(g->step, (Vec2{60, 40}));
  EXPECT_TRUE(tw->logs().contains("range=(x:200, y:0, width:120, height:40) step=(60, 40)"));

  GamePuzzleTetris_Item* piece = shape(g, "piece-root");
  GamePuzzleTetris_Item* solo = shape(g, "solo-root");
  ASSERT_TRUE(piece && solo);
  // The wrapper stands where the child stood; the child's own children come first, then the child.
  EXPECT_EQ(piece->object().localPosition(), (Vec3{200, 40, 0}));
  ASSERT_EQ(piece->items.size(), 3u);
  EXPECT_EQ(piece->items[0]->name(), "p1");
  EXPECT_EQ(piece->items[1]->name(), "p2");
  EXPECT_EQ(piece->items[2]->name(), "piece");
  EXPECT_EQ(piece->itemsBasePos, (std::vector<Vec3>{{200, 0, 0}, {260, 0, 0}, {200, 40, 0}}));
  ASSERT_EQ(solo->items.size(), 1u);
  EXPECT_EQ(solo->items[0]->name(), "solo");
  // In play the cells stand one unit nearer the camera; every shape waits hidden with the grid.
  EXPECT_FLOAT_EQ(piece->items[0]->position().z, -1);
  EXPECT_FLOAT_EQ(piece->items[2]->position().z, -1);
  for (GamePuzzleTetris_Item* item : {piece, solo}) {
    EXPECT_FALSE(item->object().activeSelf());
    EXPECT_EQ(item->range, g->range);
    EXPECT_EQ(item->step, g->step);
    EXPECT_EQ(item->itemBg.get(), g->itemBg.get());
  }
}

// ---- The deal ------------------------------------------------------------------------

class TetrisDeal : public TetrisTest, public ::testing::WithParamInterface<int> {};

TEST_P(TetrisDeal, ShowsOneShapeOnAGridPointTurnedByQuarterTurnsAndNeverInPlace) {
  world().random().seed(static_cast<uint32_t>(GetParam()));
  GamePuzzleTetris* g = play("tetris-mechanics");
  ASSERT_TRUE(g);
  GamePuzzleTetris_Item* item = g->currItem.get();
  ASSERT_TRUE(item);
  EXPECT_EQ(g->items.size(), 1u);
  for (const char* name : {"corner", "bar"})
    EXPECT_EQ(shape(g, name)->object().activeSelf(), shape(g, name) == item) << name;

  const Vec3 at = originOf(item);
  const float column = (at.x - g->range.x) / g->step.x, row = (at.y - g->range.y) / g->step.y;
  EXPECT_FLOAT_EQ(column, std::round(column));
  EXPECT_FLOAT_EQ(row, std::round(row));
  EXPECT_GE(column, 0);
  EXPECT_LE(column, 2);
  EXPECT_GE(row, 0);
  EXPECT_LE(row, 2);
  EXPECT_EQ(std::fmod(item->angle, 90.0f), 0);
  // A shape drawn on its home is dealt one cell inward instead.
  EXPECT_FALSE(item->OnPlace());
  // The rotate control rides on the shape, in front of its cells.
  ASSERT_TRUE(g->buttonRotate);
  EXPECT_EQ(g->buttonRotate->parent(), &item->object());
  EXPECT_EQ(g->buttonRotate->localPosition(), (Vec3{0, 0, -1.5f}));
  EXPECT_TRUE(g->buttonRotate->activeSelf());
  // It grows in from three times its size.
  EXPECT_EQ(item->object().localScale(), (Vec3{3, 3, 3}));
  grownIn();
  EXPECT_EQ(item->object().localScale(), (Vec3{1, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TetrisDeal, ::testing::Range(1, 13));

// ---- Presses -------------------------------------------------------------------------

TEST_F(TetrisTest, AMoveAtTheBorderKeepsTheOriginThereAndStillSoundsAndChecks) {
  GamePuzzleTetris* g = play("tetris-mechanics");
  ASSERT_TRUE(g);
  grownIn();
  GamePuzzleTetris_Item* item = g->currItem.get();
  unturn(item);
  // Both shapes' homes lie on a border: the corner's on the left, the bar's on the right.
  const Vec2 home = homeOf(*item);
  putAt(item, home);
  const bool left = home.x == g->range.x;
  ASSERT_TRUE(left || home.x == g->range.x + g->range.width);
  press(left ? Key::Left : Key::Right);
  step();
  EXPECT_EQ(originOf(item).x, home.x);
  EXPECT_TRUE(g->IsAudioPlaying());
  // The check after the sound finds the shape at home: it settles.
  EXPECT_TRUE(item->enabled);
  step(12);
  EXPECT_FALSE(item->enabled);
}

TEST_F(TetrisTest, ATurnRotatesAboutTheOriginAndFourTurnsComeBack) {
  GamePuzzleTetris* g = play("tetris-mechanics");
  ASSERT_TRUE(g);
  grownIn();
  GamePuzzleTetris_Item* item = g->currItem.get();
  unturn(item);
  putAt(item, {50, 50});
  step();
  std::vector<Vec3> before;
  for (auto& cell : item->items) before.push_back(cell->position());

  press(Key::Return);
  step();
  EXPECT_EQ(item->angle, 90);
  EXPECT_TRUE(near(originOf(item), {50, 50, originOf(item).z}));
  for (size_t i = 0; i < before.size(); ++i) {
    // A quarter turn counter-clockwise about the origin: (x, y) -> (-y, x).
    const Vec3 d = before[i] - Vec3{50, 50, 0};
    const Vec3 want{50 - d.y, 50 + d.x, before[i].z};
    EXPECT_TRUE(near(item->items[i]->position(), want)) << item->items[i]->name();
  }
  for (int n = 0; n < 3; ++n) {
    stepTo(now() + 0.3);
    press(Key::Return);
    step();
  }
  EXPECT_EQ(item->angle, 0);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(near(item->items[i]->position(), before[i]));
}

TEST_F(TetrisTest, AShapeIsInPlaceUpToAQuarterOfTheStepDiagonal) {
  GamePuzzleTetris* g = play("tetris-mechanics");
  ASSERT_TRUE(g);
  grownIn();
  GamePuzzleTetris_Item* item = g->currItem.get();
  unturn(item);
  const Vec2 home = homeOf(*item);
  const float limit = 0.25f * g->step.length();  // 17.68 on the 50-unit grid
  const float diag = limit / std::sqrt(2.0f);
  struct Case {
    Vec2 offset;
    bool inPlace;
  };
  const Case cases[] = {{{0, 0}, true},
                        {{limit - 0.01f, 0}, true},
                        {{0, -(limit - 0.01f)}, true},
                        {{diag - 0.01f, diag - 0.01f}, true},
                        {{limit + 0.01f, 0}, false},
                        {{diag + 0.01f, -(diag + 0.01f)}, false},
                        {{g->step.x, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset (" << c.offset.x << ", " << c.offset.y << ")");
    putAt(item, home + c.offset);
    EXPECT_EQ(item->OnPlace(), c.inPlace);
  }
  // Cells are matched to their own homes: at home but turned is not in place.
  putAt(item, home);
  item->Rotate(90);
  EXPECT_FALSE(item->OnPlace());
  item->Rotate(180);
  EXPECT_FALSE(item->OnPlace());
}

TEST_F(TetrisTest, EachPressChecksTheShapeWhereItStandsWhenItsCheckRuns) {
  GamePuzzleTetris* g = play("tetris-mechanics");
  ASSERT_TRUE(g);
  grownIn();
  GamePuzzleTetris_Item* item = g->currItem.get();
  unturn(item);
  const Vec2 home = homeOf(*item);
  const bool fromRight = home.x < g->range.x + g->range.width;
  putAt(item, home + Vec2{fromRight ? g->step.x : -g->step.x, 0});
  const Key toward = fromRight ? Key::Left : Key::Right, away = fromRight ? Key::Right : Key::Left;

  // Home and straight away again: both checks find the shape away.
  press(toward);
  step();
  press(away);
  step();
  stepTo(now() + 0.6);
  EXPECT_TRUE(item->enabled);
  EXPECT_FALSE(item->OnPlace());

  press(toward);
  step();
  const double pressed = now();
  ASSERT_TRUE(stepUntil([&] { return !item->enabled; }, 1));
  // The check waits for the move sound (0.15 s).
  EXPECT_NEAR(now() - pressed, 0.15, 2 * kDt);
  // The rotate control stays where it was, back under the game.
  ASSERT_TRUE(g->buttonRotate);
  EXPECT_EQ(g->buttonRotate->parent(), &g->object());
  EXPECT_TRUE(near(g->buttonRotate->position(), originOf(item) + Vec3{0, 0, -1.5f}));

  // Settling: a press still sounds but no longer moves the shape.
  const Vec3 settledAt = originOf(item);
  stepTo(now() + 0.3);
  press(away);
  step();
  EXPECT_EQ(originOf(item), settledAt);
  EXPECT_TRUE(g->IsAudioPlaying());

  // After the place sound (0.5 s) the shape is back at its authored depth,
  // its cell frames faded and grown, and the next shape is dealt.
  ASSERT_TRUE(stepUntil([&] { return g->currItem.get() != item; }, 2));
  EXPECT_NEAR(now() - pressed, 0.15 + 0.5, 3 * kDt);
  for (size_t i = 0; i < item->items.size(); ++i) {
    engine::Object* cell = item->items[i].get();
    EXPECT_TRUE(near(cell->position(), item->itemsBasePos[i])) << cell->name();
    engine::Object* frame = cell->children().front();
    EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(frame), 0);
    EXPECT_TRUE(near(frame->localScale(), {1.1f, 1.1f, 1.1f}));
    EXPECT_EQ(frame->localPosition(), (Vec3{0, 0, 0.5f}));
  }
  EXPECT_TRUE(item->object().activeSelf());
  EXPECT_EQ(g->buttonRotate->parent(), &g->currItem->object());
}

TEST_F(TetrisTest, TheButtonsMoveAndTurnTheShapeInPlay) {
  GamePuzzleTetris* g = play("tetris-mechanics");
  ASSERT_TRUE(g);
  grownIn();
  GamePuzzleTetris_Item* item = g->currItem.get();
  unturn(item);
  putAt(item, {0, 100});
  step();
  tap(g->buttonRight.get());
  EXPECT_EQ(originOf(item).x, 50);
  stepTo(now() + 0.3);
  tap(g->buttonDown.get());
  EXPECT_EQ(originOf(item).y, 50);
  stepTo(now() + 0.3);
  tap(g->buttonRotate.get());
  EXPECT_EQ(item->angle, 90);
}

TEST_F(TetrisTest, ThePictureIsWonWhenTheLastShapeSettlesAndLaterPressesOnlySound) {
  GamePuzzleTetris* g = play("tetris-mechanics");
  ASSERT_TRUE(g);
  ASSERT_TRUE(solve(g));
  EXPECT_FALSE(g->started);
  EXPECT_TRUE(tw->logs().contains("a win on tetris-game with no current level"));
  GamePuzzleTetris_Item* last = g->currItem.get();
  ASSERT_TRUE(last);
  const Vec3 at = originOf(last);
  stepTo(now() + 0.3);
  press(Key::Left);
  step();
  EXPECT_EQ(originOf(last), at);
  EXPECT_TRUE(g->IsAudioPlaying());
  // Without OK the settled picture stays in view under the win menu.
  stepTo(now() + 1);
  EXPECT_EQ(count("MENU-WIN"), 1);
  EXPECT_TRUE(g->container->activeSelf());
}

// ---- The OK button --------------------------------------------------------------------

TEST_F(TetrisTest, WithOkThePictureWaitsPausedForTheTapAndTheWaitDoesNotCount) {
  game::Game::SetCurrLevel(game::LEVELS::GetLevel("scene-tetris-1"));
  GamePuzzleTetris* g = play("tetris-ok");
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->buttonOk);
  EXPECT_FALSE(g->buttonOk->activeSelf());
  ASSERT_TRUE(solve(g));
  const double playTime = now() - g->startTime;

  EXPECT_TRUE(g->finished);
  EXPECT_TRUE(g->IsPaused());
  EXPECT_TRUE(g->buttonOk->activeSelf());
  for (engine::Object* b : {g->buttonLeft.get(), g->buttonRight.get(), g->buttonUp.get(), g->buttonDown.get(),
                            g->buttonRotate.get()})
    EXPECT_FALSE(b->activeSelf()) << b->name();
  EXPECT_FALSE(g->container->activeSelf());

  // Waiting past the slowest threshold neither wins nor fails the level.
  stepTo(g->startTime + g->timeCopper + 5);
  EXPECT_EQ(count("MENU-WIN") + count("MENU-FAIL"), 0);
  EXPECT_FALSE(game::ACCOUNT::GetResults("scene-tetris-1"));

  tap(g->buttonOk.get());
  EXPECT_FALSE(g->IsPaused());
  // A second tap on OK before the win menu records nothing more.
  stepTo(now() + 0.3);
  tap(g->buttonOk.get());
  stepTo(now() + 1.5);
  ASSERT_EQ(count("MENU-WIN"), 1);
  const auto& win = menus.back();
  EXPECT_EQ(win.stars, 3);
  ASSERT_TRUE(win.result);
  const std::string timeText = game::RecordLocalization::getStringLoc("time").getString().value_or("time");
  EXPECT_EQ(*win.result, timeText + ": " + game::Game::getTimeMinSec(playTime, false));
  EXPECT_EQ(events("LevelComplete"), 1);
  EXPECT_EQ(game::ACCOUNT::GetResults("scene-tetris-1")->stars, 3);
}

// ---- One column of cells -------------------------------------------------------------------

TEST_F(TetrisTest, OneColumnOfCellsDealsInTheFirstColumnAndStillPlays) {
  GamePuzzleTetris* g = play("tetris-column");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->step, (Vec2{0, 50}));
  GamePuzzleTetris_Item* item = g->currItem.get();
  ASSERT_TRUE(item);
  // Dealt one row up from its home, in the only column, unturned: no rotate control.
  EXPECT_EQ(originOf(item), (Vec3{0, 50, 0}));
  EXPECT_EQ(item->angle, 0);
  // The enter key still turns it.
  press(Key::Return);
  step();
  EXPECT_EQ(item->angle, 90);
  // Without cell frames the shape still settles and the picture is won.
  ASSERT_TRUE(solve(g));
  EXPECT_FALSE(g->started);
  EXPECT_FALSE(item->enabled);
  EXPECT_FLOAT_EQ(item->items[0]->position().z, 0);
}

}  // namespace
}  // namespace tetris_test
