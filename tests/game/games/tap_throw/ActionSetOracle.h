#pragma once
// The machine's oracle: each handle zoomed in, worked to its goal (a wheel
// turned about its centre, a lever slid down) and zoomed back out; then the
// finish button.
#include <gtest/gtest.h>

#include <cmath>

#include "game/behaviours/ObjectActionItem.h"
#include "game/games/tap_throw/GameActionSet.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace action_set_oracle {

using engine::Vec2;
using game::ObjectActionItem;

inline void zoomIn(testing_support::PlayFixture& f, ObjectActionItem* it) {
  f.tap(testing_support::nearCorner(&it->object(), -1, 1));
  f.seconds(0.7);
}

// Slides the finger from a point of the zoomed item by `by`, in small steps.
inline void slide(testing_support::PlayFixture& f, ObjectActionItem* it, Vec2 by) {
  const Vec2 from = testing_support::nearCorner(&it->object(), 1, 1, 40);
  f.press(from);
  for (int i = 1; i <= 12; ++i) f.moveTo(from + by * (i / 12.0f));
  f.release();
}

// Turns the finger about the zoomed wheel's centre by `degrees`.
inline void turn(testing_support::PlayFixture& f, ObjectActionItem* it, float degrees) {
  const Vec2 c = testing_support::at(&it->object());
  const float r = 100;
  f.press(c + Vec2{r, 0});
  for (int i = 1; i <= 36; ++i) {
    const float a = degrees * i / 36 * 3.14159265f / 180;
    f.moveTo(c + Vec2{r * std::cos(a), r * std::sin(a)});
  }
  f.release();
}

inline void work(testing_support::PlayFixture& f, game::GameActionSet* g, int k) {
  ObjectActionItem* it = g->items[static_cast<size_t>(k)].get();
  zoomIn(f, it);
  ASSERT_TRUE(it->IsFocused());
  if (dynamic_cast<game::ObjectActionItem_Rotation*>(it)) turn(f, it, 300);
  else slide(f, it, {0, -200});
  ASSERT_TRUE(it->IsComplete()) << it->object().name();
  f.seconds(0.8);
  ASSERT_FALSE(it->IsFocused());
}

inline void solve(testing_support::PlayFixture& f, game::GameActionSet* g) {
  for (int k = 0; k < g->MaxCount(); ++k) {
    work(f, g, k);
    if (::testing::Test::HasFatalFailure()) return;
  }
  f.step();
  engine::Object* button = &g->buttonFinish->object();
  ASSERT_TRUE(button->activeInHierarchy()) << "no finish button";
  f.tap(testing_support::nearCorner(button, 1, -1));
}

}  // namespace action_set_oracle
