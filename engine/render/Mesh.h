#pragma once
// Meshes built in code and the component that holds one for a renderer.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LiveRef.h"

namespace engine {

// Vertices in the object's local space, texture coordinates (u from the left
// edge, v up from the bottom edge), optional per-vertex colours and triangles
// as index triples.
class Mesh {
 public:
  Mesh() : serial_(nextLiveSerial()) {}
  Mesh(const Mesh& o)
      : vertices(o.vertices), uvs(o.uvs), colors(o.colors), triangles(o.triangles),
        center_(o.center_), size_(o.size_), serial_(nextLiveSerial()) {}
  Mesh& operator=(const Mesh&) = delete;

  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;  // empty: white
  std::vector<int> triangles;

  void clear();
  // Recomputes the box of the vertices (call after changing them).
  void recalculateBounds();
  // False for a mesh without vertices.
  bool bounds(Vec3& center, Vec3& size) const;
  std::shared_ptr<Mesh> copy() const { return std::make_shared<Mesh>(*this); }

  // A quad of two triangles of the given size whose pivot (a fraction of the
  // size from the lower left corner) lies on the origin, showing `uv` (fractions,
  // x from the left, y from the top of the texture).
  static std::shared_ptr<Mesh> quad(Vec2 size, Vec2 pivot = {0.5f, 0.5f}, Rect uv = {0, 0, 1, 1});
  uint64_t serial() const { return serial_; }

 private:
  Vec3 center_, size_;
  bool hasBounds_ = false;
  uint64_t serial_;
};

template <>
struct IsLiveResource<Mesh> : std::true_type {};

// Holds the mesh an object's renderer draws. Copies of an object share it.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  Mesh* sharedMesh() const { return mesh.get(); }
  void setMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }
  // This object's own mesh: a copy is made first when others share it.
  Mesh* ownMesh();
};

}  // namespace engine
