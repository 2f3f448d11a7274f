#pragma once
// The skating oracle: it taps the rink's arrow buttons, near their edges as a
// child does, so that the skater slides to a target, reading only where the
// skater and the target are and how fast the skater goes.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/arcade/SkatingGame.h"
#include "tests/game/games/arcade/ArcadeFixture.h"

namespace testing_support {

class RinkFixture : public ArcadeFixture {
 protected:
  // Taps an arrow button off its centre, towards its lower right corner.
  void tapArrow(game::Game* g, const char* name) {
    engine::Object* b = g->findWithNameDeep(name);
    ASSERT_TRUE(b) << name;
    tap(at(b) + engine::Vec2{28, -26});
  }
  // One decision: a tap on the arrow that brings the skater's speed closest
  // to one that carries it to the target; a short wait when none is needed.
  void steer(game::SkatingGame* g, engine::Vec3 target) {
    engine::Rigidbody* body = g->player.get();
    const engine::Vec3 p = body->object().position();
    const engine::Vec3 v = body->velocity();
    const engine::Vec2 want = engine::Vec2{target.x - p.x, target.y - p.y} * 1.6f;
    const float limit = 260;
    const engine::Vec2 goal{std::clamp(want.x, -limit, limit), std::clamp(want.y, -limit, limit)};
    const float dx = goal.x - v.x, dy = goal.y - v.y;
    const float half = g->playerPushForce / 2;
    if (std::fabs(dx) >= std::fabs(dy) && std::fabs(dx) > half) tapArrow(g, dx > 0 ? "button-right" : "button-left");
    else if (std::fabs(dy) > half) tapArrow(g, dy > 0 ? "button-up" : "button-down");
    else step(4);
  }
  // Steers to the target that `where` names while `going` holds.
  bool skateWhile(game::SkatingGame* g, const std::function<bool()>& going,
                  const std::function<engine::Vec3()>& where, double limit) {
    return stepUntil(
        [&] {
          if (!going()) return true;
          steer(g, where());
          return !going();
        },
        limit);
  }
};

}  // namespace testing_support
