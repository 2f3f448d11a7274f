#pragma once
// Debug lines of a world: what the node graph, routes and mazes show of
// themselves while they are worked on. Every line is recorded (tests read
// them); nothing is drawn unless drawing is switched on (the executable's
// --debug-lines), when they go over the frame through the main camera.
//
//   world.service<engine::DebugLines>().line(a, b, {1, 0, 0, 1}, 2.0);  // red, for two seconds
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

struct SDL_Renderer;

namespace engine {

struct CameraView;

class DebugLines : public Service {
 public:
  struct Line {
    Vec3 from, to;  // world points
    Color color;
    double until;   // world time after which it is gone
  };

  explicit DebugLines(World& world) : world_(world) {}

  // A line shown for `seconds` of game time; 0 (or less) shows it for the
  // frame it is added in only.
  void line(Vec3 from, Vec3 to, Color color = {1, 1, 1, 1}, double seconds = 0);
  // The lines still shown now.
  std::vector<Line> current() const;
  // Every line added since the world began (or since clear()).
  const std::vector<Line>& recorded() const { return recorded_; }
  void clear() {
    recorded_.clear();
    lines_.clear();
  }

  bool drawing() const { return drawing_; }
  void setDrawing(bool on) { drawing_ = on; }
  // Draws the current lines through the view (does nothing unless drawing).
  void draw(SDL_Renderer* sdl, const CameraView& view);

 private:
  bool shown(const Line& l) const;
  World& world_;
  std::vector<Line> lines_;
  std::vector<Line> recorded_;
  bool drawing_ = false;
};

}  // namespace engine
