#pragma once
// The rope catching's oracle: each friend in turn, once standing in the
// middle with the buttons shown, jumps when the swinging rope end comes over
// its head.
#include <cmath>

#include "engine/core/Object.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameCatchRope.h"
#include "game/games/arcade/GameCatchRope_Jumper.h"
#include "tests/support/PlayFixture.h"

namespace catch_rope_oracle {

using Mode = game::GameCatchRope_Jumper::Mode;

// A point inside the round jump button, off its centre toward an edge.
inline engine::Vec2 jumpButton(game::GameCatchRope* g) {
  return testing_support::at(&g->buttonJump->object()) + engine::Vec2{42, 30};
}

// Waits until the current jumper stands in the middle with the buttons shown.
inline bool waitForTurn(testing_support::PlayFixture& f, game::GameCatchRope* g) {
  return f.stepUntil(
      [&] { return g->jumper() && g->jumper()->mode == Mode::Idle && g->buttonJump->object().activeSelf(); }, 5);
}

inline bool catchRope(testing_support::PlayFixture& f, game::GameCatchRope* g, double limit) {
  const int index = g->currJumperIndex;
  for (double start = f.now(); f.now() - start < limit;) {
    game::GameCatchRope_Jumper* j = g->jumper();
    if (!j) return true;
    const float dx = g->rope->find("end")->position().x - j->object().position().x;
    if (j->mode == Mode::Idle && std::abs(dx) < 50) {
      f.tap(jumpButton(g));
      f.stepUntil([&] { return g->currJumperIndex != index || j->mode != Mode::Jump; }, 2);
      if (g->currJumperIndex != index) return true;
    } else {
      f.step();
    }
  }
  return false;
}

inline void solve(testing_support::PlayFixture& f, game::GameCatchRope* g) {
  while (!g->HasEnded() && waitForTurn(f, g))
    if (!catchRope(f, g, 12)) return;
}

}  // namespace catch_rope_oracle
