#include "engine/render/DebugLines.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/render/Camera.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

void DebugLines::line(Vec3 from, Vec3 to, Color color, double seconds) {
  const double now = world_.time();
  Line l{from, to, color, now + std::max(0.0, std::isfinite(seconds) ? seconds : 0.0)};
  recorded_.push_back(l);
  // Expired lines go as new ones come, so the list stays short without a frame hook.
  lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [this](const Line& x) { return !shown(x); }),
               lines_.end());
  lines_.push_back(l);
}

bool DebugLines::shown(const Line& l) const { return world_.time() <= l.until; }

std::vector<DebugLines::Line> DebugLines::current() const {
  std::vector<Line> out;
  for (const Line& l : lines_)
    if (shown(l)) out.push_back(l);
  return out;
}

void DebugLines::draw(SDL_Renderer* sdl, const CameraView& view) {
  if (!drawing_ || !sdl) return;
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  for (const Line& l : current()) {
    const SDL_Color c = toSdlColor(l.color);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    // Screen points have their origin at the bottom left; SDL's at the top left.
    const Vec3 a = view.worldToScreen(l.from), b = view.worldToScreen(l.to);
    const float h = static_cast<float>(view.screenHeight);
    SDL_RenderDrawLineF(sdl, a.x, h - a.y, b.x, h - b.y);
  }
}

}  // namespace engine
