#pragma once
// The play fixture of the tap-and-choose games: taps land inside a piece's
// collider near one of its corners, as a child's finger would.
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {

// A point inside the object's box collider, `margin` units in from the
// corner (sx, sy) (each -1 or 1), in world units.
inline engine::Vec2 nearCorner(engine::Object* o, float sx, float sy, float margin = 12) {
  engine::Vec2 half{20, 20};
  if (auto* box = o ? o->getComponent<engine::BoxCollider>() : nullptr) {
    const engine::Vec3 s = o->lossyScale();
    half = {box->size.x * s.x / 2, box->size.y * s.y / 2};
  }
  const engine::Vec2 c = at(o);
  return {c.x + sx * (half.x - margin), c.y + sy * (half.y - margin)};
}

class TapChooseFixture : public PlayFixture {
 protected:
  static constexpr float kMargin = 12;  // from the collider's edge

  static engine::Vec2 nearCorner(engine::Object* o, float sx, float sy, float margin = kMargin) {
    return testing_support::nearCorner(o, sx, sy, margin);
  }
  void tapNear(engine::Object* o, float sx = 1, float sy = -1) { tap(nearCorner(o, sx, sy)); }
  // The text of a content scene, for a test to write a changed copy of it.
  static std::string sceneText(const std::string& name) {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR "/content/scenes/") + name + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

}  // namespace testing_support
