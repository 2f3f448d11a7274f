/*
 * Renders what Input holds after a step as one string: fingers in their touch order, then mouse,
 * pressed keys and tilt, each part closed by "; ". An idle frame gives an empty string. Tests
 * compare this text exactly, so changing order, spacing or precision breaks them.
 */
#include "tests/engine/input/InputTrace.h"

#include <cstdio>

namespace input_testing {

namespace {
std::string point(engine::Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f,%.2f)", p.x, p.y);
  return buf;
}
}  // namespace

std::string describe(const engine::Input& in) {
  std::string s;
  for (const engine::Finger& f : in.fingers())
    s += "finger " + std::to_string(f.id) + " " + engine::phaseName(f.phase) + " " + point(f.position) + " d" +
         point(f.delta) + "; ";
  if (in.mouseHeld() || in.mousePressed() || in.mouseReleased()) {
    s += "mouse";
    if (in.mouseHeld()) s += " held";
    if (in.mousePressed()) s += " pressed";
    if (in.mouseReleased()) s += " released";
    s += " " + point(in.mousePosition()) + "; ";
  }
  for (int k = 0; k < engine::kKeyCount; ++k)
    if (in.keyPressed(static_cast<engine::Key>(k))) s += std::string("key ") + engine::keyName(static_cast<engine::Key>(k)) + "; ";
  engine::Vec3 a = in.acceleration();
  // A zero vector stands for no reading, so it prints nothing.
  if (!(a == engine::Vec3{})) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "tilt (%.2f,%.2f,%.2f); ", a.x, a.y, a.z);
    s += buf;
  }
  return s;
}

}  // namespace input_testing
