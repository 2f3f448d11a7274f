#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Projects local points straight into SDL's pixel space (y down).
struct Projector {
  const Mat4& m;
  SDL_FPoint operator()(Vec3 local) const {
    Vec3 s = m.transformPoint(local);
    return {s.x, s.y};
  }
};
}  // namespace

void MeshRenderer::OnBuilt() { OnCreated(); }

void MeshRenderer::OnCreated() {
  if (!liveMaterial && !material.empty()) liveMaterial = world().service<Materials>().load(material.name);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  liveMaterial = std::move(m);
  ownCopy_ = false;
}

bool MeshRenderer::setMaterialName(const std::string& name) {
  material.name = name;
  auto m = world().service<Materials>().load(name);
  setSharedMaterial(m);
  return m != nullptr;
}

Material* MeshRenderer::ownMaterial() {
  if (!liveMaterial) return nullptr;
  if (!ownCopy_) {
    liveMaterial = liveMaterial->copy();
    ownCopy_ = true;
  }
  return liveMaterial.get();
}

Color MeshRenderer::color() const { return liveMaterial ? liveMaterial->color : Color{}; }

void MeshRenderer::setColor(Color c) {
  if (Material* m = ownMaterial()) m->color = c;
}

MeshFilter* MeshRenderer::filter() const {
  const uint64_t v = world().structureVersion();
  if (filterVersion_ != v) {
    filter_ = object().getComponent<MeshFilter>();
    filterVersion_ = v;
  }
  return filter_;
}

void MeshRenderer::draw(GeometryBatch& batch, const Mat4& toScreen, SDL_Renderer* sdl) {
  MeshFilter* filter = this->filter();
  Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
  Material* mat = liveMaterial.get();
  if (!mesh || !mat || mat->textureMissing() || mesh->triangles.empty()) return;
  SDL_Texture* tex = mat->texture ? mat->texture->sdl(sdl) : nullptr;
  if (mat->texture && !tex) return;
  Projector project{toScreen};
  const size_t n = mesh->vertices.size();
  int base = batch.begin(tex, mat->blend);
  const bool vertexColours = mesh->colors.size() == n;
  const SDL_Color plain = toSdlColor(mat->color);
  for (size_t i = 0; i < n; ++i) {
    Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
    SDL_FPoint p = project(mesh->vertices[i]);
    batch.vertex(p.x, p.y, vertexColours ? toSdlColor(mesh->colors[i] * mat->color) : plain, uv.x, 1.0f - uv.y);
  }
  for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
    int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) {
      log::warningOnce("mesh of \"" + object().name() + "\" has a triangle index outside its vertices");
      continue;
    }
    batch.triangle(base + a, base + b, base + c);
  }
}

bool MeshRenderer::localBounds(Vec3& center, Vec3& size) const {
  MeshFilter* filter = this->filter();
  return filter && filter->sharedMesh() && filter->sharedMesh()->bounds(center, size);
}

void SpriteRenderer::OnCreated() {
  if (!texture_ && !picture.empty()) setPicture(picture.name);
}

void SpriteRenderer::setPicture(const std::string& name) {
  picture.name = name;
  loadedName_ = name;
  texture_ = name.empty() ? nullptr : world().service<Textures>().load(name);
}

void SpriteRenderer::setTexture(std::shared_ptr<Texture> t) {
  texture_ = std::move(t);
  loadedName_ = picture.name = texture_ ? texture_->name() : std::string();
}

void SpriteRenderer::draw(GeometryBatch& batch, const Mat4& toScreen, SDL_Renderer* sdl) {
  if (picture.name != loadedName_) setPicture(picture.name);
  if (!texture_) return;
  SDL_Texture* tex = texture_->sdl(sdl);
  if (!tex) return;
  float W = float(texture_->width()), H = float(texture_->height());
  float x0 = -pivot.x * W, y0 = -pivot.y * H;
  Projector project{toScreen};
  SDL_Color c = toSdlColor(tint);
  int base = batch.begin(tex, BlendMode::Alpha);
  const Vec3 corners[4] = {{x0, y0, 0}, {x0, y0 + H, 0}, {x0 + W, y0 + H, 0}, {x0 + W, y0, 0}};
  const Vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    SDL_FPoint p = project(corners[i]);
    batch.vertex(p.x, p.y, c, uvs[i].x, uvs[i].y);
  }
  batch.triangle(base, base + 1, base + 2);
  batch.triangle(base, base + 2, base + 3);
}

bool SpriteRenderer::localBounds(Vec3& center, Vec3& size) const {
  if (!texture_) return false;
  float W = float(texture_->width()), H = float(texture_->height());
  center = {(0.5f - pivot.x) * W, (0.5f - pivot.y) * H, 0};
  size = {W, H, 0};
  return true;
}

void drawWorld(World& world, const CameraView& view, SDL_Renderer* sdl) {
  // Sorted by depth as small records; the projections wait in their own list.
  struct Item {
    float depth;
    uint32_t index;
  };
  const std::vector<Renderer*> renderers = world.runningComponents<Renderer>();
  // Kept from frame to frame with their room.
  thread_local std::vector<Mat4> toScreen;
  thread_local std::vector<Item> items;
  toScreen.resize(renderers.size());
  items.resize(renderers.size());
  const Mat4 screen = view.screenMatrix();
  for (size_t i = 0; i < renderers.size(); ++i) {
    // One walk up the parent chain per renderer: its world matrix gives both
    // the depth (the distance along the view) and the projection.
    toScreen[i] = screen * renderers[i]->object().worldMatrix();
    items[i] = {toScreen[i].m[14], uint32_t(i)};
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  GeometryBatch batch(sdl);
  for (const Item& it : items) renderers[it.index]->draw(batch, toScreen[it.index], sdl);
}

}  // namespace engine

ENGINE_COMPONENT_NAMED(engine::MeshFilter, engine::Component, "MeshFilter") {
  t.setting("mesh", &engine::MeshFilter::mesh);
}
ENGINE_COMPONENT_NAMED(engine::Renderer, engine::Component, "Renderer") {}
ENGINE_COMPONENT_NAMED(engine::MeshRenderer, engine::Renderer, "MeshRenderer") {
  t.setting("material", &engine::MeshRenderer::material);
  t.setting("liveMaterial", &engine::MeshRenderer::liveMaterial);
}
ENGINE_COMPONENT_NAMED(engine::SpriteRenderer, engine::Renderer, "SpriteRenderer") {
  t.setting("picture", &engine::SpriteRenderer::picture);
  t.setting("color", &engine::SpriteRenderer::tint);
  t.setting("pivot", &engine::SpriteRenderer::pivot);
}
