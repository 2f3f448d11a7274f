#pragma once
// What the jump, race and team-run tests share: a tap on a button the way a
// child taps it, inside its picture near a corner rather than at its centre.
#include <string>

#include "engine/core/Object.h"
#include "game/framework/root/Game.h"
#include "tests/support/DrawnBounds.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {

class RunJumpFixture : public PlayFixture {
 protected:
  // A point inside what the object shows, a quarter of its size in from its lower right corner.
  static engine::Vec2 nearEdge(const engine::Object* o) {
    const Rect r = drawn(o);
    if (r.empty()) return o ? engine::Vec2{o->position().x, o->position().y} : engine::Vec2{};
    return {r.x1 - (r.x1 - r.x0) * 0.25f, r.y0 + (r.y1 - r.y0) * 0.25f};
  }
  void tapButton(game::Game* g, const std::string& name) { tap(nearEdge(g->findWithNameDeep(name))); }
};

}  // namespace testing_support
