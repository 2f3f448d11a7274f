/*
 * Builds and poses the aiming trace and prepares the body of a flicked piece. makeTrace fixes the
 * number and size of the dots once; drawTrace then only spaces them along the trace's own x axis
 * and turns the whole trace, so it can be called again for each change of the drag.
 */
#include "game/games/common/FlickAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/root/ObjBase.h"

namespace game {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

engine::Object* FlickAim::makeTrace(engine::Object& parent, engine::Object* dotProto, int n, float scaleMax,
                                    float scaleMin) {
  engine::Object* line = parent.world().createObject("TRACE", &parent);
  for (int k = 0; k < n && dotProto; ++k) {
    engine::Object* dot = parent.world().clone(dotProto, line);
    dot->setActive(true);
    // With n = 10, scaleMax 1 and scaleMin 0.2, dot 0 gets 1, dot 3 about 0.73 and dot 9 gets 0.2.
    // A single dot takes scaleMax, which avoids dividing by 0.
    const float s = n > 1 ? scaleMax + (scaleMin - scaleMax) * static_cast<float>(k) / static_cast<float>(n - 1)
                          : scaleMax;
    dot->setLocalPosition({});
    dot->setLocalScale({s, s, s});
    ObjBase::RedrawSprite(dot);
  }
  return line;
}

void FlickAim::drawTrace(engine::Object* trace, engine::Vec2 drag, float maxLength, float maxDrag) {
  if (!trace || maxDrag <= 0) return;
  const float len = maxLength * std::min(drag.length(), maxDrag) / maxDrag;
  const auto& dots = trace->children();
  const float k = static_cast<float>(dots.size());
  // The last dot stops one step short of the full length: with ten dots over 250 units they stand
  // 25 apart, from 0 to 225.
  for (size_t i = 0; i < dots.size(); ++i) dots[i]->setLocalPosition({len * static_cast<float>(i) / k, 0, 0});
  // The angle between the drag and (-1, 0): the dots run against the drag.
  const float a = drag.length() > 0 ? std::acos(std::clamp(-drag.x / drag.length(), -1.0f, 1.0f)) * kRadToDeg : 0;
  // acos gives only 0 to 180 degrees, so the sign comes from drag.y. A drag straight down turns
  // the trace by +90, and the dots point up.
  trace->setEulerAngles({0, 0, drag.y > 0 ? -a : a});
}

engine::Rigidbody* FlickAim::slidingBody(engine::Object& piece) {
  engine::Rigidbody* rb = piece.getComponent<engine::Rigidbody>();
  if (!rb) {
    rb = piece.addComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->drag = 1;
    rb->freezePositionZ = true;
    rb->freezeRotationX = rb->freezeRotationY = rb->freezeRotationZ = true;
  }
  rb->continuousCollision = true;
  rb->sleepThreshold = 0;
  return rb;
}

}  // namespace game
