#pragma once
// The dotted aim trace of the slingshot games: `count` copies of a dot
// template spread evenly in x (and so in flight time) along the coming path
// from its start down to the floor height, shrinking from full size to a
// fifth. The dots are made on the first draw of a pull and moved on every
// later one. A path that never comes down to the floor (thrown from below it)
// has no reach: its dots are hidden until the aim reaches the floor again.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace game {

class AimTrace {
 public:
  engine::ObjectRef dotTemplate;  // one dot; none: no trace
  int count = 20;
  float g = 9.8f;
  float floorY = 0;       // floor height relative to the start
  bool logClear = true;   // "Trace Cleared" when the dots go
  bool templateScale = false;  // the shrink multiplies the template's own scale

  // Draws the trace for velocity `v` from the world point `start`; the dots
  // are children of `owner`.
  void redraw(engine::Object& owner, engine::Vec3 start, engine::Vec3 v);
  // Deletes the dots.
  void clear();

  bool shown() const { return !dots.empty(); }
  const std::vector<engine::Handle<engine::Object>>& items() const { return dots; }
  // Where the path from height 0 comes down to floorY; NaN when it never does.
  float reach(engine::Vec3 v) const;

 private:
  std::vector<engine::Handle<engine::Object>> dots;
};

}  // namespace game
