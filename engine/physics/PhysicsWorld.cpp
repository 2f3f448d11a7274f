#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::Part;
using physics_detail::Record;
using physics_detail::Side;
using physics_detail::fromBt;
using physics_detail::toBt;

namespace {

// Collision groups: which kinds of collision objects meet.
constexpr int kDynamic = 1 << 6;
constexpr int kKinematic = 1 << 7;
constexpr int kStatic = 1 << 8;
constexpr int kTriggerOnBody = 1 << 9;
constexpr int kTriggerStatic = 1 << 10;
constexpr int kEverything = kDynamic | kKinematic | kStatic | kTriggerOnBody | kTriggerStatic;

int maskOf(int group) {
  switch (group) {
    case kDynamic: return kEverything;
    case kKinematic: return kDynamic | kTriggerOnBody | kTriggerStatic;
    case kStatic: return kDynamic | kTriggerOnBody;
    case kTriggerOnBody: return kEverything;
    case kTriggerStatic: return kDynamic | kKinematic | kTriggerOnBody;
  }
  return 0;
}

// Contact points carry the part indices of both sides in m_index0/m_index1,
// marked so that unmarked indices (Bullet's own) are told apart.
constexpr int kPartMark = 0x40000000;

int partIndexOf(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent)
    if (w->getCollisionShape() && w->getCollisionShape()->getUserIndex() >= 0)
      return w->getCollisionShape()->getUserIndex();
  return -1;
}

const Side* sideOf(const btCollisionObject* o) { return o ? static_cast<const Side*>(o->getUserPointer()) : nullptr; }

const PhysicMaterial* materialOf(const btCollisionObjectWrapper* w, int part) {
  const Side* s = sideOf(w->getCollisionObject());
  if (!s || !s->record) return nullptr;
  const Part* p = s->record->part(s->trigger, part);
  return p && p->collider ? &p->collider->material : nullptr;
}

bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                    int, int) {
  int p0 = partIndexOf(w0), p1 = partIndexOf(w1);
  if (p0 >= 0) cp.m_index0 = kPartMark | p0;
  if (p1 >= 0) cp.m_index1 = kPartMark | p1;
  const PhysicMaterial* m0 = materialOf(w0, p0);
  const PhysicMaterial* m1 = materialOf(w1, p1);
  PhysicMaterial none;
  if (!m0) m0 = &none;
  if (!m1) m1 = &none;
  cp.m_combinedFriction = combinePhysic(m0->friction, m0->frictionCombine, m1->friction, m1->frictionCombine);
  cp.m_combinedRestitution = combinePhysic(m0->bounciness, m0->bounceCombine, m1->bounciness, m1->bounceCombine);
  return true;
}

btTransform transformOf(const Object* o) { return btTransform(toBt(o->rotation()), toBt(o->position())); }

// A collider object's placement in its owner's frame, as rotation, translation and scale.
struct Placement {
  btMatrix3x3 basis;
  btVector3 origin;
  Vec3 scale;
};

Mat4 relativeMatrix(const Collider* c, const Object* owner) {
  Mat4 chain;
  for (const Object* o = &c->object(); o && o != owner; o = o->parent()) chain = o->localMatrix() * chain;
  return Mat4::trs({}, {}, owner->lossyScale()) * chain;
}

Placement decompose(const Mat4& m) {
  Placement p;
  Vec3 cols[3] = {{m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
  float len[3];
  bool degenerate = false;
  for (int i = 0; i < 3; ++i) {
    len[i] = cols[i].length();
    if (len[i] < 1e-12f) degenerate = true;
  }
  if (Vec3::dot(Vec3::cross(cols[0], cols[1]), cols[2]) < 0) {
    len[0] = -len[0];
  }
  p.scale = {len[0], len[1], len[2]};
  p.origin = btVector3(m.m[12], m.m[13], m.m[14]);
  if (degenerate) {
    p.basis.setIdentity();
  } else {
    Vec3 a = cols[0] / len[0], b = cols[1] / len[1], c = cols[2] / len[2];
    p.basis.setValue(a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z);
  }
  return p;
}

bool inMask(int layer, int mask) {
  if (mask == kAllLayers) return true;
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}

}  // namespace

const Part* Record::partNear(bool triggerSide, const btVector3& worldPoint) const {
  const auto& list = triggerSide ? triggerParts : bodyParts;
  if (list.empty()) return nullptr;
  if (list.size() == 1) return &list[0];
  btTransform t = triggerSide ? trigger.getWorldTransform() : body->getWorldTransform();
  btVector3 local = t.invXform(worldPoint);
  const Part* best = &list[0];
  btScalar bestD = BT_LARGE_FLOAT;
  for (const auto& p : list) {
    btVector3 clamped = local;
    clamped.setMax(p.aabbMin);
    clamped.setMin(p.aabbMax);
    btScalar d = (clamped - local).length2();
    if (d < bestD) {
      bestD = d;
      best = &p;
    }
  }
  return best;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  gContactAddedCallback = &onContactAdded;
  impl_->dynamics.setGravity(toBt(gravity_));
  hook_ = world_.addHook(Phase::Physics, [this](double dt) { advance(dt); });
}

PhysicsWorld::~PhysicsWorld() {
  world_.removeHook(hook_);
  auto& d = impl_->dynamics;
  for (Joint* j : impl_->joints)
    if (j->state_) {
      if (j->state_->inWorld) d.removeConstraint(j->state_->constraint.get());
      delete j->state_;
      j->state_ = nullptr;
    }
  for (auto& r : impl_->records) {
    if (r->bodyInWorld) d.removeRigidBody(r->body.get());
    if (r->triggerInWorld) d.removeCollisionObject(&r->trigger);
  }
  for (Collider* c : impl_->colliders) c->record_ = nullptr;
  for (Rigidbody* b : impl_->bodies) b->record_ = nullptr;
  impl_->records.clear();
}

void PhysicsWorld::setGravity(Vec3 g) {
  gravity_ = g;
  impl_->dynamics.setGravity(toBt(g));
  for (auto& r : impl_->records)
    if (r->body && r->dynamic() && r->rb->useGravity) r->body->activate(true);
}

void PhysicsWorld::setFixedStep(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    log::warning("physics: fixed step " + std::to_string(seconds) + " is not above 0; keeping " +
                 std::to_string(fixedStep_));
    return;
  }
  fixedStep_ = seconds;
}

// ---- registration -----------------------------------------------------------

namespace {
// Takes a record's Bullet objects (and the joints on them) out of the dynamics world.
void detach(PhysicsWorld::Impl& im, Record* r) {
  if (!r) return;
  r->dirty = true;
  im.structureDirty = true;
  for (Joint* j : im.joints) {
    auto* s = PhysicsWorld::jointStateOf(j);
    if (s && s->inWorld && (s->a == r->body.get() || s->b == r->body.get())) {
      im.dynamics.removeConstraint(s->constraint.get());
      s->inWorld = false;
    }
  }
  if (r->bodyInWorld) im.dynamics.removeRigidBody(r->body.get());
  if (r->triggerInWorld) im.dynamics.removeCollisionObject(&r->trigger);
  r->bodyInWorld = r->triggerInWorld = false;
}
}  // namespace

void PhysicsWorld::addCollider(Collider* c) {
  if (c->registered_) return;
  c->registered_ = true;
  impl_->colliders.push_back(c);
  impl_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider* c) {
  if (!c->registered_) return;
  c->registered_ = false;
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  detach(*impl_, c->record_);
  c->record_ = nullptr;
  c->signature_.clear();
  impl_->structureDirty = true;
}

void PhysicsWorld::addBody(Rigidbody* b) {
  if (b->registered_) return;
  b->registered_ = true;
  impl_->bodies.push_back(b);
  impl_->structureDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody* b) {
  if (!b->registered_) return;
  b->registered_ = false;
  auto& v = impl_->bodies;
  v.erase(std::remove(v.begin(), v.end(), b), v.end());
  if (Record* r = b->record_) {
    detach(*impl_, r);
    r->rb = nullptr;
  }
  b->record_ = nullptr;
  impl_->structureDirty = true;
}

void PhysicsWorld::addJoint(Joint* j) {
  if (j->registered_) return;
  j->registered_ = true;
  impl_->joints.push_back(j);
  impl_->structureDirty = true;
}

void PhysicsWorld::removeJoint(Joint* j) {
  if (!j->registered_) return;
  j->registered_ = false;
  if (j->state_) {
    if (j->state_->inWorld) impl_->dynamics.removeConstraint(j->state_->constraint.get());
    delete j->state_;
    j->state_ = nullptr;
  }
  auto& v = impl_->joints;
  v.erase(std::remove(v.begin(), v.end(), j), v.end());
}

std::vector<Joint*> PhysicsWorld::joints() const { return impl_->joints; }

physics_detail::JointState* PhysicsWorld::jointStateOf(Joint* j) { return j->state_; }

// ---- bringing Bullet up to date -----------------------------------------------

namespace {

Object* ownerOf(const Collider* c) {
  for (Object* o = &c->object(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()))
        if (PhysicsWorld::bodyRegistered(b)) return o;
  return &c->object();
}

Record* recordFor(PhysicsWorld::Impl& im, Object* owner) {
  auto it = im.byOwner.find(owner);
  // A record left by a deleted object whose memory now holds a new one is not reused.
  if (it != im.byOwner.end() && it->second->ownerHandle.get() == owner) return it->second;
  if (it != im.byOwner.end()) im.byOwner.erase(it);
  im.records.push_back(std::make_unique<Record>(owner));
  Record* r = im.records.back().get();
  r->motion = std::make_unique<btDefaultMotionState>(transformOf(owner));
  btRigidBody::btRigidBodyConstructionInfo info(0, r->motion.get(), &r->emptyShape);
  r->body = std::make_unique<btRigidBody>(info);
  r->body->setUserPointer(&r->bodySide);
  r->trigger.setUserPointer(&r->triggerSide);
  r->trigger.setIgnoreCollisionCheck(r->body.get(), true);
  im.byOwner.emplace(owner, r);
  return r;
}

void buildCompound(Record& r, bool triggers, bool movable) {
  auto& parts = triggers ? r.triggerParts : r.bodyParts;
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.pending.size()));
  for (Collider* c : r.pending) {
    if (c->isTrigger != triggers) continue;
    Placement pl = decompose(relativeMatrix(c, r.owner));
    auto built = c->buildShape(pl.scale, movable && !triggers);
    if (!built || !built->shape) continue;
    Part part;
    part.collider = c;
    part.object = &c->object();
    built->shape->setUserIndex(static_cast<int>(parts.size()));
    btTransform local = btTransform(pl.basis, pl.origin) * built->offset;
    built->shape->getAabb(local, part.aabbMin, part.aabbMax);
    compound->addChildShape(local, built->shape.get());
    part.built = std::move(built);
    parts.push_back(std::move(part));
  }
  (triggers ? r.triggerShape : r.bodyShape) = std::move(compound);
}

// One collider placed at the body's origin goes in as it is: cheaper to collide
// than a compound of one.
btCollisionShape* shapeOf(btCompoundShape* compound, const std::vector<Part>& parts) {
  if (parts.size() == 1 && compound->getNumChildShapes() == 1) {
    const btTransform& t = compound->getChildTransform(0);
    if (t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity()) return parts[0].built->shape.get();
  }
  return compound;
}

}  // namespace

bool PhysicsWorld::bodyRegistered(const Rigidbody* b) { return b->registered_; }

void PhysicsWorld::rebuild(Record& r) {
  auto& im = *impl_;
  auto& d = im.dynamics;
  detach(im, &r);
  r.dirty = false;
  btRigidBody& body = *r.body;
  // The old shapes go only after Bullet has let go of them.
  body.setCollisionShape(&r.emptyShape);
  r.trigger.setCollisionShape(nullptr);
  r.bodyParts.clear();
  r.triggerParts.clear();
  r.pending.clear();
  for (Collider* c : im.colliders)
    if (c->record_ == &r) r.pending.push_back(c);
  bool movable = r.dynamic();
  buildCompound(r, false, movable);
  buildCompound(r, true, movable);
  r.pending.clear();

  btTransform t = transformOf(r.owner);
  r.lastPos = r.owner->position();
  r.lastRot = r.owner->rotation();
  bool hasBody = !r.bodyParts.empty();
  btCollisionShape* bodyShape = hasBody ? shapeOf(r.bodyShape.get(), r.bodyParts) : &r.emptyShape;
  body.setCollisionShape(bodyShape);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  int group;
  if (r.rb) {
    Rigidbody& rb = *r.rb;
    if (rb.isKinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setMassProps(0, btVector3(0, 0, 0));
      group = kKinematic;
    } else {
      float mass = rb.mass;
      if (!(mass > 0)) {
        log::warningOnce("physics: a Rigidbody mass must be above 0; using 0.001 (\"" + r.owner->name() + "\")");
        mass = 0.001f;
      }
      btVector3 inertia(0, 0, 0);
      if (hasBody) bodyShape->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      group = kDynamic;
    }
    r.dynamicBuilt = !rb.isKinematic;
    r.appliedMass = rb.mass;
    r.appliedDrag = r.appliedAngularDrag = r.appliedSleep = -1;
    r.appliedGravity = -1;
    r.constraintsApplied = false;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    group = kStatic;
    r.dynamicBuilt = false;
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  r.motion->setWorldTransform(t);
  if (r.rb && r.rb->isKinematic) body.setActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  if (r.rb || hasBody) {
    // A body without colliders still moves, but touches nothing.
    d.addRigidBody(&body, group, hasBody ? maskOf(group) : 0);
    r.bodyInWorld = true;
    applyBodySettings(r);
  }
  if (!r.triggerParts.empty()) {
    r.trigger.setCollisionShape(shapeOf(r.triggerShape.get(), r.triggerParts));
    r.trigger.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    r.trigger.forceActivationState(DISABLE_DEACTIVATION);
    r.trigger.setWorldTransform(t);
    int tg = r.rb ? kTriggerOnBody : kTriggerStatic;
    d.addCollisionObject(&r.trigger, tg, maskOf(tg));
    r.triggerInWorld = true;
  }
}

void PhysicsWorld::applyBodySettings(Record& r) {
  if (!r.rb || !r.bodyInWorld) return;
  Rigidbody& rb = *r.rb;
  btRigidBody& body = *r.body;
  if (rb.isKinematic == r.dynamicBuilt || (r.dynamicBuilt && rb.mass != r.appliedMass)) {
    r.dirty = true;
    impl_->structureDirty = true;
    return;
  }
  if (rb.drag != r.appliedDrag || rb.angularDrag != r.appliedAngularDrag) {
    auto damping = [](float drag) { return drag > 0 ? 1.0 - std::exp(-static_cast<double>(drag)) : 0.0; };
    body.setDamping(static_cast<btScalar>(damping(rb.drag)), static_cast<btScalar>(damping(rb.angularDrag)));
    r.appliedDrag = rb.drag;
    r.appliedAngularDrag = rb.angularDrag;
  }
  if (rb.sleepThreshold != r.appliedSleep) {
    float s = std::max(0.0f, rb.sleepThreshold);
    body.setSleepingThresholds(s, s > 0 ? 1.0f : 0.0f);
    r.appliedSleep = rb.sleepThreshold;
  }
  int g = rb.useGravity ? 1 : 0;
  if (g != r.appliedGravity) {
    if (g) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(toBt(gravity_));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    if (r.appliedGravity >= 0) body.activate(true);
    r.appliedGravity = g;
  }
  Rigidbody::Constraints c = rb.constraints();
  if (!r.constraintsApplied || !(c == r.appliedConstraints)) {
    body.setLinearFactor(btVector3(c.positionX ? 0 : 1, c.positionY ? 0 : 1, c.positionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c.rotationX ? 0 : 1, c.rotationY ? 0 : 1, c.rotationZ ? 0 : 1));
    btVector3 v = body.getLinearVelocity() * body.getLinearFactor();
    btVector3 w = body.getAngularVelocity() * body.getAngularFactor();
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
    r.appliedConstraints = c;
    r.constraintsApplied = true;
  }
}

void PhysicsWorld::sync() {
  auto& im = *impl_;
  // Bodies first: they decide which record each collider joins.
  for (Rigidbody* b : im.bodies) {
    Record* r = recordFor(im, &b->object());
    if (r->rb != b) {
      if (r->rb && r->rb != b) {
        log::warningOnce("physics: \"" + b->object().name() + "\" has two Rigidbody components; the second is ignored");
        continue;
      }
      r->rb = b;
      b->record_ = r;
      detach(im, r);
    }
  }
  // Colliders: which record, and has the shape changed?
  std::vector<float> sig;
  for (auto& r : im.records) r->referenced = r->rb != nullptr;
  for (Collider* c : im.colliders) {
    Object* owner = ownerOf(c);
    Record* r = recordFor(im, owner);
    sig.clear();
    c->shapeKey(sig);
    sig.push_back(c->isTrigger ? 1.0f : 0.0f);
    Mat4 m = relativeMatrix(c, owner);
    sig.insert(sig.end(), m.m.begin(), m.m.end());
    if (c->record_ != r || sig != c->signature_) {
      if (c->record_ && c->record_ != r) detach(im, c->record_);
      detach(im, r);
      c->record_ = r;
      c->signature_ = sig;
    }
    r->referenced = true;
  }
  bool anyDirty = false;
  for (auto& r : im.records) anyDirty |= r->dirty;
  if (anyDirty) {
    for (auto& r : im.records)
      if (r->dirty && r->referenced) rebuild(*r);
    // Records with nothing left go.
    for (size_t i = 0; i < im.records.size();) {
      Record* r = im.records[i].get();
      if (!r->referenced) {
        detach(im, r);
        r->dirty = false;
        for (Joint* j : im.joints) {
          auto* s = PhysicsWorld::jointStateOf(j);
          if (s && (s->a == r->body.get() || s->b == r->body.get())) {
            s->constraint.reset();
            s->a = s->b = nullptr;
          }
        }
        auto at = im.byOwner.find(r->owner);
        if (at != im.byOwner.end() && at->second == r) im.byOwner.erase(at);
        im.records.erase(im.records.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  im.structureDirty = false;

  // Settings and moved objects.
  for (auto& rp : im.records) {
    Record& r = *rp;
    if (r.rb) applyBodySettings(r);
    if (r.dirty) {
      rebuild(r);
      continue;
    }
    Object* o = r.owner;
    Vec3 p = o->position();
    Quat q = o->rotation();
    if (p == r.lastPos && q == r.lastRot) continue;
    btTransform t(toBt(q), toBt(p));
    r.lastPos = p;
    r.lastRot = q;
    btRigidBody& body = *r.body;
    if (r.rb && r.rb->isKinematic) {
      // The step turns the move into the body's velocity, so what it pushes feels it.
      r.motion->setWorldTransform(t);
      body.setWorldTransform(t);
    } else {
      body.setWorldTransform(t);
      body.setInterpolationWorldTransform(t);
      r.motion->setWorldTransform(t);
      if (r.dynamic()) body.activate(true);
    }
    if (r.bodyInWorld) im.dynamics.updateSingleAabb(&body);
    if (r.triggerInWorld) {
      r.trigger.setWorldTransform(t);
      im.dynamics.updateSingleAabb(&r.trigger);
    }
  }
  syncJoints();
}

namespace {
std::unique_ptr<btTypedConstraint> makeConstraint(Joint& j, btRigidBody& a, btRigidBody& b);
}

void PhysicsWorld::syncJoints() {
  auto& im = *impl_;
  std::vector<float> key;
  for (Joint* j : im.joints) {
    Rigidbody* a = j->body();
    Rigidbody* b = j->connectedBody.get();
    Record* ra = a && a->registered_ ? a->record_ : nullptr;
    Record* rbr = b && b->registered_ ? b->record_ : nullptr;
    auto* s = j->state_;
    if (!ra || !ra->bodyInWorld || (b && (!rbr || !rbr->bodyInWorld))) {
      if (!a) log::warningOnce("physics: joint on \"" + j->object().name() + "\" has no Rigidbody on its object");
      if (s && s->inWorld) {
        im.dynamics.removeConstraint(s->constraint.get());
        s->inWorld = false;
      }
      continue;
    }
    key.clear();
    j->jointKey(key);
    btRigidBody* ba = ra->body.get();
    btRigidBody* bb = rbr ? rbr->body.get() : &btTypedConstraint::getFixedBody();
    if (s && s->inWorld && s->a == ba && s->b == bb && s->key == key) continue;
    if (s && s->a == ba && s->b == bb && s->key == key && s->constraint) {
      im.dynamics.addConstraint(s->constraint.get(), !j->enableCollision);
      s->inWorld = true;
      continue;
    }
    if (s && s->inWorld) im.dynamics.removeConstraint(s->constraint.get());
    if (!s) j->state_ = s = new physics_detail::JointState();
    s->constraint = makeConstraint(*j, *ba, *bb);
    s->a = ba;
    s->b = bb;
    s->key = key;
    s->inWorld = false;
    if (s->constraint) {
      im.dynamics.addConstraint(s->constraint.get(), !j->enableCollision);
      s->inWorld = true;
    }
  }
}

namespace {
std::unique_ptr<btTypedConstraint> makeConstraint(Joint& j, btRigidBody& a, btRigidBody& b) {
  btVector3 anchorWorld = toBt(j.object().transformPoint(j.anchor));
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  btTransform frameA(btQuaternion::getIdentity(), ta.invXform(anchorWorld));
  btTransform frameB = tb.inverse() * (ta * frameA);
  if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
    btVector3 axisA = toBt(h->axis.normalized());
    if (axisA.length2() < 1e-12) axisA = btVector3(0, 0, 1);
    btVector3 axisWorld = ta.getBasis() * axisA;
    btVector3 axisB = tb.getBasis().transpose() * axisWorld;
    return std::make_unique<btHingeConstraint>(a, b, frameA.getOrigin(), frameB.getOrigin(), axisA, axisB);
  }
  if (auto* sp = dynamic_cast<SpringJoint*>(&j)) {
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB);
    c->setLinearLowerLimit(btVector3(1, 1, 1));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    c->setAngularLowerLimit(btVector3(1, 1, 1));
    c->setAngularUpperLimit(btVector3(0, 0, 0));
    for (int i = 0; i < 3; ++i) {
      c->enableSpring(i, true);
      c->setStiffness(i, std::max(0.0f, sp->spring));
      c->setDamping(i, std::max(0.0f, sp->damper));
    }
    c->setEquilibriumPoint();
    return c;
  }
  return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}
}  // namespace

// ---- stepping -----------------------------------------------------------------

void PhysicsWorld::advance(double dt) {
  if (stepping_ || !(dt > 0)) return;
  accumulator_ += dt;
  // A little slack so that steps which add up to the frame are not lost to rounding.
  while (accumulator_ + 1e-9 >= fixedStep_) {
    accumulator_ -= fixedStep_;
    simulateStep();
  }
  if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::simulateStep() {
  if (stepping_) return;
  stepping_ = true;
  auto& im = *impl_;
  sync();
  for (auto& r : im.records) r->startVelocity = r->dynamic() ? fromBt(r->body->getLinearVelocity()) : Vec3{};
  im.dynamics.stepSimulation(static_cast<btScalar>(fixedStep_), 0, static_cast<btScalar>(fixedStep_));
  ++steps_;
  // Bodies move their objects.
  for (auto& rp : im.records) {
    Record& r = *rp;
    if (!r.bodyInWorld || !r.rb) continue;
    btRigidBody& body = *r.body;
    if (r.rb->isKinematic) {
      r.startVelocity = fromBt(body.getLinearVelocity());
      continue;
    }
    if (!body.isActive()) continue;
    if (r.constraintsApplied && r.appliedConstraints.any()) {
      body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
      body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
    const btTransform& t = body.getWorldTransform();
    Object* o = r.owner;
    Vec3 p = fromBt(t.getOrigin());
    Quat q = fromBt(t.getRotation());
    // A frozen axis keeps the object's own value exactly.
    Vec3 old = o->position();
    if (r.appliedConstraints.positionX) p.x = old.x;
    if (r.appliedConstraints.positionY) p.y = old.y;
    if (r.appliedConstraints.positionZ) p.z = old.z;
    o->setPosition(p);
    o->setRotation(q);
    r.lastPos = o->position();
    r.lastRot = o->rotation();
    if (r.triggerInWorld) r.trigger.setWorldTransform(btTransform(toBt(r.lastRot), toBt(r.lastPos)));
  }
  stepping_ = false;
  dispatchContacts();
}

// ---- contacts -------------------------------------------------------------------

namespace {

struct PairKey {
  uint64_t lo, hi;
  bool zone;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi) ^ (k.zone ? 0x5bd1e995u : 0u);
  }
};
PairKey keyOf(const Object* a, const Object* b, bool zone) {
  return {std::min(a->id(), b->id()), std::max(a->id(), b->id()), zone};
}

struct Touch {
  const Part* a = nullptr;
  const Part* b = nullptr;
  const Record* ra = nullptr;
  const Record* rb = nullptr;
  bool zone = false;
  std::vector<ContactPoint> points;  // normals point from b toward a
};

const Part* resolvePart(const Side* s, int index, const btVector3& point) {
  if (!s || !s->record) return nullptr;
  if (index & kPartMark) {
    if (const Part* p = s->record->part(s->trigger, index & ~kPartMark)) return p;
  }
  return s->record->partNear(s->trigger, point);
}

void callAll(Object* o, const std::function<void(Component&)>& fn) {
  std::vector<Handle<Component>> list;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled()) list.emplace_back(c.get());
  for (auto& h : list)
    if (Component* c = h.get())
      if (c->isActiveAndEnabled()) fn(*c);
}

}  // namespace

void PhysicsWorld::dispatchContacts() {
  auto& im = *impl_;
  std::vector<Touch> touches;
  std::unordered_map<PairKey, size_t, PairKeyHash> touchIndex;
  int n = im.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const Side* sa = sideOf(m->getBody0());
    const Side* sb = sideOf(m->getBody1());
    if (!sa || !sb || sa->record == sb->record) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > m->getContactBreakingThreshold()) continue;
      btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      const Part* pa = resolvePart(sa, pt.m_index0, pt.getPositionWorldOnA());
      const Part* pb = resolvePart(sb, pt.m_index1, pt.getPositionWorldOnB());
      if (!pa || !pb || !pa->object || !pb->object || pa->object.get() == pb->object.get()) continue;
      bool zone = sa->trigger || sb->trigger;
      Object* oa = pa->object.get();
      Object* ob = pb->object.get();
      auto [slot, added] = touchIndex.emplace(keyOf(oa, ob, zone), touches.size());
      if (added) touches.push_back({pa, pb, sa->record, sb->record, zone, {}});
      Touch& touch = touches[slot->second];
      bool swapped = touch.a->object.get() != oa;
      Vec3 normal = fromBt(pt.m_normalWorldOnB);
      touch.points.push_back({fromBt(mid), swapped ? -normal : normal});
    }
  }

  DispatchGuard guard(world_);
  std::unordered_map<PairKey, size_t, PairKeyHash> pairIndex;
  for (size_t i = 0; i < im.pairs.size(); ++i) {
    im.pairs[i].seen = false;
    pairIndex.emplace(PairKey{im.pairs[i].idA, im.pairs[i].idB, im.pairs[i].zone}, i);
  }
  struct Event {
    int kind;  // 0 begin, 1 stay, 2 end
    bool zone;
    Handle<Object> a, b;
    Contact forA, forB;
  };
  std::vector<Event> events;
  for (const Touch& t : touches) {
    Object* oa = t.a->object.get();
    Object* ob = t.b->object.get();
    uint64_t ia = oa->id(), ib = ob->id();
    uint64_t lo = std::min(ia, ib), hi = std::max(ia, ib);
    auto found = pairIndex.find(PairKey{lo, hi, t.zone});
    int kind = 1;
    if (found == pairIndex.end()) {
      im.pairs.push_back({lo, hi, t.zone, oa, ob, true});
      kind = 0;
    } else {
      im.pairs[found->second].seen = true;
    }
    Event e{kind, t.zone, oa, ob, {}, {}};
    if (!t.zone) {
      Vec3 va = t.ra->startVelocity, vb = t.rb->startVelocity;
      e.forA = {ob, ob->tag(), t.points, va - vb};
      e.forB = {oa, oa->tag(), {}, vb - va};
      for (const auto& cp : t.points) e.forB.points.push_back({cp.point, -cp.normal});
    }
    events.push_back(std::move(e));
  }
  std::vector<physics_detail::PairState> kept;
  kept.reserve(im.pairs.size());
  for (auto& p : im.pairs) {
    if (p.seen) {
      kept.push_back(std::move(p));
      continue;
    }
    if (p.a && p.b) {
      Object* oa = p.a.get();
      Object* ob = p.b.get();
      Event e{2, p.zone, oa, ob, {}, {}};
      if (!p.zone) {
        e.forA = {ob, ob->tag(), {}, {}};
        e.forB = {oa, oa->tag(), {}, {}};
      }
      events.push_back(std::move(e));
    }
  }
  im.pairs = std::move(kept);

  for (auto& e : events) {
    for (int side = 0; side < 2; ++side) {
      Object* self = (side == 0 ? e.a : e.b).get();
      Object* other = (side == 0 ? e.b : e.a).get();
      if (!self || !other) break;
      const Contact& c = side == 0 ? e.forA : e.forB;
      Handle<Object> otherHandle(other);
      callAll(self, [&](Component& comp) {
        Object* o = otherHandle.get();
        if (!o) return;
        if (e.zone) {
          if (e.kind == 0) comp.OnZoneEnter(*o);
          else if (e.kind == 2) comp.OnZoneExit(*o);
        } else {
          if (e.kind == 0) comp.OnContactBegin(c);
          else if (e.kind == 1) comp.OnContactStay(c);
          else comp.OnContactEnd(c);
        }
      });
    }
  }
}

// ---- casts ----------------------------------------------------------------------

namespace {

struct CastFilter {
  int layerMask = kAllLayers;
  TriggerHits triggers = TriggerHits::Include;
  bool accepts(const btCollisionObject* o) const {
    const Side* s = sideOf(o);
    if (!s || !s->record) return false;
    if (s->trigger && triggers == TriggerHits::Ignore) return false;
    return true;
  }
};

void fillHit(RaycastHit& h, const Part* p, const Record* r, const btVector3& point, const btVector3& normal,
             float distance) {
  h.object = p->object.get();
  h.collider = p->collider;
  h.rigidbody = r->rb;
  h.point = fromBt(point);
  h.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
  h.distance = distance;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
  btVector3 from, to;
  CastFilter filter;
  bool all = false;
  float length = 0;
  std::vector<RaycastHit> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Side* s = sideOf(r.m_collisionObject);
    btVector3 point = from.lerp(to, r.m_hitFraction);
    const Part* p = s->record->partNear(s->trigger, point);
    if (!p || !p->object || !inMask(p->object->layer(), filter.layerMask)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit h;
    fillHit(h, p, s->record, point, normal, r.m_hitFraction * length);
    if (all) {
      auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& x) { return x.collider == h.collider; });
      if (same == hits.end()) hits.push_back(h);
      else if (h.distance < same->distance) *same = h;
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, h);
    return r.m_hitFraction;
  }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  CastFilter filter;
  float length = 0;
  bool found = false;
  RaycastHit hit;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const Side* s = sideOf(r.m_hitCollisionObject);
    const Part* p = s->record->partNear(s->trigger, r.m_hitPointLocal);
    if (!p || !p->object || !inMask(p->object->layer(), filter.layerMask)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace
                           ? r.m_hitNormalLocal
                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    found = true;
    fillHit(hit, p, s->record, r.m_hitPointLocal, normal, r.m_hitFraction * length);
    return r.m_hitFraction;
  }
};

}  // namespace

float PhysicsWorld::castLength(const Ray& ray, float maxDistance) {
  if (std::isfinite(maxDistance)) return std::max(0.0f, maxDistance);
  // Far enough to leave everything in the world behind.
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  btVector3 o = toBt(ray.origin);
  btScalar far = 0;
  for (int i = 0; i < 8; ++i) {
    btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
    far = std::max(far, (corner - o).length());
  }
  return static_cast<float>(std::min<btScalar>(far + 1, 1e7f));
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, TriggerHits triggers) {
  sync();
  Vec3 dir = ray.direction.normalized();
  if (dir.sqrLength() == 0) return false;
  float len = castLength(ray, maxDistance);
  RayCollector cb;
  cb.from = toBt(ray.origin);
  cb.to = toBt(ray.origin + dir * len);
  cb.filter = {layerMask, triggers};
  cb.length = len;
  impl_->dynamics.rayTest(cb.from, cb.to, cb);
  if (cb.hits.empty()) return false;
  hit = cb.hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 TriggerHits triggers) {
  sync();
  Vec3 dir = ray.direction.normalized();
  if (dir.sqrLength() == 0) return {};
  float len = castLength(ray, maxDistance);
  RayCollector cb;
  cb.from = toBt(ray.origin);
  cb.to = toBt(ray.origin + dir * len);
  cb.filter = {layerMask, triggers};
  cb.length = len;
  cb.all = true;
  impl_->dynamics.rayTest(cb.from, cb.to, cb);
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

std::vector<RaycastHit> PhysicsWorld::linecastAll(Vec3 a, Vec3 b, int layerMask, TriggerHits triggers) {
  Vec3 d = b - a;
  float len = d.length();
  if (len <= 0) return {};
  return raycastAll(Ray{a, d / len}, len, layerMask, triggers);
}

bool PhysicsWorld::sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                              TriggerHits triggers) {
  if (!(radius > 0)) return raycast(ray, hit, maxDistance, layerMask, triggers);
  sync();
  Vec3 dir = ray.direction.normalized();
  if (dir.sqrLength() == 0) return false;
  float len = castLength(ray, maxDistance);
  btSphereShape sphere(radius);
  SweepCollector cb;
  cb.filter = {layerMask, triggers};
  cb.length = len;
  btTransform from(btQuaternion::getIdentity(), toBt(ray.origin));
  btTransform to(btQuaternion::getIdentity(), toBt(ray.origin + dir * len));
  impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
  if (!cb.found) return false;
  hit = cb.hit;
  return true;
}

bool PhysicsWorld::pointerCast(const Ray& cameraRay, float radius, RaycastHit& hit) {
  return radius > 0 ? sphereCast(cameraRay, radius, hit) : raycast(cameraRay, hit);
}

// ---- settings component -------------------------------------------------------------

void PhysicsSettings::Apply() {
  auto& p = world().service<PhysicsWorld>();
  p.setGravity(gravity);
  p.setFixedStep(fixedStep);
}

}  // namespace engine

ENGINE_COMPONENT_NAMED(engine::PhysicsSettings, engine::Component, "PhysicsSettings") {
  t.setting("gravity", &engine::PhysicsSettings::gravity);
  t.setting("fixedStep", &engine::PhysicsSettings::fixedStep);
  t.call("Apply", &engine::PhysicsSettings::Apply);
}
