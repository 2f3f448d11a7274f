#pragma once
// The speed of something walked by a held button: it gains speed while the
// button is held, up to a top speed, and loses it after release until it
// stops. Only x is used; the sign of 0 counts as +1.
#include <algorithm>
#include <cmath>

namespace game {

struct HeldWalk {
  float vx = 0;
  double lastPushTime = -1;

  static float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

  // One frame of holding toward dir.
  void push(float dir, float acceleration, float topSpeed, float dt, double now) {
    vx += signOf(dir) * acceleration * dt;
    if (std::abs(vx) > topSpeed) vx = signOf(vx) * topSpeed;
    lastPushTime = now;
  }
  // Released for more than three frames.
  bool released(double now, double dt) const { return now - lastPushTime > 3 * dt; }
  // One frame of slowing down; true when it has come to a stop (below 2 units a second).
  bool slow(float deceleration, float dt) {
    vx = signOf(vx) * std::max(0.0f, std::abs(vx) - deceleration * dt);
    if (std::abs(vx) >= 2) return false;
    vx = 0;
    return true;
  }
};

}  // namespace game
