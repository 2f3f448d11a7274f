#pragma once
// The catch-and-sort oracle: it taps a right item once it has risen past a
// third of its jump and before it is two thirds through, at a corner that no
// other item in the air covers.
#include <cmath>

#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectJump.h"
#include "game/games/tap_throw/GameCatchSort.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace catch_sort_oracle {

using engine::Vec2;

inline bool tappable(game::ObjectJump* item) {
  auto* c = item->object().getComponent<engine::Collider>();
  return item->onJump && c && c->enabled();
}

inline bool inside(engine::Object* o, Vec2 p) {
  const Vec2 c = testing_support::at(o);
  return std::abs(p.x - c.x) < 50 && std::abs(p.y - c.y) < 50;
}

// A point near a corner of the item that no other item in the air covers.
inline bool freePoint(game::GameCatchSort* g, game::ObjectJump* item, Vec2& out) {
  for (float sx : {1.f, -1.f})
    for (float sy : {-1.f, 1.f}) {
      const Vec2 p = testing_support::nearCorner(&item->object(), sx, sy, 20);
      bool covered = false;
      for (const auto& h : g->items)
        if (h.get() != item && h->onJump && inside(&h->object(), p)) covered = true;
      if (!covered) {
        out = p;
        return true;
      }
    }
  return false;
}

inline void catchRightItems(testing_support::PlayFixture& f, game::GameCatchSort* g, double limit) {
  const double end = f.now() + limit;
  while (!g->HasEnded() && f.now() < end) {
    bool tapped = false;
    for (const auto& h : g->itemsCorrect) {
      game::ObjectJump* item = h.get();
      const double t = f.now() - item->startTime;
      Vec2 p;
      if (tappable(item) && t > 0.3 * item->jumpTime && t < 0.65 * item->jumpTime && freePoint(g, item, p)) {
        f.tap(p);
        tapped = true;
        break;
      }
    }
    if (!tapped) f.step();
  }
}

}  // namespace catch_sort_oracle
