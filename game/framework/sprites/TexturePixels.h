#pragma once
// Texture rectangles in pixels and in 0..1 texture coordinates, for sprites
// whose settings speak in pixels of their material's texture.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace game::texture_pixels {

// The pixel size of the renderer's texture; zero when it has none.
inline engine::Vec2 sizeOf(const engine::MeshRenderer* r) {
  auto* m = r ? r->sharedMaterial() : nullptr;
  if (!m || !m->texture) return {0, 0};
  return {float(m->texture->width()), float(m->texture->height())};
}

// Pixels to texture coordinates; unchanged when the size is unknown.
inline engine::Rect toCoords(engine::Rect px, engine::Vec2 t) {
  if (t.x <= 0 || t.y <= 0) return px;
  return {px.x / t.x, px.y / t.y, px.width / t.x, px.height / t.y};
}

// Texture coordinates to pixels; unchanged when the size is unknown.
inline engine::Rect toPixels(engine::Rect uv, engine::Vec2 t) {
  if (t.x <= 0 || t.y <= 0) return uv;
  return {uv.x * t.x, uv.y * t.y, uv.width * t.x, uv.height * t.y};
}

}  // namespace game::texture_pixels
