#pragma once
// Collider components: box, sphere, capsule and triangle mesh. Several may sit
// on one object; the object's world scale applies. A collider on an object with
// a Rigidbody (or below one, with no Rigidbody of its own in between) moves with
// that body; any other collider is static and follows its object when moved.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct Record;
struct BuiltShape;
}  // namespace physics_detail

class Collider : public Component {
 public:
  // A trigger does not push: it reports OnZoneEnter / OnZoneExit instead of contacts.
  bool isTrigger = false;
  PhysicMaterial material;

  // The body this collider moves with, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Sizes the collider from the first other component of its object that reports
  // local bounds (a renderer); false when none does.
  virtual bool fitToBounds() { return false; }
  void FitToBounds() { fitToBounds(); }

  void OnEnabled() override;
  void OnDisabled() override;

  // The parameters that define the shape (scale aside); a change rebuilds it.
  virtual void shapeKey(std::vector<float>& out) const = 0;
  // Builds the shape with the given per-axis scale (signs are mirrors); a
  // movable shape (on a dynamic body) must be convex.
  virtual std::unique_ptr<physics_detail::BuiltShape> buildShape(Vec3 scale, bool movable) const = 0;

 protected:
  bool rendererBounds(Vec3& center, Vec3& size) const;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::Record;
  physics_detail::Record* record_ = nullptr;
  std::vector<float> signature_;
  bool registered_ = false;
};

class BoxCollider : public Collider {
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};
  bool fitToBounds() override;
  void shapeKey(std::vector<float>& out) const override;
  std::unique_ptr<physics_detail::BuiltShape> buildShape(Vec3 scale, bool movable) const override;
};

class SphereCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;
  bool fitToBounds() override;
  void shapeKey(std::vector<float>& out) const override;
  std::unique_ptr<physics_detail::BuiltShape> buildShape(Vec3 scale, bool movable) const override;
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2;  // end to end, caps included
  CapsuleDirection direction = CapsuleDirection::Y;
  bool fitToBounds() override;
  void shapeKey(std::vector<float>& out) const override;
  std::unique_ptr<physics_detail::BuiltShape> buildShape(Vec3 scale, bool movable) const override;
};

// Something that can hand a triangle mesh to a MeshCollider (a mesh renderer).
class MeshProvider {
 public:
  virtual ~MeshProvider() = default;
  // Vertices in the object's local space and three vertex indices per triangle.
  virtual bool collisionMesh(std::vector<Vec3>& vertices, std::vector<int>& triangles) const = 0;
};

// A triangle mesh: its own `vertices` and `triangles` when set, else the mesh of
// the first component of its object that is a MeshProvider. A convex mesh uses
// the hull of its vertices; a body that moves always uses the hull.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  bool convex = false;

  void setMesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
  }
  // The mesh in use: the own lists, or the provider's; false when there is none.
  bool currentMesh(std::vector<Vec3>& v, std::vector<int>& t) const;
  void shapeKey(std::vector<float>& out) const override;
  std::unique_ptr<physics_detail::BuiltShape> buildShape(Vec3 scale, bool movable) const override;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleDirection, {"X", engine::CapsuleDirection::X}, {"Y", engine::CapsuleDirection::Y},
                  {"Z", engine::CapsuleDirection::Z})
