/*
 * Draws textures on flat quads, stretches a quad over the camera's view, and shows whole numbers
 * as rows of digit sprites. The plain quad keeps size, pivot and texture fractions as fields; Zero
 * and TextureCoords only store them for the next mesh build, while setSize also rewrites the
 * present corners. The fitter measures the view each frame and resizes the sprite beside it when
 * the sizes differ. The number display splits a value from the units upwards, hangs each lower
 * digit under the next higher one, and centres the whole chain by moving the top digit alone.
 */
#include "game/framework/sprites/Sprite2D.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/TexturePixels.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

using engine::Mesh;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::Object;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// ---------------------------------------------------------------- Sprite2D

void Sprite2D::fetchParts() {
  // Parts already on the object are reused, so a mesh or material set up earlier stays in place.
  auto* filter = object().getComponent<MeshFilter>();
  if (!filter) filter = object().addComponent<MeshFilter>();
  auto* renderer = object().getComponent<MeshRenderer>();
  if (!renderer) renderer = object().addComponent<MeshRenderer>();
  meshFilter = filter;
  meshRenderer = renderer;
}

void Sprite2D::OnCreated() { fetchParts(); }

void Sprite2D::OnFirstFrame() { InitializeMesh(); }

// Goes through the atlas sprite's builder, unrotated, so the corners come as lower left, upper
// left, upper right, lower right. setSize writes its vertices in the same order and relies on it.
std::shared_ptr<Mesh> Sprite2D::CreateMesh(Vec2 s, Vec2 pivot, Rect coords) {
  return SpriteTextureMap2D::CreateMesh(s, pivot, coords, false);
}

void Sprite2D::InitializeMesh() {
  if (!meshFilter) fetchParts();
  // The holder lets go of its old quad; a copy of this object that still draws it keeps it.
  if (MeshFilter* f = meshFilter.get()) f->mesh = CreateMesh(size, zero, textureCoords);
}

void Sprite2D::Redraw() {
  if (!meshFilter) fetchParts();
  if (MeshFilter* f = meshFilter.get()) f->mesh = CreateMesh(size, zero, textureCoords);
}

void Sprite2D::setSize(Vec2 s) {
  size = s;
  MeshFilter* f = meshFilter.get();
  // Without a mesh the size is just stored, and the next InitializeMesh or Redraw uses it.
  if (!f || !f->mesh) return;
  Mesh* m = f->ownMesh();
  const float z = m->vertices.empty() ? 0.0f : m->vertices[0].z;
  // Triangles and texture coordinates stay, so the picture stretches with the quad. A 4 by 2 quad
  // with zero at (0.5, 0.5) gets ox = -2 and oy = -1, and its corners run from (-2, -1) to (2, 1).
  const float W = s.x, H = s.y, ox = -zero.x * W, oy = -zero.y * H;
  m->vertices = {Vec3{ox, oy, z}, Vec3{ox, oy + H, z}, Vec3{ox + W, oy + H, z}, Vec3{ox + W, oy, z}};
  m->recalculateBounds();
}

// Takes world units from the lower left corner: 1 on a quad 4 wide is stored as 0.25. With a zero
// side the division has no result, so the old pivot is kept.
void Sprite2D::Zero(Vec2 v) {
  if (size.x == 0 || size.y == 0) return;
  zero = {v.x / size.x, v.y / size.y};
}

Vec2 Sprite2D::TextureSize() const { return texture_pixels::sizeOf(meshRenderer.get()); }

void Sprite2D::TextureCoords(Rect px) { textureCoords = texture_pixels::toCoords(px, TextureSize()); }

Rect Sprite2D::NonNormalizedTextureCoords() const {
  return texture_pixels::toPixels(textureCoords, TextureSize());
}

void Sprite2D::setAlfa(float a) {
  if (!meshRenderer) fetchParts();
  if (auto* m = meshRenderer ? meshRenderer->ownMaterial() : nullptr) m->color.a = a;
}

float Sprite2D::getAlfa() const { return color().a; }

// Reads the shared material, so asking for the colour does not give the object its own copy.
engine::Color Sprite2D::color() const {
  auto* r = meshRenderer.get();
  return r && r->sharedMaterial() ? r->sharedMaterial()->color : engine::Color{};
}

void Sprite2D::setColor(engine::Color c) {
  if (!meshRenderer) fetchParts();
  if (auto* m = meshRenderer ? meshRenderer->ownMaterial() : nullptr) m->color = c;
}

// ------------------------------------------------------ Sprite2DFullScreen

void Sprite2DFullScreen::OnFirstFrame() {
  spr2D = object().getComponent<Sprite2D>();
  sprTex = object().getComponent<SpriteTextureMap2D>();
  OnFrame();
}

void Sprite2DFullScreen::OnFrame() {
  if (Sprite2D* s = spr2D.get()) resize2D(s);
  if (SpriteTextureMap2D* s = sprTex.get()) resizeTex(s);
}

Vec2 Sprite2DFullScreen::getFullSize() const {
  const engine::CameraView view = engine::CameraView::mainOf(world());
  // A screen without height yields (0, 0), which avoids the division below; the next frame
  // measures again.
  if (view.screenHeight <= 0) return {0, 0};
  // World units per screen pixel, used for both axes. With halfHeight 5 on a 1000 by 500 screen it
  // is 10 / 500 = 0.02, so the view is 20 by 10.
  const float rate = 2 * view.halfHeight / float(view.screenHeight);
  return {float(view.screenWidth) * rate, float(view.screenHeight) * rate};
}

void Sprite2DFullScreen::resize2D(Sprite2D* spr) {
  if (!spr) return;
  const Vec2 full = getFullSize();
  if (!(full == spr->size)) spr->setSize(full);
}

void Sprite2DFullScreen::resizeTex(SpriteTextureMap2D* spr) {
  if (!spr) return;
  const Vec2 full = getFullSize();
  // The stretch of an atlas sprite lives in scale, so the product is what has to match the view.
  // While its picture is missing, size is zero and setSize ignores the request.
  const Vec2 shown{spr->size.x * spr->scale.x, spr->size.y * spr->scale.y};
  if (!(full == shown)) spr->setSize(full);
}

// ---------------------------------------------------------- SpriteNumber2D

void SpriteNumber2D::setValue(int n) {
  // A negative number leaves both the digits and currValue as they were.
  if (n < 0) {
    if (!negativeLogged_) {
      negativeLogged_ = true;
      engine::log::warning("SpriteNumber2D: negative value " + std::to_string(n) + " on \"" + object().name() +
                           "\" ignored");
    }
    return;
  }
  // Zero skips the trimming below, so the old digits go here and the loop makes a single new "0".
  if (n == 0) Clear();
  currValue = n;
  if (n >= 1) {
    // k = ceil(log10(n)): the number of digits, one less for a power of ten,
    // whose top digit goes as well and is made anew below.
    int k = 0;
    for (int64_t p10 = 1; p10 < n; p10 *= 10) ++k;
    // clearDigit refuses index 0, so the units digit survives even for n = 1, where k is 0.
    for (; k < kMaxDigits; ++k) clearDigit(k);
  }
  Object* top = nullptr;
  int p = 0;
  // The p == 0 test gives the value 0 its one digit. For 305 the passes yield 5, 0 and 3. A
  // ten-digit n ends the loop only at place 10,000,000,000, which needs 64 bits.
  for (int64_t place = 1; p == 0 || place <= n; place *= 10, ++p) {
    const int digit = static_cast<int>((n / place) % 10);
    Object* obj = updateDigit(p, digit);
    if (!obj) break;
    if (p >= 1) {
      if (Object* lower = sprs[p - 1].get()) {
        // The step to the right is the width of the higher digit. The lower one already carries
        // the digits below it, so the whole tail moves along.
        Vec3 pos = obj->position();
        pos.x += PUBLIC::getSpriteSize(obj).x;
        lower->setPosition(pos);
        lower->setParent(obj, true);
      }
    }
    top = obj;
  }
  if (top) {
    top->setPosition(object().position());
    top->setParent(&object(), true);
    // Positions mark picture centres, so the units' width is left out. Three digits 20 wide give
    // an offset of 40: the top digit sits at -20, the next at 0 and the units at 20.
    top->setLocalPosition({-0.5f * getOffset().x, 0, 0});
  }
}

void SpriteNumber2D::setPrefixName(const std::string& newPrefix) {
  prefix = newPrefix;
  // Before the first value the prefix is just stored. Afterwards the digits are removed first, so
  // setValue creates them anew with the new prefix.
  if (currValue >= 0) {
    Clear();
    setValue(currValue);
  }
}

Object* SpriteNumber2D::updateDigit(int n, int v) {
  if (n < 0 || n >= kMaxDigits) return nullptr;
  const std::string pic = prefix + std::to_string(v);
  if (Object* obj = sprs[n].get()) {
    // An existing digit takes the name with ".png", createSprite the name without it. A changed
    // name rebuilds the sprite at once, so setValue then reads the new picture's width.
    if (auto* spr = obj->getComponent<SpriteTextureMap2D>()) spr->setPictureName(pic + ".png");
    return obj;
  }
  Object* obj = ResourceManager::createSprite(world(), PUBLIC::INTERFACE_MAT, pic);
  sprs[n] = obj;
  return obj;
}

void SpriteNumber2D::clearDigit(int n) {
  if (n < 1 || n >= kMaxDigits) return;
  if (Object* obj = sprs[n].get()) Delete(obj);
  sprs[n].reset();
}

void SpriteNumber2D::Clear() {
  for (int i = kMaxDigits - 1; i >= 0; --i) {
    if (Object* obj = sprs[i].get()) Delete(obj);
    sprs[i].reset();
  }
}

Vec2 SpriteNumber2D::sizeFrom(int first) const {
  Vec2 s{0, 0};
  for (int i = first; i < kMaxDigits; ++i) {
    Object* obj = sprs[i].get();
    auto* spr = obj ? obj->getComponent<SpriteTextureMap2D>() : nullptr;
    if (!spr) continue;
    s.x += spr->size.x;
    if (spr->size.y > s.y) s.y = spr->size.y;
  }
  return s;
}

Vec2 SpriteNumber2D::getSize() const { return sizeFrom(0); }

Vec2 SpriteNumber2D::getOffset() const { return sizeFrom(1); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::Sprite2D, game::ObjBase, "Sprite2D") {
  t.setting("size", &game::Sprite2D::size);
  t.setting("zero", &game::Sprite2D::zero);
  t.setting("textureCoords", &game::Sprite2D::textureCoords);
  t.setting("pixelCorrect", &game::Sprite2D::pixelCorrect);
  t.setting("alfa", &game::Sprite2D::alfa);
  t.call("Redraw", &game::Sprite2D::Redraw);
  t.call("InitializeMesh", &game::Sprite2D::InitializeMesh);
  t.call("UpdateMesh", &game::Sprite2D::UpdateMesh);
  t.call("setAlfa", &game::Sprite2D::setAlfa);
}

ENGINE_COMPONENT_NAMED(game::Sprite2DFullScreen, game::ObjBase, "Sprite2DFullScreen") {}

ENGINE_COMPONENT_NAMED(game::SpriteNumber2D, game::ObjBase, "SpriteNumber2D") {
  t.setting("prefix", &game::SpriteNumber2D::prefix);
  t.call("setValue", &game::SpriteNumber2D::setValue);
  t.call("setPrefixName", &game::SpriteNumber2D::setPrefixName);
  t.call("Clear", &game::SpriteNumber2D::Clear);
}
