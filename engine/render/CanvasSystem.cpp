/*
 * Lays out and draws the trees under the root canvases, finds the button under a point, and keeps
 * the fonts that canvas text asks for. Drawing and hit testing walk the same sorted list of roots,
 * and each lays the trees out first, so neither depends on the other having run. The pointer
 * handler remembers the button of the last press between calls and clicks it only when the release
 * finds the same one.
 */
#include "engine/render/CanvasSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Canvas.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

namespace {
const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Canvas roots in drawing order: rising sort order, then hierarchy order.
std::vector<Canvas*> canvasRoots(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : world.runningComponents<Canvas>()) {
    const Object* p = c->object().parent();
    if (p && p->getComponentInParent<Canvas>()) continue;  // nested: drawn with its root
    out.push_back(c);
  }
  // Stable, so canvases of equal sort order keep the order in which the world listed them.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void layoutTree(Object& o) {
  if (!o.activeInHierarchy()) return;
  if (auto* r = o.getComponent<CanvasRect>()) r->update();
  for (Object* c : o.children()) layoutTree(*c);
}

void drawTree(Object& o, CanvasDrawContext& ctx) {
  if (!o.activeInHierarchy()) return;
  for (CanvasGraphic* g : o.getComponents<CanvasGraphic>())
    if (g->enabled() && g->created()) g->draw(ctx);
  for (Object* c : o.children()) drawTree(*c, ctx);
}
}  // namespace

CanvasSystem::~CanvasSystem() {
  // Fonts must be closed before the library shuts down; null entries are remembered failures.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfInit_) TTF_Quit();
}

Mat4 CanvasSystem::screenMatrix(const Object& o) {
  const Canvas* canvas = o.getComponentInParent<Canvas>();
  // The outermost canvas is the root of the screen space.
  for (const Object* p = canvas ? canvas->object().parent() : nullptr; p; p = p->parent())
    if (const Canvas* outer = p->getComponent<Canvas>()) canvas = outer;
  if (!canvas) return o.worldMatrix();
  // Taking out the root canvas's own placement leaves canvas space: with no scale or rotation, a
  // root at x 100 and an element at x 130 give 30.
  return canvas->object().worldMatrix().inverse() * o.worldMatrix();
}

void CanvasSystem::draw(SDL_Renderer* sdl, int width, int height) {
  auto roots = canvasRoots(world_);
  if (roots.empty()) return;
  GeometryBatch batch(sdl);
  CanvasDrawContext ctx{sdl, &batch, width, height, this};
  // Every root is laid out before the first one is drawn.
  for (Canvas* c : roots) layoutTree(c->object());
  for (Canvas* c : roots) drawTree(c->object(), ctx);
}

CanvasButton* CanvasSystem::buttonAt(Vec2 pos) {
  CanvasButton* hit = nullptr;
  for (Canvas* c : canvasRoots(world_)) {
    layoutTree(c->object());
    for (CanvasButton* b : c->object().getComponentsInChildren<CanvasButton>()) {
      if (!b->canClick()) continue;
      const Mat4 m = screenMatrix(b->object());
      // A button scaled to nothing covers no point of the screen (its matrix
      // has no inverse to map a point back with).
      if (std::fabs(m.m[0] * m.m[5] - m.m[1] * m.m[4]) < 1e-9f) continue;
      Vec3 local = m.inverse().transformPoint({pos.x, pos.y, 0});
      // Later hits replace earlier ones, so the canvas drawn last wins an overlap.
      if (CanvasRect::rectOf(b->object()).contains({local.x, local.y})) hit = b;
    }
  }
  return hit;
}

bool CanvasSystem::pointer(Vec2 pos, bool pressed, bool released) {
  CanvasButton* over = buttonAt(pos);
  // A press over no button stores null, so dragging onto a button and releasing there clicks
  // nothing.
  if (pressed) pressed_ = over;
  if (released) {
    CanvasButton* b = pressed_.get();
    // Forgotten before the click runs, and also when the release misses, so one press gives at
    // most one click.
    pressed_.reset();
    if (b && b == over) b->click();
  }
  return over != nullptr;
}

TTF_Font* CanvasSystem::font(const std::string& name, int size) {
  auto key = std::make_pair(name, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!ttfInit_ && !ttfFailed_) {
    if (TTF_Init() != 0) {
      ttfFailed_ = true;
      log::error(std::string("canvas text: the font library did not start (") + TTF_GetError() + ")");
    } else {
      ttfInit_ = true;
    }
  }
  TTF_Font* f = nullptr;
  if (ttfInit_) {
    std::string path;
    if (auto p = world_.content().resolve("fonts/" + name)) path = p->string();
    else if (std::filesystem::exists(kSystemFontFolder + name)) path = kSystemFontFolder + name;
    if (path.empty()) log::warning("canvas text: font not found: " + name);
    else if (!(f = TTF_OpenFont(path.c_str(), size))) log::warning("canvas text: font " + name + " could not be opened (" + TTF_GetError() + ")");
  }
  // Failures are stored as null too, which keeps a missing font from being searched for and logged
  // on every request.
  fonts_[key] = f;
  return f;
}

}  // namespace engine
