/*
 * Shows one picture of a texture atlas on a quad. Everything meets in rebuild: it finds the atlas
 * through the renderer's material, looks the picture up, copies its rectangle and size into the
 * fields, derives the pivot and writes the mesh. The first frame, a new picture name and a new
 * size all lead there. A picture that is not found collapses the quad to a point and is looked up
 * again each frame. Pivot and rectangle setters only store their value, and a successful rebuild
 * replaces zero and textureCoords with the atlas's data.
 */
#include "game/framework/sprites/SpriteTextureMap2D.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/TexturePixels.h"

namespace game {

using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

void SpriteTextureMap2D::fetchParts() {
  auto* filter = object().getComponent<MeshFilter>();
  if (!filter) filter = object().addComponent<MeshFilter>();
  auto* renderer = object().getComponent<MeshRenderer>();
  if (!renderer) renderer = object().addComponent<MeshRenderer>();
  meshFilter = filter;
  meshRenderer = renderer;
}

void SpriteTextureMap2D::OnCreated() { fetchParts(); }

void SpriteTextureMap2D::OnFirstFrame() { rebuild(); }

// The name "none" switches the retry off. An empty name is still looked up each frame, but rebuild
// does not report it.
void SpriteTextureMap2D::OnFrame() {
  // A sprite whose picture is missing tries again every frame.
  if (!mapItem && pictureName != "none") rebuild();
}

void SpriteTextureMap2D::setPictureName(const std::string& str) {
  pictureName = str;
  // The same name again costs no rebuild. An empty name is stored but builds nothing, so the quad
  // keeps showing the previous picture.
  if (str != lastPictureName && !str.empty()) {
    lastPictureName = str;
    rebuild();
  }
}

void SpriteTextureMap2D::PictureName(const std::string& str) {
  // Start the next build from a fresh copy of the sample; the mesh left behind
  // stays intact for any copy of this object that still draws it.
  if (pictureName != lastPictureName && !pictureName.empty() && meshFilter && meshFilter->mesh)
    meshFilter->mesh.reset();
  setPictureName(str);
}

void SpriteTextureMap2D::setSize(Vec2 requested) {
  if (size.x == 0 || size.y == 0) {
    if (!zeroSizeLogged_) {
      zeroSizeLogged_ = true;
      engine::log::warning("SpriteTextureMap2D: setSize ignored on \"" + object().name() + "\": picture \"" +
                           pictureName + "\" has no size");
    }
    return;
  }
  // The ratio is kept, not the requested size: a picture 50 wide asked to be 100 gets scale 2, and
  // a later picture 80 wide then shows 160 wide. It is taken against size as it stands, so the
  // picture has to be built before the call.
  scale = {requested.x / size.x, requested.y / size.y};
  rebuild();
}

Vec2 SpriteTextureMap2D::getSourceSize() const { return mapItem ? mapItem->spriteSourceSize : Vec2{}; }

Vec2 SpriteTextureMap2D::getOffset() const { return mapItem ? mapItem->spriteOffset : Vec2{}; }

void SpriteTextureMap2D::Zero(Vec2 v) {
  if (size.x == 0 || size.y == 0) return;
  zero = {v.x / size.x, v.y / size.y};
}

// A shift stored here survives picture changes, because rebuild recomputes zero but leaves
// zeroOffset alone.
void SpriteTextureMap2D::ZeroOffset(Vec2 v) {
  if (size.x == 0 || size.y == 0) return;
  zeroOffset = {v.x / size.x, v.y / size.y};
}

void SpriteTextureMap2D::setZero() {
  if (size.x == 0 || size.y == 0) return;
  const Vec2 o = getOffset();
  // Puts the quad's centre at the picture's offset from the origin. A picture 40 wide with offset
  // 5 gets (20 - 5) / 40 = 0.375, so the quad runs from -15 to 25 and its centre is at 5. As a
  // fraction, the pivot scales along with the quad.
  zero = {(size.x / 2 - o.x) / size.x, (size.y / 2 - o.y) / size.y};
}

Vec2 SpriteTextureMap2D::TextureSize() const { return texture_pixels::sizeOf(meshRenderer.get()); }

void SpriteTextureMap2D::setTextureCoords(Rect px) { textureCoords = texture_pixels::toCoords(px, TextureSize()); }

Rect SpriteTextureMap2D::NonNormalizedTextureCoords() const {
  return texture_pixels::toPixels(textureCoords, TextureSize());
}

std::string SpriteTextureMap2D::atlasName() const {
  auto* r = meshRenderer.get();
  auto* m = r ? r->sharedMaterial() : nullptr;
  // The texture is required even when the material names an atlas.
  if (!m || !m->texture) return {};
  return m->atlas.empty() ? m->texture->name() : m->atlas;
}

void SpriteTextureMap2D::rebuild() {
  if (!meshFilter || !meshRenderer) fetchParts();
  const std::string atlas = atlasName();
  // The atlas is fetched again only when the material's atlas name differs from the one held, so a
  // sprite given another material switches at its next rebuild.
  if (!texMap || texMap->plistFileName != atlas) texMap = ResourceManager::getAtlas(world(), atlas);
  mapItem = texMap->getItem(pictureName);
  if (!mapItem) {
    // Guards against a log line per frame, since OnFrame keeps retrying. A later success clears
    // the remembered name, so the same picture can be reported again.
    if (texMap->getHashTable() && !pictureName.empty() && pictureName != "none" && missingLogged_ != pictureName) {
      missingLogged_ = pictureName;
      engine::log::warning("SpriteTextureMap2D: picture \"" + pictureName + "\" is not in atlas \"" + atlas +
                           "\" (object \"" + object().name() + "\")");
    }
    initEmpty();
    return;
  }
  missingLogged_.clear();
  // The order matters: setZero divides by the new size, and InitializeMesh needs rectangle, size
  // and pivot all in place.
  setTextureCoords(mapItem->textureRect);
  size = mapItem->spriteSize;
  setZero();
  InitializeMesh();
}

// With size zero setZero returns early and the old pivot stays. Scale is untouched too, so a
// picture found later appears with the earlier stretch.
void SpriteTextureMap2D::initEmpty() {
  size = {0, 0};
  setZero();
  InitializeMesh();
}

void SpriteTextureMap2D::InitializeMesh() {
  MeshFilter* filter = meshFilter.get();
  if (!filter) return;
  const Vec2 quad{size.x * scale.x, size.y * scale.y};
  const Vec2 pivot = zero + zeroOffset;
  const bool rotated = mapItem && mapItem->textureRotated;
  // The sample is built once from whatever values the first call has. That does no harm, since
  // ResizeMesh below overwrites the vertices, triangles and texture coordinates of the copy.
  if (!filter->mesh) {
    if (!meshSample) meshSample = CreateMesh(quad, pivot, textureCoords, rotated);
    filter->mesh = meshSample->copy();
  }
  // Copies of this object share its mesh until one of them is rebuilt.
  if (Mesh* mesh = filter->ownMesh()) ResizeMesh(*mesh, quad, pivot, textureCoords, rotated);
}

namespace {

void writeQuad(Mesh& m, Vec2 size, Vec2 pivot, Rect c, bool rotated) {
  const float W = size.x, H = size.y, ox = -pivot.x * W, oy = -pivot.y * H;
  m.vertices = {Vec3{ox, oy, 0}, Vec3{ox, oy + H, 0}, Vec3{ox + W, oy + H, 0}, Vec3{ox + W, oy, 0}};
  m.triangles = {0, 1, 2, 0, 2, 3};
  // Rectangles count y from the top and mesh coordinates from the bottom, hence 1 - y below: y
  // 0.25 with height 0.25 covers 0.75 down to 0.5.
  const float x0 = c.x, x1 = c.x + c.width, y0 = c.y, y1 = c.y + c.height;
  // A rotated picture lies a quarter turn clockwise in the atlas. Its lower left corner is at the
  // rectangle's top left, and its upward direction runs along the rectangle's x axis.
  if (rotated)
    m.uvs = {Vec2{x0, 1 - y0}, Vec2{x1, 1 - y0}, Vec2{x1, 1 - y1}, Vec2{x0, 1 - y1}};
  else
    m.uvs = {Vec2{x0, 1 - y1}, Vec2{x0, 1 - y0}, Vec2{x1, 1 - y0}, Vec2{x1, 1 - y1}};
  m.recalculateBounds();
}

}  // namespace

std::shared_ptr<Mesh> SpriteTextureMap2D::CreateMesh(Vec2 s, Vec2 pivot, Rect coords, bool rotated) {
  auto m = std::make_shared<Mesh>();
  writeQuad(*m, s, pivot, coords, rotated);
  return m;
}

void SpriteTextureMap2D::ResizeMesh(Mesh& mesh, Vec2 s, Vec2 pivot, Rect coords, bool rotated) {
  writeQuad(mesh, s, pivot, coords, rotated);
}

void SpriteTextureMap2D::setAlpha(float a) {
  if (!meshRenderer) fetchParts();
  if (auto* m = meshRenderer ? meshRenderer->ownMaterial() : nullptr) m->color.a = a;
}

float SpriteTextureMap2D::getAlpha() const { return color().a; }

// Without a renderer or material the default colour comes back, and getAlpha takes its alpha from
// that.
engine::Color SpriteTextureMap2D::color() const {
  auto* r = meshRenderer.get();
  return r && r->sharedMaterial() ? r->sharedMaterial()->color : engine::Color{};
}

void SpriteTextureMap2D::setColor(engine::Color c) {
  if (!meshRenderer) fetchParts();
  if (auto* m = meshRenderer ? meshRenderer->ownMaterial() : nullptr) m->color = c;
}

// Writes to out only on success, so a caller's preset value survives a false result.
bool SpriteTextureMap2D::spriteSizeOf(engine::Object* obj, Vec2& out) {
  auto* spr = obj ? obj->getComponent<SpriteTextureMap2D>() : nullptr;
  if (!spr) return false;
  out = spr->size;
  return true;
}

}  // namespace game

// Of these settings, size and textureCoords are replaced as soon as the picture is found, and zero
// as well unless the picture has a zero side. scale and zeroOffset are the ones that last.
ENGINE_COMPONENT_NAMED(game::SpriteTextureMap2D, game::ObjBase, "SpriteTextureMap2D") {
  t.setting("pictureName", &game::SpriteTextureMap2D::pictureName);
  t.setting("zero", &game::SpriteTextureMap2D::zero);
  t.setting("zeroOffset", &game::SpriteTextureMap2D::zeroOffset);
  t.setting("size", &game::SpriteTextureMap2D::size);
  t.setting("scale", &game::SpriteTextureMap2D::scale);
  t.setting("textureCoords", &game::SpriteTextureMap2D::textureCoords);
  t.call("Redraw", &game::SpriteTextureMap2D::Redraw);
  t.call("rebuild", &game::SpriteTextureMap2D::rebuild);
  t.call("UpdateMesh", &game::SpriteTextureMap2D::UpdateMesh);
  t.call("setPictureName", &game::SpriteTextureMap2D::setPictureName);
  t.call("setAlpha", &game::SpriteTextureMap2D::setAlpha);
}
