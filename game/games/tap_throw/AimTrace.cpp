/*
 * Places a row of dots along a thrown object's coming path. The first redraw clones them, later
 * ones only move, scale, show or hide them, and clear deletes them so that the next redraw builds
 * a new row; a changed count or template takes effect fully only then.
 */
#include "game/games/tap_throw/AimTrace.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/framework/root/ObjBase.h"

namespace game {

float AimTrace::reach(engine::Vec3 v) const { return ObjectBallistic::calcMaxDist(v, floorY, g); }

void AimTrace::redraw(engine::Object& owner, engine::Vec3 start, engine::Vec3 v) {
  engine::Object* proto = dotTemplate.get();
  if (!proto || count <= 0) return;
  if (dots.empty()) {
    for (int k = 0; k < count; ++k) {
      engine::Object* dot = owner.world().clone(proto, &owner);
      if (!dot) break;
      dot->setName(proto->name() + "-" + std::to_string(k));
      dots.emplace_back(dot);
    }
  }
  const float r = reach(v);
  const bool visible = std::isfinite(r);
  const engine::Vec3 base = templateScale ? proto->localScale() : engine::Vec3{1, 1, 1};
  const int n = static_cast<int>(dots.size());
  for (int k = 0; k < n; ++k) {
    engine::Object* dot = dots[k].get();
    if (!dot) continue;
    dot->setActive(visible);
    if (!visible) continue;
    const float x = r * static_cast<float>(k) / static_cast<float>(count);
    float y = 0;
    // Flight time is x divided by v.x, so a vertical throw skips the division and keeps y at 0.
    // For v = (10, 10), g = 9.8 and x = 5, the time is 0.5 and y is 5 - 1.225 = 3.775.
    if (v.x != 0) {
      const float s = x / v.x;
      y = v.y * s - g / 2 * s * s;
    }
    dot->setPosition(start + engine::Vec3{x, y, 0});
    const float f = 1 - 0.8f * static_cast<float>(k) / static_cast<float>(count);
    dot->setLocalScale({base.x * f, base.y * f, base.z * f});
    ObjBase::RedrawSprite(dot);
  }
}

void AimTrace::clear() {
  if (dots.empty()) return;
  for (auto& h : dots)
    if (engine::Object* dot = h.get()) ObjBase::Delete(dot);
  dots.clear();
  if (logClear) engine::log::info("Trace Cleared");
}

}  // namespace game
