// The block-shape levels' layout: a shape may be dealt with its origin on any
// cell of the grid (and turned, where the level turns shapes) and moved
// anywhere on it, so no cell of any shape may ever reach an arrow button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/games/puzzles/TetrisTest.h"
#include "tests/support/DrawnBounds.h"

namespace tetris_test {
namespace {

using engine::Vec3;
using game::GamePuzzleTetris;
using game::GamePuzzleTetris_Item;
using testing_support::Rect;

class TetrisLayout : public TetrisTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TetrisLayout, TheArrowButtonsLieClearOfEveryShapesReach) {
  GamePuzzleTetris* g = open(GetParam());
  ASSERT_TRUE(g);
  step();  // the buttons build their pictures
  ASSERT_GT(g->step.x, 0);
  ASSERT_GT(g->step.y, 0);
  const int columns = GamePuzzleTetris::gridIndex(g->range.width, g->step.x);
  const int rows = GamePuzzleTetris::gridIndex(g->range.height, g->step.y);
  const int turns = g->buttonRotate ? 4 : 1;

  // Every square a cell can cover: each shape's cells about its origin, turned
  // by each quarter turn, with the origin on each grid point.
  Rect reach;
  ASSERT_TRUE(g->container.get());
  for (engine::Object* child : g->container.get()->children()) {
    auto* shape = child->getComponent<GamePuzzleTetris_Item>();
    ASSERT_TRUE(shape) << child->name();
    const Vec3 origin = shape->object().position();
    for (const auto& cell : shape->items) {
      ASSERT_TRUE(cell.get());
      const float dx = cell.get()->position().x - origin.x, dy = cell.get()->position().y - origin.y;
      for (int k = 0; k < turns; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 2;
        const float rx = dx * std::cos(a) - dy * std::sin(a), ry = dx * std::sin(a) + dy * std::cos(a);
        for (int c = 0; c <= columns; ++c)
          for (int r = 0; r <= rows; ++r) {
            const float x = g->range.x + static_cast<float>(c) * g->step.x + rx;
            const float y = g->range.y + static_cast<float>(r) * g->step.y + ry;
            reach.add(x - g->step.x / 2, y - g->step.y / 2);
            reach.add(x + g->step.x / 2, y + g->step.y / 2);
          }
      }
    }
  }
  for (const engine::ObjectRef* button : {&g->buttonLeft, &g->buttonRight, &g->buttonUp, &g->buttonDown}) {
    const Rect picture = testing_support::drawn(button->get());
    ASSERT_FALSE(picture.empty());
    EXPECT_FALSE(picture.overlaps(reach)) << button->get()->name() << " " << picture.text() << " within the shapes' reach "
                                          << reach.text();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, TetrisLayout,
                         ::testing::Values("scene-tetris-1", "scene-tetris-2", "scene-tetris-3", "scene-tetris-4",
                                           "scene-tetris-5"));

}  // namespace
}  // namespace tetris_test
