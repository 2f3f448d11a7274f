/*
 * Turns collider components into Bullet shapes. An enabled collider registers with the
 * PhysicsWorld service; buildShape() makes its shape for a given scale, and shapeKey() lists as
 * floats the fields that shape depends on, apart from the scale. A new field that changes the
 * built shape therefore belongs in the key as well. Sizes and radii are made absolute before
 * Bullet gets them, while centres keep their sign. The blocks at the end bind the fields to names.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::BuiltShape;

namespace {
float absMax(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
Vec3 absVec(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float axisOf(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
void push(std::vector<float>& out, Vec3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }

std::unique_ptr<BuiltShape> shapeAt(std::unique_ptr<btCollisionShape> shape, Vec3 offset) {
  auto b = std::make_unique<BuiltShape>();
  b->shape = std::move(shape);
  b->offset.setOrigin(physics_detail::toBt(offset));
  return b;
}
}  // namespace

// Searches this object first and then its ancestors, so the nearest body registered with the
// physics world wins; an unregistered one is passed over.
Rigidbody* Collider::attachedRigidbody() const {
  for (Object* o = &object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* b = dynamic_cast<Rigidbody*>(c.get()))
        if (PhysicsWorld::bodyRegistered(b)) return b;
  return nullptr;
}

void Collider::OnEnabled() { world().service<PhysicsWorld>().addCollider(this); }

void Collider::OnDisabled() {
  if (auto* p = world().findService<PhysicsWorld>()) p->removeCollider(this);
}

// Takes the first other component, in list order, that reports bounds. The collider skips itself,
// so that it cannot be fitted to its own shape.
bool Collider::rendererBounds(Vec3& center, Vec3& size) const {
  for (const auto& c : object().components())
    if (c.get() != this && !c->removed() && c->localBounds(center, size)) return true;
  return false;
}

// ---- box ----

bool BoxCollider::fitToBounds() {
  Vec3 c, s;
  if (!rendererBounds(c, s)) return false;
  center = c;
  size = absVec(s);
  return true;
}

void BoxCollider::shapeKey(std::vector<float>& out) const {
  push(out, center);
  push(out, size);
}

// Bullet takes half extents: a size of (2, -4, 6) at scale 1 gives (1, 2, 3).
std::unique_ptr<BuiltShape> BoxCollider::buildShape(Vec3 scale, bool) const {
  Vec3 half = absVec(Vec3::scale(size, scale)) * 0.5f;
  return shapeAt(std::make_unique<btBoxShape>(physics_detail::toBt(half)), Vec3::scale(center, scale));
}

// ---- sphere ----

bool SphereCollider::fitToBounds() {
  Vec3 c, s;
  if (!rendererBounds(c, s)) return false;
  center = c;
  radius = absMax(s) * 0.5f;
  return true;
}

void SphereCollider::shapeKey(std::vector<float>& out) const {
  push(out, center);
  out.push_back(radius);
}

std::unique_ptr<BuiltShape> SphereCollider::buildShape(Vec3 scale, bool) const {
  // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 at scale (1, 3, 2)
  // becomes 1.5.
  float r = std::fabs(radius) * absMax(scale);
  return shapeAt(std::make_unique<btSphereShape>(r), Vec3::scale(center, scale));
}

// ---- capsule ----

bool CapsuleCollider::fitToBounds() {
  Vec3 c, s;
  if (!rendererBounds(c, s)) return false;
  s = absVec(s);
  // Lays the capsule along the longest side; on a tie x goes before y and y before z. Bounds of
  // (1, 3, 2) give direction 1, height 3 and radius 1, half the larger of the other two sides.
  int axis = s.x >= s.y && s.x >= s.z ? 0 : (s.y >= s.z ? 1 : 2);
  center = c;
  direction = static_cast<CapsuleDirection>(axis);
  height = axisOf(s, axis);
  radius = std::max(axisOf(s, (axis + 1) % 3), axisOf(s, (axis + 2) % 3)) * 0.5f;
  return true;
}

void CapsuleCollider::shapeKey(std::vector<float>& out) const {
  push(out, center);
  out.insert(out.end(), {radius, height, static_cast<float>(direction)});
}

std::unique_ptr<BuiltShape> CapsuleCollider::buildShape(Vec3 scale, bool) const {
  int axis = std::clamp(static_cast<int>(direction), 0, 2);
  Vec3 s = absVec(scale);
  float r = std::fabs(radius) * std::max(axisOf(s, (axis + 1) % 3), axisOf(s, (axis + 2) % 3));
  float h = std::fabs(height) * axisOf(s, axis);
  // `height` counts the round ends, while Bullet wants the distance between the cap centres:
  // height 2 and radius 0.5 leave 1. A height below twice the radius gives 0, a plain sphere.
  float cylinder = std::max(0.0f, h - 2 * r);
  std::unique_ptr<btCollisionShape> shape;
  if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return shapeAt(std::move(shape), Vec3::scale(center, scale));
}

// ---- mesh ----

bool MeshCollider::currentMesh(std::vector<Vec3>& v, std::vector<int>& t) const {
  // The collider's own vertices win and bring their own triangles, even an empty list; otherwise
  // the first provider with a non-empty mesh is used.
  if (!vertices.empty()) {
    v = vertices;
    t = triangles;
    return true;
  }
  for (const auto& c : object().components())
    if (auto* p = dynamic_cast<const MeshProvider*>(c.get()))
      if (c.get() != this && !c->removed() && p->collisionMesh(v, t) && !v.empty()) return true;
  return false;
}

void MeshCollider::shapeKey(std::vector<float>& out) const {
  std::vector<Vec3> v;
  std::vector<int> t;
  out.push_back(convex ? 1.0f : 0.0f);
  if (!currentMesh(v, t)) return;
  // The count marks where coordinates end and indices begin, so that lists split at different
  // points do not look alike.
  out.push_back(static_cast<float>(v.size()));
  for (Vec3 p : v) push(out, p);
  for (int i : t) out.push_back(static_cast<float>(i));
}

// Returns null when there is no mesh, or when a non-convex one has triangles but none usable.
// `movable` matters for triangle meshes alone.
std::unique_ptr<BuiltShape> MeshCollider::buildShape(Vec3 scale, bool movable) const {
  std::vector<Vec3> v;
  std::vector<int> t;
  if (!currentMesh(v, t)) {
    log::warningOnce("physics: MeshCollider on \"" + object().name() + "\" has no mesh");
    return nullptr;
  }
  // Whole triangles with indices inside the vertex list only.
  std::vector<int> tris;
  size_t bad = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    bool ok = true;
    for (size_t k = 0; k < 3; ++k) ok = ok && t[i + k] >= 0 && static_cast<size_t>(t[i + k]) < v.size();
    if (ok) tris.insert(tris.end(), {t[i], t[i + 1], t[i + 2]});
    else ++bad;
  }
  if (bad || t.size() % 3 != 0)
    log::warningOnce("physics: MeshCollider on \"" + object().name() + "\" has triangles that do not fit its vertices; they are left out");
  if (!convex && !t.empty() && tris.empty()) return nullptr;
  // A plain vertex list (no triangles) stands for its hull.
  bool hull = convex || tris.empty();
  // Bullet's BVH triangle mesh is meant for static objects, so a moving body gets the hull.
  if (!hull && movable) {
    log::warningOnce("physics: MeshCollider on \"" + object().name() + "\" moves with a body; its convex hull is used");
    hull = true;
  }
  auto b = std::make_unique<BuiltShape>();
  if (hull) {
    auto shape = std::make_unique<btConvexHullShape>();
    for (Vec3 p : v) shape->addPoint(physics_detail::toBt(Vec3::scale(p, scale)), false);
    shape->recalcLocalAabb();
    b->shape = std::move(shape);
    return b;
  }
  b->vertexData.reserve(v.size() * 3);
  for (Vec3 p : v) {
    Vec3 q = Vec3::scale(p, scale);
    b->vertexData.insert(b->vertexData.end(), {q.x, q.y, q.z});
  }
  b->indexData = std::move(tris);
  // Bullet keeps these pointers and copies nothing. The arrays live in the BuiltShape beside the
  // shape, are filled before their addresses are taken, and must not change size while the shape
  // exists.
  b->mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(b->indexData.size() / 3), b->indexData.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(v.size()), b->vertexData.data(), static_cast<int>(3 * sizeof(btScalar)));
  b->shape = std::make_unique<btBvhTriangleMeshShape>(b->mesh.get(), true);
  return b;
}

}  // namespace engine

// The derived types below name Collider as their parent and list just their own fields.
ENGINE_COMPONENT_NAMED(engine::Collider, engine::Component, "Collider") {
  t.setting("isTrigger", &engine::Collider::isTrigger);
  t.setting("material", &engine::Collider::material);
  t.call("FitToBounds", &engine::Collider::FitToBounds);
}

ENGINE_COMPONENT_NAMED(engine::BoxCollider, engine::Collider, "BoxCollider") {
  t.setting("center", &engine::BoxCollider::center);
  t.setting("size", &engine::BoxCollider::size);
}

ENGINE_COMPONENT_NAMED(engine::SphereCollider, engine::Collider, "SphereCollider") {
  t.setting("center", &engine::SphereCollider::center);
  t.setting("radius", &engine::SphereCollider::radius);
}

ENGINE_COMPONENT_NAMED(engine::CapsuleCollider, engine::Collider, "CapsuleCollider") {
  t.setting("center", &engine::CapsuleCollider::center);
  t.setting("radius", &engine::CapsuleCollider::radius);
  t.setting("height", &engine::CapsuleCollider::height);
  t.setting("direction", &engine::CapsuleCollider::direction);
}

ENGINE_COMPONENT_NAMED(engine::MeshCollider, engine::Collider, "MeshCollider") {
  t.setting("vertices", &engine::MeshCollider::vertices);
  t.setting("triangles", &engine::MeshCollider::triangles);
  t.setting("convex", &engine::MeshCollider::convex);
}
