#pragma once
// The slingshot oracle: the pull that sends a throw from `from` through the
// point `to`, for the pull rule of the slingshot games (radius, full speed)
// and the flight's gravity. The steepest angle from 35 degrees up whose speed
// fits under full speed; the pull runs opposite to the throw.
#include <cmath>
#include <optional>

#include "engine/core/Math.h"
#include "game/games/tap_throw/GameLauncher.h"
#include "tests/support/PlayFixture.h"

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

namespace sling_oracle {

constexpr engine::Vec2 kGrip{150, 120};  // where the finger goes down; anywhere will do

inline void holdPull(testing_support::PlayFixture& f, engine::Vec2 d) {
  f.press(kGrip);
  f.moveTo(kGrip + d * 0.5f);
  f.moveTo(kGrip + d);
}

inline void pull(testing_support::PlayFixture& f, engine::Vec2 d) {
  holdPull(f, d);
  f.release();
}

// The pull through the target's middle, then the wait for its result.
inline bool throwAtTarget(testing_support::PlayFixture& f, game::GameLauncher* g) {
  const auto d = testing_support::pullThrough(g->catapult->position(), g->target->object().position(),
                                              g->catapultRadius, g->catapultMaxSpeed, g->g);
  if (!d) return false;
  const int before = g->okCount + g->failCount;
  pull(f, *d);
  return f.stepUntil([&] { return g->okCount + g->failCount > before; }, 5);
}

// The whole level: a throw each time the girl has come out at a place, once
// her coming out has ended and while she stays long enough for the flight.
inline void solve(testing_support::PlayFixture& f, game::GameLauncher* g, double limit = 180) {
  constexpr double kOut = 0.6, kFlight = 2.0;
  const double end = f.now() + limit;
  double outSince = -1;
  bool thrown = false;
  while (!g->HasEnded() && f.now() < end) {
    if (g->targetHided) {
      outSince = -1;
      thrown = false;
    } else if (outSince < 0) {
      outSince = f.now();
    }
    const double out = outSince < 0 ? -1 : f.now() - outSince;
    if (!thrown && out >= kOut && out + kFlight < g->Delay()) {
      thrown = true;
      throwAtTarget(f, g);
    } else {
      f.step();
    }
  }
}

}  // namespace sling_oracle
