/*
 * Turns the world's running renderers into batched triangles, drawn from far to near. drawWorld
 * asks each renderer to prepare itself against its screen matrix; the answer is nothing, a
 * finished quad, or a request for a draw call later, at its place in the depth order. MeshRenderer
 * takes its shape from the MeshFilter on the same object and its look from a shared or own
 * material, while SpriteRenderer builds a quad from its texture's size.
 */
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
  // Refers to the caller's matrix, which has to outlive the projector.
  const Mat4& m;
  SDL_FPoint operator()(Vec3 local) const {
    Vec3 s = m.transformPoint(local);
    return {s.x, s.y};
  }
};
}  // namespace

void MeshRenderer::OnBuilt() { OnCreated(); }

void MeshRenderer::OnCreated() {
  // A live material that is already set wins over the name, so running this twice does not replace
  // it.
  if (!liveMaterial && !material.empty()) liveMaterial = world().service<Materials>().load(material.name);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  liveMaterial = std::move(m);
  // The new material may have other holders, so the next ownMaterial call has to copy again.
  ownCopy_ = false;
}

// The name is stored and the old material dropped even when loading fails; the renderer then draws
// nothing.
bool MeshRenderer::setMaterialName(const std::string& name) {
  material.name = name;
  auto m = world().service<Materials>().load(name);
  setSharedMaterial(m);
  return m != nullptr;
}

// The first call swaps the material for a copy, and later calls return that copy until
// setSharedMaterial clears the flag. The flag decides, not the number of holders, so a material
// held here alone is copied once too.
Material* MeshRenderer::ownMaterial() {
  if (!liveMaterial) return nullptr;
  if (!ownCopy_) {
    liveMaterial = liveMaterial->copy();
    ownCopy_ = true;
  }
  return liveMaterial.get();
}

Color MeshRenderer::color() const { return liveMaterial ? liveMaterial->color : Color{}; }

// Without a material the colour is dropped, not kept for a later one.
void MeshRenderer::setColor(Color c) {
  if (Material* m = ownMaterial()) m->color = c;
}

MeshFilter* MeshRenderer::filter() const {
  const uint64_t v = object().world().structureVersion();
  // The component lookup is repeated only when the structure version has moved. The cached
  // pointer, null included, relies on that number changing whenever components come or go.
  if (filterVersion_ != v) {
    filter_ = object().getComponent<MeshFilter>();
    filterVersion_ = v;
  }
  return filter_;
}

Renderer::Prepared Renderer::prepare(const Mat4&, SDL_Renderer*, Quad&) { return Prepared::Draw; }

namespace {
// Two triangles over exactly four vertices. The indices are checked here because the quad path
// copies them without another test.
bool isQuad(const Mesh& mesh) {
  return mesh.vertices.size() == 4 && mesh.triangles.size() == 6 &&
         std::all_of(mesh.triangles.begin(), mesh.triangles.end(), [](int i) { return i >= 0 && i < 4; });
}

// The mesh's vertices as SDL takes them, in SDL's pixel space with their
// colours and texture coordinates (v down from the top edge).
struct MeshVertices {
  const Mesh& mesh;
  const Projector project;
  const Color tint;
  const SDL_Color plain;
  const bool vertexColours;
  // Vertex colours count only when there is one for each vertex; a list of another length is
  // ignored and the tint alone, converted once, is used.
  MeshVertices(const Mesh& m, const Mat4& toScreen, Color c)
      : mesh(m), project{toScreen}, tint(c), plain(toSdlColor(c)), vertexColours(m.colors.size() == m.vertices.size()) {}
  SDL_Vertex operator[](size_t i) const {
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
    return SDL_Vertex{project(mesh.vertices[i]), vertexColours ? toSdlColor(mesh.colors[i] * tint) : plain,
                      {uv.x, 1.0f - uv.y}};
  }
};
}  // namespace

// A missing mesh or material, an empty triangle list or a texture that cannot be had gives
// Nothing, but a material that names no texture goes on with a null one. `out` is filled only for
// Quad; after Draw the caller has to call draw.
Renderer::Prepared MeshRenderer::prepare(const Mat4& toScreen, SDL_Renderer* sdl, Quad& out) {
  MeshFilter* filter = this->filter();
  Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
  Material* mat = liveMaterial.get();
  if (!mesh || !mat || mat->textureMissing() || mesh->triangles.empty()) return Prepared::Nothing;
  SDL_Texture* tex = mat->texture ? mat->texture->sdl(sdl) : nullptr;
  if (mat->texture && !tex) return Prepared::Nothing;
  if (!isQuad(*mesh)) return Prepared::Draw;
  // MeshVertices' work for the four corners, written straight into `out`.
  const Color tint = mat->color;
  const SDL_Color plain = toSdlColor(tint);
  const bool vertexColours = mesh->colors.size() == 4;
  const size_t uvCount = mesh->uvs.size();
  const float* m = toScreen.m.data();
  for (size_t i = 0; i < 4; ++i) {
    const Vec3 p = mesh->vertices[i];
    SDL_Vertex& v = out.corners[i];
    // Elements 12 and 13 are the translation. There is no division by w, so this fits only
    // matrices without perspective.
    v.position = {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]};
    v.color = vertexColours ? toSdlColor(mesh->colors[i] * tint) : plain;
    const Vec2 uv = i < uvCount ? mesh->uvs[i] : Vec2{};
    v.tex_coord = {uv.x, 1.0f - uv.y};
  }
  std::copy(mesh->triangles.begin(), mesh->triangles.end(), out.triangles);
  out.texture = tex;
  out.blend = mat->blend;
  return Prepared::Quad;
}

void MeshRenderer::draw(GeometryBatch& batch, const Mat4& toScreen, SDL_Renderer* sdl) {
  Quad quad;
  // Prepared again here because draw may be called on its own; drawWorld comes this way only for
  // meshes that are not quads.
  switch (prepare(toScreen, sdl, quad)) {
    case Prepared::Nothing: return;
    case Prepared::Quad:
      batch.begin(quad.texture, quad.blend);
      batch.quad(quad.corners, quad.triangles);
      return;
    case Prepared::Draw: break;
  }
  const Mesh& mesh = *filter()->sharedMesh();
  const Material& mat = *liveMaterial;
  const int base = batch.begin(mat.texture ? mat.texture->sdl(sdl) : nullptr, mat.blend);
  const MeshVertices vertices(mesh, toScreen, mat.color);
  const size_t n = mesh.vertices.size();
  for (size_t i = 0; i < n; ++i) batch.vertices().push_back(vertices[i]);
  // An incomplete triple at the end is left out: 8 indices give two triangles.
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
    // Negative values are tested first, since the cast to size_t would turn them into huge ones.
    // Only the bad triangle is skipped.
    if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) {
      log::warningOnce("mesh of \"" + object().name() + "\" has a triangle index outside its vertices");
      continue;
    }
    // Mesh indices count from 0, batch indices from base: with base 40, index 2 becomes 42.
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
  // Recorded even if the load fails, so that prepare does not ask for the same name on every
  // frame.
  loadedName_ = name;
  texture_ = name.empty() ? nullptr : world().service<Textures>().load(name);
}

void SpriteRenderer::setTexture(std::shared_ptr<Texture> t) {
  texture_ = std::move(t);
  // Both names follow the texture; if they differed, prepare would take it for a new picture and
  // load over the texture set here.
  loadedName_ = picture.name = texture_ ? texture_->name() : std::string();
}

Renderer::Prepared SpriteRenderer::prepare(const Mat4& toScreen, SDL_Renderer* sdl, Quad& out) {
  // The name may have been written directly, as a setting, so a change is picked up here before
  // drawing.
  if (picture.name != loadedName_) setPicture(picture.name);
  if (!texture_) return Prepared::Nothing;
  SDL_Texture* tex = texture_->sdl(sdl);
  if (!tex) return Prepared::Nothing;
  float W = float(texture_->width()), H = float(texture_->height());
  // One texture pixel is one local unit: width 64 and pivot 0.5 put the left edge at -32.
  float x0 = -pivot.x * W, y0 = -pivot.y * H;
  Projector project{toScreen};
  const SDL_Color c = toSdlColor(tint);
  const Vec3 corners[4] = {{x0, y0, 0}, {x0, y0 + H, 0}, {x0 + W, y0 + H, 0}, {x0 + W, y0, 0}};
  // These v values already count down from the top edge, so the lower corners have 1 and no flip
  // follows.
  const Vec2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) out.corners[i] = SDL_Vertex{project(corners[i]), c, {uvs[i].x, uvs[i].y}};
  const int triangles[6] = {0, 1, 2, 0, 2, 3};
  std::copy(triangles, triangles + 6, out.triangles);
  out.texture = tex;
  out.blend = BlendMode::Alpha;
  return Prepared::Quad;
}

void SpriteRenderer::draw(GeometryBatch& batch, const Mat4& toScreen, SDL_Renderer* sdl) {
  Quad quad;
  if (prepare(toScreen, sdl, quad) != Prepared::Quad) return;
  batch.begin(quad.texture, quad.blend);
  batch.quad(quad.corners, quad.triangles);
}

// The box depends on the texture's size, so there is none before a texture is loaded. Size 64 by
// 32 with pivot (0, 0) has its centre at (32, 16).
bool SpriteRenderer::localBounds(Vec3& center, Vec3& size) const {
  if (!texture_) return false;
  float W = float(texture_->width()), H = float(texture_->height());
  center = {(0.5f - pivot.x) * W, (0.5f - pivot.y) * H, 0};
  size = {W, H, 0};
  return true;
}

void drawWorld(World& world, const CameraView& view, SDL_Renderer* sdl) {
  // Sorted by depth as small records; what is drawn waits in lists of its own.
  struct Item {
    float depth;
    uint32_t index;
  };
  const std::vector<Renderer*> renderers = world.runningComponents<Renderer>();
  // Kept from frame to frame with their room.
  thread_local std::vector<Mat4> toScreen;
  // An entry may still hold an earlier frame's quad; it is valid only where `prepared` says Quad.
  thread_local std::vector<Renderer::Quad> quads;
  thread_local std::vector<Renderer::Prepared> prepared;
  thread_local std::vector<Item> items;
  toScreen.resize(renderers.size());
  quads.resize(renderers.size());
  prepared.resize(renderers.size());
  items.resize(renderers.size());
  const Mat4 screen = view.screenMatrix();
  // Every renderer is visited once in the order they come, so that drawing far
  // to near afterwards reads one list instead of every renderer's object,
  // mesh and material again.
  for (size_t i = 0; i < renderers.size(); ++i) {
    // One walk up the parent chain per renderer: its world matrix gives both
    // the depth (the distance along the view) and the projection.
    toScreen[i] = screen * renderers[i]->object().worldMatrix();
    // Element 14 is the depth of the object's origin, so a large mesh is sorted by that single
    // point.
    items[i] = {toScreen[i].m[14], uint32_t(i)};
    prepared[i] = renderers[i]->prepare(toScreen[i], sdl, quads[i]);
  }
  // Most frames draw the same renderers in the same order as the last one:
  // that order, still right, is kept without sorting again.
  thread_local std::vector<Renderer*> lastRenderers;
  thread_local std::vector<uint32_t> lastOrder;
  // Old pointers are only compared, never followed, so a renderer that has gone since does no harm
  // here.
  bool keep = lastRenderers == renderers && lastOrder.size() == items.size();
  for (size_t k = 1; keep && k < lastOrder.size(); ++k) {
    const Item& a = items[lastOrder[k - 1]];
    const Item& b = items[lastOrder[k]];
    // Equal depths must stay in visiting order, just as stable_sort leaves them, so both branches
    // give the same result: depths 5, 9, 5 are drawn in the order 1, 0, 2.
    keep = a.depth > b.depth || (a.depth == b.depth && a.index < b.index);
  }
  if (keep) {
    // Only the index is read from here on, so the depth can be 0.
    for (size_t k = 0; k < lastOrder.size(); ++k) items[k] = {0, lastOrder[k]};
  } else {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    lastRenderers = renderers;
    lastOrder.resize(items.size());
    for (size_t k = 0; k < items.size(); ++k) lastOrder[k] = items[k].index;
  }
  GeometryBatch batch(sdl);
  for (const Item& it : items) {
    switch (prepared[it.index]) {
      case Renderer::Prepared::Nothing: break;
      case Renderer::Prepared::Quad: {
        const Renderer::Quad& q = quads[it.index];
        batch.begin(q.texture, q.blend);
        batch.quad(q.corners, q.triangles);
        break;
      }
      // Draws now, not in the first loop, so that its triangles enter the batch at the right
      // depth.
      case Renderer::Prepared::Draw: renderers[it.index]->draw(batch, toScreen[it.index], sdl); break;
    }
  }
}

}  // namespace engine

ENGINE_COMPONENT_NAMED(engine::MeshFilter, engine::Component, "MeshFilter") {
  t.setting("mesh", &engine::MeshFilter::mesh);
}
ENGINE_COMPONENT_NAMED(engine::Renderer, engine::Component, "Renderer") {}
ENGINE_COMPONENT_NAMED(engine::MeshRenderer, engine::Renderer, "MeshRenderer") {
  t.setting("material", &engine::MeshRenderer::material);
  // A live material read back here keeps OnCreated from loading one by name.
  t.setting("liveMaterial", &engine::MeshRenderer::liveMaterial);
}
ENGINE_COMPONENT_NAMED(engine::SpriteRenderer, engine::Renderer, "SpriteRenderer") {
  t.setting("picture", &engine::SpriteRenderer::picture);
  t.setting("color", &engine::SpriteRenderer::tint);
  t.setting("pivot", &engine::SpriteRenderer::pivot);
}
