/*
 * Keeps the stored box of a mesh, builds quads and splits off a mesh of an object's own. The box
 * is a snapshot: edited vertices leave it stale until recalculateBounds runs.
 */
#include "engine/render/Mesh.h"

#include <limits>

namespace engine {

void Mesh::clear() {
  vertices.clear();
  uvs.clear();
  colors.clear();
  triangles.clear();
  hasBounds_ = false;
  center_ = size_ = {};
}

void Mesh::recalculateBounds() {
  if (vertices.empty()) {
    hasBounds_ = false;
    center_ = size_ = {};
    return;
  }
  Vec3 lo = vertices[0], hi = vertices[0];
  for (const Vec3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  center_ = (lo + hi) * 0.5f;
  size_ = hi - lo;
  hasBounds_ = true;
}

bool Mesh::bounds(Vec3& center, Vec3& size) const {
  if (!hasBounds_) return false;
  center = center_;
  size = size_;
  return true;
}

std::shared_ptr<Mesh> Mesh::quad(Vec2 size, Vec2 pivot, Rect uv) {
  auto m = std::make_shared<Mesh>();
  float W = size.x, H = size.y, ox = -pivot.x * W, oy = -pivot.y * H;
  m->vertices = {{ox, oy, 0}, {ox, oy + H, 0}, {ox + W, oy + H, 0}, {ox + W, oy, 0}};
  float x0 = uv.x, x1 = uv.x + uv.width, y0 = uv.y, y1 = uv.y + uv.height;
  // The flip turns rows counted from the top into v counted from the bottom: y 0 with height 0.25
  // gives v 0.75 below and 1 above.
  m->uvs = {{x0, 1 - y1}, {x0, 1 - y0}, {x1, 1 - y0}, {x1, 1 - y1}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  m->recalculateBounds();
  return m;
}

Mesh* MeshFilter::ownMesh() {
  // Any other shared_ptr counts as sharing, even a local one.
  if (mesh && mesh.use_count() > 1) mesh = mesh->copy();
  return mesh.get();
}

}  // namespace engine
