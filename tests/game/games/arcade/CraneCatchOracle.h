/*
 * Plays the crane game through its on-screen buttons alone, so a test exercises the same input
 * path as a player. solve repeats fetchNext, which takes the item at the front of the list, lets
 * driveTo bring the catch core over it and taps the catch button. The game's own item list and
 * grabbing state tell when a round is over.
 */
#pragma once
// The crane claw's oracle: the airship driven over the nearest floating thing
// (the button held toward it and let go where the crane glides to a stop
// there), then one grab fetches it up.
#include <cmath>

#include "engine/core/Object.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameCraneCatch.h"
#include "game/games/arcade/GameCraneCatch_Catcher.h"
#include "game/games/arcade/GameCraneCatch_Crane.h"
#include "game/games/arcade/GameCraneCatch_Item.h"
#include "tests/support/PlayFixture.h"

namespace crane_oracle {

using testing_support::at;

inline engine::Vec2 leftButton(game::GameCraneCatch* g) { return at(&g->buttonLeft->object()) + engine::Vec2{-40, 30}; }
inline engine::Vec2 rightButton(game::GameCraneCatch* g) { return at(&g->buttonRight->object()) + engine::Vec2{38, -35}; }
inline engine::Vec2 catchButton(game::GameCraneCatch* g) { return at(&g->buttonCatch->object()) + engine::Vec2{-42, 30}; }

inline void driveTo(testing_support::PlayFixture& f, game::GameCraneCatch* g, float x) {
  engine::Object* core = g->catcher->catchCore.get();
  game::GameCraneCatch_Crane* crane = g->catcherCrane.get();
  const float dx = x - core->position().x;
  // Within 15 units no press is made, as even a short one could carry the crane past.
  if (std::abs(dx) < 15) return;
  f.press(dx > 0 ? rightButton(g) : leftButton(g));
  f.stepUntil(
      [&] {
        const float left = x - core->position().x;
        const float v = crane->walk.vx;
        // Braking distance is v²/2a: at 100 units/s and a stop of 500 units/s² it is 10, so the
        // button goes up with 15 left.
        const float glide = v * v / (2 * crane->stopAcceleration);
        return (dx > 0 ? left : -left) <= glide + 5;
      },
      5);
  f.release();
  f.stepUntil([&] { return crane->mode != game::GameCraneCatch_Crane::Mode::Move; }, 3);
}

inline bool fetchNext(testing_support::PlayFixture& f, game::GameCraneCatch* g) {
  if (g->items.empty()) return false;
  const size_t before = g->items.size();
  driveTo(f, g, g->items.front()->object().position().x);
  f.tap(catchButton(g));
  // Waiting for the grab to finish too keeps the next drive from starting mid-grab.
  return f.stepUntil([&] { return g->items.size() < before && !g->catcher->IsGrabbing(); }, 2);
}

inline void solve(testing_support::PlayFixture& f, game::GameCraneCatch* g) {
  // A missed grab is simply tried again; the cap of 20 ends the loop if nothing gets caught.
  for (int grabs = 0; grabs < 20 && !g->items.empty() && !g->HasEnded(); ++grabs) fetchNext(f, g);
}

}  // namespace crane_oracle
