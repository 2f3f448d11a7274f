#pragma once
// The rotating tiles' oracle: each tile tapped as many quarter turns as it
// still needs to stand upright, then the finish button that the whole picture shows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "game/games/puzzles/GamePuzzleRotate.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "tests/support/PlayFixture.h"

namespace rotate_oracle {

using testing_support::at;

// Quarter turns the tile still needs to stand upright.
inline int tapsNeeded(engine::Object* tile) {
  const engine::Quat q = tile->localRotation();
  double deg = 2 * std::atan2(q.z, q.w) * 180 / 3.14159265358979;
  const int k = ((static_cast<int>(std::lround(deg / 90)) % 4) + 4) % 4;
  return (4 - k) % 4;
}

// Taps one tile and waits until the turn has ended.
inline void turn(testing_support::PlayFixture& f, game::GamePuzzleRotate* g, engine::Object* tile) {
  f.tap(at(tile));
  ASSERT_TRUE(f.stepUntil([&] { return game::PicturePuzzle::collidersOn(tile) || g->finish; }, 2)) << tile->name();
}

inline void solve(testing_support::PlayFixture& f, game::GamePuzzleRotate* g) {
  for (engine::Object* tile : g->tileObjects())
    for (int n = tapsNeeded(tile); n > 0; --n) turn(f, g, tile);
}

inline void tapFinish(testing_support::PlayFixture& f, game::GamePuzzleRotate* g) {
  engine::Object* button = g->buttonFinish.get();
  ASSERT_TRUE(button && button->activeInHierarchy()) << "no finish button shown";
  f.tap(at(button));
  f.seconds(1.2);  // the win menu opens a second after the win
}

}  // namespace rotate_oracle
