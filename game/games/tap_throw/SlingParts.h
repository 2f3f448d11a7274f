#pragma once
// Small pieces the throwing games share: the pull drawn as trace and pose,
// posing a clip by the pull, the spin a thrown item gets and a throw's
// result on the bars.
#include "engine/core/Math.h"
#include "game/games/tap_throw/AimTrace.h"
#include "game/games/tap_throw/SlingPull.h"

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

namespace engine {
class ClipAnimation;
class Object;
}  // namespace engine

namespace game {

class ProgressBar;

class SlingParts {
 public:
  SlingParts() = delete;
  // Holds the animation's current clip at `rate` (0..1) of its length; nothing without one.
  static void pose(engine::ClipAnimation* anim, float rate);
  // Turns the item `turns` whole turns in `seconds` (for ever with `loop`), as a tap starts it.
  // One frame of the pull: beyond the dead zone the trace from `start` and the
  // pose of `anim` follow it, within it and at the release the trace goes.
  // The caller throws on a Release with a velocity.
  static SlingPull::Frame followPull(SlingPull& pull, AimTrace& trace, engine::Object& owner, engine::Vec3 start,
                                     engine::ClipAnimation* anim);
  // The pull and the trace with a game's settings.
  static void setUp(SlingPull& pull, AimTrace& trace, float radius, float maxSpeed, const engine::ObjectRef& dot,
                    int dots, float g, float floorY);
  // Throw n's result on every bar: a cross for a miss, the count for a miss,
  // the thrown picture `item` added for a hit.
  static void book(const std::vector<engine::Handle<ProgressBar>>& bars, int n, int dOk, int dFail,
                   engine::Object* item);
  static void spin(engine::Object& item, float seconds, float turns, bool loop);
};

}  // namespace game
