#pragma once
// The helix tower's oracle: it reads the tower's rings and the character's
// place and turns the tower with a finger dragged sideways, as a child does,
// so that the gap (or a thorn) of the next ring comes under the character.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/arcade/GameHelixJump.h"
#include "game/games/arcade/GameHelixJump_Jumper.h"
#include "tests/game/games/arcade/ArcadeFixture.h"

namespace helix_oracle {

constexpr float kRadius = 150;   // the ring radius the scene's turner follows
constexpr int kSlots = 12;
constexpr float kSlotAngle = 30;

inline engine::Object* pufik(game::GameHelixJump* g) { return &g->jumper->object(); }
inline float pufikY(game::GameHelixJump* g) { return pufik(g)->position().y; }

// The angle of a point round the tower's axis, 0 in front, growing to the right.
inline float angleOf(engine::Vec3 p) { return std::atan2(p.x, -p.z) * 57.2957795f; }
inline float wrap(float a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}
// The slab of slot i of a ring, or null for a gap.
inline engine::Object* slab(engine::Object* ring, int i) {
  engine::Object* slot = ring->child("slot-" + std::to_string(i));
  return slot ? slot->child("slab-" + std::to_string(i)) : nullptr;
}
// The world angle of slot i, from any slab of the ring (slots are 30 degrees apart).
inline float slotAngle(engine::Object* ring, int i) {
  for (int j = 0; j < kSlots; ++j)
    if (engine::Object* s = slab(ring, j)) {
      // Which way the slot numbers run on the screen follows from two slabs.
      const int k = (j + 1) % kSlots;
      engine::Object* next = slab(ring, k);
      const int m = (j + kSlots - 1) % kSlots;
      float dir = 1;
      if (next) dir = wrap(angleOf(next->position()) - angleOf(s->position())) > 0 ? 1 : -1;
      else if (engine::Object* prev = slab(ring, m))
        dir = wrap(angleOf(s->position()) - angleOf(prev->position())) > 0 ? 1 : -1;
      return wrap(angleOf(s->position()) + dir * kSlotAngle * static_cast<float>(i - j));
    }
  return 0;
}
// The centre of the ring's gap (two empty slots) as a world angle.
inline float gapAngle(engine::Object* ring) {
  for (int i = 0; i < kSlots; ++i)
    if (!slab(ring, i) && !slab(ring, (i + 1) % kSlots)) {
      const float a = slotAngle(ring, i), b = slotAngle(ring, (i + 1) % kSlots);
      return wrap(a + wrap(b - a) / 2);
    }
  return 0;
}
// The first slab of the ring with the tag ("OBSTACLE": a thorn), as a slot number; -1 when none.
inline int thornSlot(engine::Object* ring, const std::string& tag = "OBSTACLE") {
  for (int i = 0; i < kSlots; ++i)
    if (engine::Object* s = slab(ring, i); s && s->tag() == tag) return i;
  return -1;
}
// The highest live ring below the character.
inline engine::Object* ringBelow(game::GameHelixJump* g) {
  engine::Object* best = nullptr;
  const float y = pufikY(g);
  for (const auto& h : g->liveSegments()) {
    engine::Object* seg = h.get();
    if (!seg || seg->position().y > y - 20) continue;
    if (!best || seg->position().y > best->position().y) best = seg;
  }
  return best;
}
// A sideways drag across the lower screen that turns the front by `degrees`.
inline void turnBy(testing_support::PlayFixture& f, float degrees) {
  const float dx = wrap(degrees) / 57.2957795f * kRadius;
  const int moves = std::max(1, static_cast<int>(std::ceil(std::fabs(dx) / 40)));
  engine::Vec2 p{512 - dx / 2, 180};
  f.input().fingerDown(0, p);
  f.step();
  for (int i = 1; i <= moves; ++i) {
    f.input().fingerMove(0, {p.x + dx * static_cast<float>(i) / static_cast<float>(moves), p.y});
    f.step();
  }
  f.input().fingerUp(0);
  f.step();
}
// Brings slot or gap angle `a` of a ring to the front.
inline void bringToFront(testing_support::PlayFixture& f, float a) { turnBy(f, -a); }

// The character is inside a ring's layer, passing its gap: no turning now,
// or the ring's slabs would sweep into it.
inline bool passingARing(game::GameHelixJump* g) {
  const float y = pufikY(g);
  for (const auto& h : g->liveSegments())
    if (engine::Object* seg = h.get(); seg && y > seg->position().y - 45 && y < seg->position().y + 38) return true;
  return false;
}
// The clean run: each ring's gap is turned to the front as soon as the
// character has passed the ring above. True once the level has ended.
inline bool dropThroughGaps(testing_support::PlayFixture& f, game::GameHelixJump* g, double limit) {
  return f.stepUntil(
      [&] {
        if (g->HasEnded()) return true;
        engine::Object* ring = ringBelow(g);
        if (ring && !passingARing(g) && ring->name().rfind("seg-end", 0) != 0 && std::fabs(gapAngle(ring)) > 5)
          bringToFront(f, gapAngle(ring));
        return g->HasEnded();
      },
      limit);
}

}  // namespace helix_oracle

namespace testing_support {

class HelixFixture : public ArcadeFixture {
 protected:
  static constexpr float kRadius = helix_oracle::kRadius;
  static constexpr int kSlots = helix_oracle::kSlots;
  static constexpr float kSlotAngle = helix_oracle::kSlotAngle;

  engine::Object* pufik(game::GameHelixJump* g) { return helix_oracle::pufik(g); }
  float pufikY(game::GameHelixJump* g) { return helix_oracle::pufikY(g); }
  engine::Rigidbody* body(game::GameHelixJump* g) { return g->jumper->rigid(); }
  static float angleOf(engine::Vec3 p) { return helix_oracle::angleOf(p); }
  static float wrap(float a) { return helix_oracle::wrap(a); }
  static engine::Object* slab(engine::Object* ring, int i) { return helix_oracle::slab(ring, i); }
  static float slotAngle(engine::Object* ring, int i) { return helix_oracle::slotAngle(ring, i); }
  static float gapAngle(engine::Object* ring) { return helix_oracle::gapAngle(ring); }
  static int thornSlot(engine::Object* ring, const std::string& tag = "OBSTACLE") {
    return helix_oracle::thornSlot(ring, tag);
  }
  engine::Object* ringBelow(game::GameHelixJump* g) { return helix_oracle::ringBelow(g); }
  void turnBy(float degrees) { helix_oracle::turnBy(*this, degrees); }
  void bringToFront(float a) { helix_oracle::bringToFront(*this, a); }
  bool passingARing(game::GameHelixJump* g) { return helix_oracle::passingARing(g); }
  bool dropThroughGaps(game::GameHelixJump* g, double limit) { return helix_oracle::dropThroughGaps(*this, g, limit); }
};

}  // namespace testing_support
