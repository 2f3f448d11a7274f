#pragma once
// The slingshot oracle: the pull that sends a throw from `from` through the
// point `to`, for the pull rule of the slingshot games (radius, full speed)
// and the flight's gravity. The steepest angle from 35 degrees up whose speed
// fits under full speed; the pull runs opposite to the throw.
#include <cmath>
#include <optional>

#include "engine/core/Math.h"

namespace testing_support {

inline std::optional<engine::Vec2> pullThrough(engine::Vec3 from, engine::Vec3 to, float radius, float maxSpeed,
                                               float g = 9.8f) {
  const float dx = to.x - from.x, dy = to.y - from.y, adx = std::fabs(dx);
  for (float deg = 35; deg <= 80; deg += 1) {
    const float a = deg * 3.14159265f / 180;
    const float c = std::cos(a), t = std::tan(a);
    const float lift = adx * t - dy;
    if (lift <= 0) continue;
    const float s = std::sqrt(g * adx * adx / (2 * c * c * lift));
    const float rate = s / maxSpeed;
    if (rate > 1 || rate * radius <= 60) continue;
    const float len = rate * radius;
    return engine::Vec2{-c * len * (dx < 0 ? -1.0f : 1.0f), -std::sin(a) * len};
  }
  return std::nullopt;
}

}  // namespace testing_support
