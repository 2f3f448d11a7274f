#pragma once
// What the physics sources share about their Bullet objects. Not for game code.
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}

// A collider's shape, ready to go into a body's compound.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset = btTransform::getIdentity();  // in the collider object's frame, scaled
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> vertexData;
  std::vector<int> indexData;
};

struct Part {
  Collider* collider = nullptr;
  Handle<Object> object;
  std::unique_ptr<BuiltShape> built;
  btVector3 aabbMin, aabbMax;  // in the body's frame
};

struct Record;
// What a Bullet collision object's user pointer holds.
struct Side {
  Record* record = nullptr;
  bool trigger = false;
};

// The Bullet objects of one owner: the object of a Rigidbody, or of static colliders.
struct Record {
  explicit Record(Object* o) : owner(o), ownerHandle(o) {}
  Object* owner;
  Handle<Object> ownerHandle;
  Rigidbody* rb = nullptr;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  btEmptyShape emptyShape;
  std::unique_ptr<btCompoundShape> bodyShape, triggerShape;
  std::vector<Part> bodyParts, triggerParts;
  btCollisionObject trigger;
  Side bodySide{this, false}, triggerSide{this, true};
  bool bodyInWorld = false, triggerInWorld = false;
  bool dirty = true;
  bool referenced = false;  // some collider or body still uses it
  float appliedMass = 0;
  bool dynamicBuilt = false;  // built as a dynamic (not kinematic) body
  std::vector<Collider*> pending;
  Vec3 lastPos;
  Quat lastRot;
  Vec3 startVelocity;  // at the start of the current step
  // Rigidbody settings last applied.
  float appliedDrag = -1, appliedAngularDrag = -1, appliedSleep = -1;
  int appliedGravity = -1;
  int appliedContinuous = -1;
  Rigidbody::Constraints appliedConstraints;
  bool constraintsApplied = false;

  bool dynamic() const { return rb && !rb->isKinematic; }
  const Part* part(bool triggerSide, int index) const {
    const auto& list = triggerSide ? triggerParts : bodyParts;
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
  }
  // The part nearest to a world point (for bodies made of several objects' colliders).
  const Part* partNear(bool triggerSide, const btVector3& worldPoint) const;
};

// Contact points carry the part indices of both sides in m_index0/m_index1,
// marked so that unmarked indices (Bullet's own) are told apart.
constexpr int kPartMark = 0x40000000;

inline const Side* sideOf(const btCollisionObject* o) {
  return o ? static_cast<const Side*>(o->getUserPointer()) : nullptr;
}

struct JointState {
  std::unique_ptr<btTypedConstraint> constraint;
  std::vector<float> key;
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
  bool inWorld = false;
};

struct PairState {
  uint64_t idA = 0, idB = 0;
  bool zone = false;
  Handle<Object> a, b;
  bool seen = false;
};

}  // namespace engine::physics_detail

namespace engine {

namespace physics_detail {
// Takes a record's Bullet objects (and the joints on them) out of the dynamics world.
void detach(PhysicsWorld::Impl& im, Record* r);
// Bullet's contact-added callback: part indices and combined materials.
bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int);
}  // namespace physics_detail

// The physics sources name these plainly.
using physics_detail::Part;
using physics_detail::Record;
using physics_detail::Side;
using physics_detail::detach;
using physics_detail::fromBt;
using physics_detail::kPartMark;
using physics_detail::sideOf;
using physics_detail::toBt;

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<Joint*> joints;
  std::vector<std::unique_ptr<physics_detail::Record>> records;
  std::unordered_map<Object*, physics_detail::Record*> byOwner;
  std::vector<physics_detail::PairState> pairs;
  bool structureDirty = true;
};

}  // namespace engine
