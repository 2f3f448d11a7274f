/*
 * Grows one world rectangle over an object tree: drawn() starts from an empty Rect, and addDrawn()
 * goes down the tree, giving Rect::add() the corners of each component's box.
 */
#pragma once
// Where things are drawn: the world rectangle (x and y) of what an object and
// its active descendants show, from their renderers' local bounds.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Object.h"

namespace testing_support {

// Starts inside out, so the first add() sets all four sides: after add(3, 5) alone, x0 and x1 are
// both 3.
struct Rect {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  bool empty() const { return x0 > x1; }
  // Strict comparisons: rectangles that only share an edge, such as 0..10 and 10..20, do not
  // overlap.
  bool overlaps(const Rect& o) const { return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  void add(float x, float y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  std::string text() const {
    return "[" + std::to_string(x0) + ", " + std::to_string(y0) + " .. " + std::to_string(x1) + ", " +
           std::to_string(y1) + "]";
  }
};

inline void addDrawn(const engine::Object& obj, Rect& r) {
  if (!obj.activeInHierarchy()) return;
  for (const auto& c : obj.components()) {
    engine::Vec3 center, size;
    if (!c->localBounds(center, size)) continue;
    for (float sx : {-0.5f, 0.5f})
      for (float sy : {-0.5f, 0.5f}) {
        // Each corner is transformed by itself, so a turned object still gets a rectangle that
        // encloses it.
        const engine::Vec3 p = obj.transformPoint({center.x + sx * size.x, center.y + sy * size.y, center.z});
        r.add(p.x, p.y);
      }
  }
  for (const engine::Object* child : obj.children()) addDrawn(*child, r);
}

inline Rect drawn(const engine::Object* obj) {
  Rect r;
  if (obj) addDrawn(*obj, r);
  return r;
}

}  // namespace testing_support
