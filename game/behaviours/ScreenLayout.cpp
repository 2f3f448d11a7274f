/*
 * Places and sizes objects from the screen's pixel size converted to world units, with half
 * extents measured from a centre at zero. ObjectFitToScreen chooses a resize routine on its first
 * frame and repeats it every frame, while ObjectOnScreen checks for wrapping every frame.
 * ObjectOnSide measures the screen once and then aligns to the stored half extents. Border adjusts
 * scales and positions relative to their current values, so its result depends on how often Resize
 * runs.
 */
#include "game/behaviours/ScreenLayout.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "game/framework/sprites/Camera2D.h"
#include "game/framework/sprites/Sprite2D.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

namespace {
void screenPixels(const engine::World& world, int& w, int& h) { engine::Display::screenSizeOf(world, w, h); }
}  // namespace

// Converts the full pixel width and height to world units; callers halve the result when they need
// the distance from the centre to an edge.
engine::Vec2 visibleWorldSize(const engine::World& world) {
  int w = 0, h = 0;
  screenPixels(world, w, h);
  return {TouchObject::screenToWorldX(static_cast<float>(w)), TouchObject::screenToWorldY(static_cast<float>(h))};
}

// ---- ObjectFitToScreen --------------------------------------------------------------

void ObjectFitToScreen::OnFirstFrame() {
  // The kind of component decides what is resized: a Sprite2D comes first, then an atlas sprite,
  // and any other object is scaled instead.
  if (auto* quad = object().getComponent<Sprite2D>()) {
    spr = quad;
    onResize = [this] { onResizeSprite2D(); };
  } else if (auto* atlas = object().getComponent<SpriteTextureMap2D>()) {
    sprTex = atlas;
    onResize = [this] { onResizeSpriteTextureMap(); };
  } else {
    // The starting scale is kept as the base for every later resize; multiplying the current scale
    // each frame would compound.
    scale = object().localScale();
    onResize = [this] { onResizeObj(); };
  }
  onResize();
}

void ObjectFitToScreen::OnFrame() {
  // Runs every frame, so a change of screen size is followed without a separate event.
  if (onResize) onResize();
}

void ObjectFitToScreen::onResizeSprite2D() {
  Sprite2D* quad = spr.get();
  if (!quad) return;
  const engine::Vec2 screen = visibleWorldSize(world());
  // Without proportional, an axis that isn't fitted keeps its current size.
  const engine::Vec2 now = quad->getSize();
  float w = fitX ? screen.x : now.x;
  float h = fitX && proportional ? screen.x : now.y;
  if (fitY) {
    h = screen.y;
    if (proportional) w = screen.y;
  }
  quad->setSize({w, h});
}

void ObjectFitToScreen::onResizeSpriteTextureMap() {
  SpriteTextureMap2D* atlas = sprTex.get();
  if (!atlas) return;
  engine::Vec2 s = atlas->getSize();
  // A picture not found yet has no size: leave the sprite as it is.
  if (s.x == 0 || s.y == 0) return;
  const engine::Vec2 screen = visibleWorldSize(world());
  if (fitX) {
    s.x = screen.x;
    if (proportional) s.y = screen.x;
  }
  if (fitY) {
    s.y = screen.y;
    if (proportional) s.x = screen.y;
  }
  atlas->setSize(s);
}

// Scales by the ratio of visible size to target size. With a target of 800 by 600 and a visible
// 1000 by 600, fitX with proportional gives 1.25 on both axes. If fitY is set too, it runs last
// and its factor 1 replaces both, so the height decides. The z scale is kept.
void ObjectFitToScreen::onResizeObj() {
  const engine::Vec2 screen = visibleWorldSize(world());
  float fx = 1, fy = 1;
  if (fitX) {
    fx = screen.x / Camera2D::getTargetScreenWidth();
    if (proportional) fy = fx;
  }
  if (fitY) {
    fy = screen.y / Camera2D::getTargetScreenHeight();
    if (proportional) fx = fy;
  }
  object().setLocalScale({fx * scale.x, fy * scale.y, scale.z});
}

// ---- ObjectOnSide -------------------------------------------------------------------

void ObjectOnSide::OnFirstFrame() {
  int w = 0, h = 0;
  screenPixels(world(), w, h);
  const float dx = screen2World(static_cast<float>(w)) / 2;
  const float dy = screen2World(static_cast<float>(h)) / 2;
  // If DX and DY already hold these half extents, the object stays where it was placed and Redraw
  // isn't called.
  if (dx == DX && dy == DY) return;
  DX = dx;
  DY = dy;
  Redraw();
}

// Puts the object's origin on the chosen edge in its parent's space: with DX = 400, RIGHT gives x
// = 400 and LEFT gives -400. An axis with another alignment keeps its coordinate. The screen isn't
// measured again here.
void ObjectOnSide::Redraw() {
  engine::Vec3 p = object().localPosition();
  if (alignX == AlignX::RIGHT) p.x = DX;
  if (alignX == AlignX::LEFT) p.x = -DX;
  if (alignY == AlignY::TOP) p.y = DY;
  if (alignY == AlignY::BOTTOM) p.y = -DY;
  object().setLocalPosition(p);
}

// ---- ObjectOnScreen -----------------------------------------------------------------

void ObjectOnScreen::OnFrame() {
  if (frozen) return;
  const engine::Vec2 screen = visibleWorldSize(world());
  const float hw = screen.x / 2, hh = screen.y / 2;
  engine::Vec3 p = object().position();
  // Leaving by one side brings the object back on the opposite one. With hw = 400 and dx = 50,
  // reaching x = 450 moves it to -445. The factor 0.9 lands it just inside the limit of -450, so
  // the opposite test doesn't send it straight back on the next frame.
  if (p.x >= hw + dx)
    p.x = -hw - 0.9f * dx;
  else if (p.x <= -hw - dx)
    p.x = hw + 0.9f * dx;
  if (p.y >= hh + dy)
    p.y = -hh - 0.9f * dy;
  else if (p.y <= -hh - dy)
    p.y = hh + 0.9f * dy;
  // The world z is set to 0 on every frame that isn't frozen, whether or not the object wrapped.
  object().setPosition({p.x, p.y, 0});
}

// ---- Border -------------------------------------------------------------------------

float Border::aspectFactor() const {
  int w = 0, h = 0;
  screenPixels(world(), w, h);
  if (w <= 0 || h <= 0) return 1;
  return (static_cast<float>(h) / static_cast<float>(w)) / 1.3333334f;
}

// fitSize multiplies the current scale and shift adds to the current position, so each further
// call applies the adjustment again. Names that aren't found are skipped.
void Border::Resize() {
  for (engine::Object* o : findWithNameDeepSet("tracery-3")) fitSize(o);
  if (engine::Object* page = findWithNameDeep("page-bg")) fitSize(page);
  if (engine::Object* top = findWithNameDeep("tracery-1")) shift(top);
  if (engine::Object* bottom = findWithNameDeep("tracery-2")) shift(bottom);
}

void Border::fitSize(engine::Object* obj) {
  if (!obj) return;
  engine::Vec3 s = obj->localScale();
  s.y *= aspectFactor();
  obj->setLocalScale(s);
}

void Border::shift(engine::Object* obj) {
  if (!obj) return;
  int w = 0, h = 0;
  screenPixels(world(), w, h);
  const float k = aspectFactor();
  const float a = visibleWorldSize(world()).y / 2;
  // Half the height that a 4 to 3 screen of the same width would show.
  const float b = a / k;
  std::ostringstream line;
  line << Camera2D::targetHeight << " real=" << h << " targetY=" << b << " realY=" << a;
  engine::log::info(line.str());
  engine::Vec3 p = obj->localPosition();
  // Keeps the distance to the nearer horizontal edge. With a = 800 and b = 600, a piece at y = 500
  // moves to 700 and stays 100 from the edge; one at -500 moves to -700. On a screen with k below
  // 1, a is smaller than b and pieces move inwards.
  p.y += p.y >= 0 ? a - b : b - a;
  obj->setLocalPosition(p);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectFitToScreen, game::ObjBase, "ObjectFitToScreen") {
  t.setting("fitX", &game::ObjectFitToScreen::fitX);
  t.setting("fitY", &game::ObjectFitToScreen::fitY);
  t.setting("proportional", &game::ObjectFitToScreen::proportional);
}

ENGINE_COMPONENT_NAMED(game::ObjectOnSide, game::TouchObject, "ObjectOnSide") {
  t.setting("DX", &game::ObjectOnSide::DX);
  t.setting("DY", &game::ObjectOnSide::DY);
  t.setting("alignX", &game::ObjectOnSide::alignX);
  t.setting("alignY", &game::ObjectOnSide::alignY);
  // Lets Redraw be called by name, for instance after DX, DY or an alignment has been changed.
  t.call("Redraw", &game::ObjectOnSide::Redraw);
}

ENGINE_COMPONENT_NAMED(game::ObjectOnScreen, game::ObjBase, "ObjectOnScreen") {
  t.setting("dx", &game::ObjectOnScreen::dx);
  t.setting("dy", &game::ObjectOnScreen::dy);
}

ENGINE_COMPONENT_NAMED(game::Border, game::ObjBase, "Border") {
}
