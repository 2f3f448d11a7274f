/*
 * Keeps Bullet's bodies, triggers and constraints in step with scene objects. sync() assigns each
 * Rigidbody and Collider to the Record of its owning object, rebuilds dirty records, drops
 * unreferenced ones, then applies settings and moved transforms, and ends with syncJoints(). A
 * Record holds one rigid body for solid parts and one trigger object for trigger parts, and both
 * follow the owner. Changes are found by comparing live values with copies saved on the record,
 * collider or joint, so unchanged items cost only a comparison. The order matters: colliders need
 * the bodies settled first, and joints need bodies that are already in the world and placed.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

// Bringing Bullet up to date with the scene: records, shapes, body settings,
// moved objects and joints.

namespace engine {

namespace {

// Collision groups: which kinds of collision objects meet.
constexpr int kDynamic = 1 << 6;
constexpr int kKinematic = 1 << 7;
constexpr int kStatic = 1 << 8;
constexpr int kTriggerOnBody = 1 << 9;
constexpr int kTriggerStatic = 1 << 10;
// Bits 6 to 10 stay clear of Bullet's own default filter groups, which use bits 0 to 5.
constexpr int kEverything = kDynamic | kKinematic | kStatic | kTriggerOnBody | kTriggerStatic;

// Bullet's default filter lets two objects meet only if each one's mask contains the other's
// group, so a change here must be made in both rows. Static and kinematic bodies, for instance,
// leave each other out.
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

// Leaves out scale, which a btTransform is not meant to hold; scale goes into the shapes instead.
btTransform transformOf(const Object* o) { return btTransform(toBt(o->rotation()), toBt(o->position())); }

// A collider object's placement in its owner's frame, as rotation, translation and scale.
struct Placement {
  btMatrix3x3 basis;
  btVector3 origin;
  Vec3 scale;
};

// Multiplies the local matrices from the collider up to, but not including, the owner. The owner's
// world scale goes in front because its body carries only rotation and position: under an owner of
// scale 2, a child at local x = 3 ends up at x = 6.
Mat4 relativeMatrix(const Collider* c, const Object* owner) {
  Mat4 chain;
  for (const Object* o = &c->object(); o && o != owner; o = o->parent()) chain = o->localMatrix() * chain;
  return Mat4::trs({}, {}, owner->lossyScale()) * chain;
}

// Takes the column lengths as scale and the normalized columns as rotation.
Placement decompose(const Mat4& m) {
  Placement p;
  Vec3 cols[3] = {{m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}, {m.m[8], m.m[9], m.m[10]}};
  float len[3];
  bool degenerate = false;
  for (int i = 0; i < 3; ++i) {
    len[i] = cols[i].length();
    if (len[i] < 1e-12f) degenerate = true;
  }
  // A negative determinant means the matrix mirrors, which no rotation can express, so the x scale
  // takes the sign. Scale (1, -2, 1) comes out as (-1, 2, 1) with a half turn about z, which is
  // the same matrix.
  if (Vec3::dot(Vec3::cross(cols[0], cols[1]), cols[2]) < 0) {
    len[0] = -len[0];
  }
  p.scale = {len[0], len[1], len[2]};
  p.origin = btVector3(m.m[12], m.m[13], m.m[14]);
  // A column of almost no length can't be normalized, so the rotation falls back to identity while
  // the tiny scale is kept.
  if (degenerate) {
    p.basis.setIdentity();
  } else {
    Vec3 a = cols[0] / len[0], b = cols[1] / len[1], c = cols[2] / len[2];
    p.basis.setValue(a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z);
  }
  return p;
}

}  // namespace

namespace {

// Finds the nearest object, from the collider's own upward, that has a registered Rigidbody.
// Unregistered ones are passed over, and with none found the collider's own object is the owner.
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
  // Only the map entry goes here; the old record stays in im.records until sync() finds it
  // unreferenced.
  if (it != im.byOwner.end()) im.byOwner.erase(it);
  im.records.push_back(std::make_unique<Record>(owner));
  Record* r = im.records.back().get();
  r->motion = std::make_unique<btDefaultMotionState>(transformOf(owner));
  // Mass 0 and the empty shape are placeholders until rebuild() sets the real ones.
  btRigidBody::btRigidBodyConstructionInfo info(0, r->motion.get(), &r->emptyShape);
  r->body = std::make_unique<btRigidBody>(info);
  // These pointers lead into the Record itself. They stay valid when im.records grows because each
  // Record is allocated on its own.
  r->body->setUserPointer(&r->bodySide);
  r->trigger.setUserPointer(&r->triggerSide);
  // Keeps a body from setting off its own trigger.
  r->trigger.setIgnoreCollisionCheck(r->body.get(), true);
  im.byOwner.emplace(owner, r);
  return r;
}

// Builds either the solid or the trigger half from r.pending, which the caller must have filled. A
// collider that yields no shape is left out and uses up no index.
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
    // The index is the part's place in the list, so it must be set before the push_back. Contact
    // handling reads it back to find the part.
    built->shape->setUserIndex(static_cast<int>(parts.size()));
    btTransform local = btTransform(pl.basis, pl.origin) * built->offset;
    built->shape->getAabb(local, part.aabbMin, part.aabbMax);
    // The compound keeps a bare pointer; the Part takes ownership just below and must outlive the
    // compound's use of it.
    compound->addChildShape(local, built->shape.get());
    part.built = std::move(built);
    parts.push_back(std::move(part));
  }
  (triggers ? r.triggerShape : r.bodyShape) = std::move(compound);
}

// One collider placed at the body's origin goes in as it is: cheaper to collide
// than a compound of one.
btCollisionShape* shapeOf(btCompoundShape* compound, const std::vector<Part>& parts) {
  // Both counts must be 1 and the placement exactly identity. The bare shape still carries its
  // user index, so contacts find their part either way.
  if (parts.size() == 1 && compound->getNumChildShapes() == 1) {
    const btTransform& t = compound->getChildTransform(0);
    if (t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity()) return parts[0].built->shape.get();
  }
  return compound;
}

}  // namespace

bool PhysicsWorld::bodyRegistered(const Rigidbody* b) { return b->registered_; }

// Takes the record out of Bullet, builds its shapes anew from the colliders whose record_ points
// to it, and adds it again with matching flags, group and mass. sync() must have assigned record_
// beforehand.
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
  // Saved so that the move check in sync() doesn't mistake the rebuilt pose for a new move.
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
      // To Bullet, mass 0 means that no force or impulse can move the body.
      body.setMassProps(0, btVector3(0, 0, 0));
      group = kKinematic;
    } else {
      float mass = rb.mass;
      // The negated test catches NaN as well as zero and negative masses.
      if (!(mass > 0)) {
        log::warningOnce("physics: a Rigidbody mass must be above 0; using 0.001 (\"" + r.owner->name() + "\")");
        mass = 0.001f;
      }
      btVector3 inertia(0, 0, 0);
      // Without colliders the inertia stays zero, which Bullet takes as unable to turn under
      // torque.
      if (hasBody) bodyShape->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      group = kDynamic;
    }
    r.dynamicBuilt = !rb.isKinematic;
    // Stores the mass as the component has it, not the replacement. With a mass of -1, later
    // checks compare -1 with -1 and don't ask for another rebuild.
    r.appliedMass = rb.mass;
    // Negative values mark settings as not yet applied, so applyBodySettings() writes them to the
    // rebuilt body.
    r.appliedDrag = r.appliedAngularDrag = r.appliedSleep = -1;
    r.appliedGravity = -1;
    r.appliedContinuous = -1;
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
  // Bullet derives a kinematic body's velocity from the gap between this transform and the current
  // one. Setting both to t keeps the placement from counting as motion.
  body.setInterpolationWorldTransform(t);
  r.motion->setWorldTransform(t);
  // A kinematic body must never fall asleep. On the way back to dynamic the state has to be
  // forced, because Bullet's setActivationState won't leave DISABLE_DEACTIVATION.
  if (r.rb && r.rb->isKinematic) body.setActivationState(DISABLE_DEACTIVATION);
  else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  // A record with neither a Rigidbody nor solid parts adds no body, only its trigger if it has
  // one.
  if (r.rb || hasBody) {
    // A body without colliders still moves, but touches nothing.
    d.addRigidBody(&body, group, hasBody ? maskOf(group) : 0);
    // Must be set before the next call, which returns at once for a body outside the world. The
    // settings follow addRigidBody because that call can overwrite the body's gravity.
    r.bodyInWorld = true;
    applyBodySettings(r);
  }
  if (!r.triggerParts.empty()) {
    r.trigger.setCollisionShape(shapeOf(r.triggerShape.get(), r.triggerParts));
    // Contacts are still detected and reported, but they push nothing.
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
  // dynamicBuilt is the opposite of isKinematic as it was at build time, so equal values mean the
  // kind has changed. That or a new mass on a dynamic body needs a full rebuild, which sync() does
  // right after this call.
  if (rb.isKinematic == r.dynamicBuilt || (r.dynamicBuilt && rb.mass != r.appliedMass)) {
    r.dirty = true;
    impl_->structureDirty = true;
    return;
  }
  if (rb.drag != r.appliedDrag || rb.angularDrag != r.appliedAngularDrag) {
    // Bullet scales velocity by (1 - damping) to the power of the time step, so this form gives a
    // decay of exp(-drag * time). Drag 1 becomes damping 0.632 and leaves about 37% of the speed
    // after one second.
    auto damping = [](float drag) { return drag > 0 ? 1.0 - std::exp(-static_cast<double>(drag)) : 0.0; };
    body.setDamping(static_cast<btScalar>(damping(rb.drag)), static_cast<btScalar>(damping(rb.angularDrag)));
    r.appliedDrag = rb.drag;
    r.appliedAngularDrag = rb.angularDrag;
  }
  if (rb.sleepThreshold != r.appliedSleep) {
    float s = std::max(0.0f, rb.sleepThreshold);
    // Bullet puts a body to sleep only when its speeds are below both thresholds, so zeros keep it
    // awake.
    body.setSleepingThresholds(s, s > 0 ? 1.0f : 0.0f);
    r.appliedSleep = rb.sleepThreshold;
  }
  int g = rb.useGravity ? 1 : 0;
  if (g != r.appliedGravity) {
    if (g) {
      // The flag decides whether the world may set this body's gravity, for example when the body
      // is added again.
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(toBt(gravity_));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not react to the change, so it is woken. Just after a rebuild
    // appliedGravity is -1 and the body is left as it is.
    if (r.appliedGravity >= 0) body.activate(true);
    r.appliedGravity = g;
  }
  int ccd = rb.continuousCollision && r.dynamicBuilt && !r.bodyParts.empty() ? 1 : 0;
  if (ccd != r.appliedContinuous) {
    btScalar threshold = 0, radius = 0;
    if (ccd) {
      // From the thinnest side of the colliders' box in the body's frame.
      btVector3 lo, hi;
      body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 side = hi - lo;
      // Bullet sweeps a body only when it moves farther than the threshold in one step. A box of 2
      // x 0.4 x 1 gives radius 0.2 and threshold 0.1. The lower bound keeps flat shapes above 0,
      // which would switch the sweep off.
      const btScalar half = std::max<btScalar>(std::min({side.x(), side.y(), side.z()}) / 2, btScalar(1e-3));
      threshold = half / 2;
      radius = half;
    }
    body.setCcdMotionThreshold(threshold);
    body.setCcdSweptSphereRadius(radius);
    r.appliedContinuous = ccd;
  }
  Rigidbody::Constraints c = rb.constraints();
  if (!r.constraintsApplied || !(c == r.appliedConstraints)) {
    body.setLinearFactor(btVector3(c.positionX ? 0 : 1, c.positionY ? 0 : 1, c.positionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c.rotationX ? 0 : 1, c.rotationY ? 0 : 1, c.rotationZ ? 0 : 1));
    // The factors only limit later changes, so speed already present on a locked axis is removed
    // here. Velocity (3, 2, 0) with positionY locked becomes (3, 0, 0).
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
  // Starts the count of records still in use: those with a Rigidbody here, those with colliders in
  // the loop below.
  for (auto& r : im.records) r->referenced = r->rb != nullptr;
  for (Collider* c : im.colliders) {
    Object* owner = ownerOf(c);
    Record* r = recordFor(im, owner);
    // The signature joins shape values, trigger flag and placement relative to the owner. Moving
    // the owner leaves it unchanged, while moving a child collider or scaling the owner alters it.
    sig.clear();
    c->shapeKey(sig);
    sig.push_back(c->isTrigger ? 1.0f : 0.0f);
    Mat4 m = relativeMatrix(c, owner);
    sig.insert(sig.end(), m.m.begin(), m.m.end());
    if (c->record_ != r || sig != c->signature_) {
      // The record the collider leaves loses a part, so it is affected as well as the new one.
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
        // Constraints refer to their bodies, so those on this record's body must go before the
        // record that owns it. Clearing a and b makes syncJoints() build them again.
        for (Joint* j : im.joints) {
          auto* s = PhysicsWorld::jointStateOf(j);
          if (s && (s->a == r->body.get() || s->b == r->body.get())) {
            s->constraint.reset();
            s->a = s->b = nullptr;
          }
        }
        auto at = im.byOwner.find(r->owner);
        // The entry may already belong to a newer record for the same address, and then it must
        // stay.
        if (at != im.byOwner.end() && at->second == r) im.byOwner.erase(at);
        // Erasing moves the next record into slot i, so i advances only in the other branch.
        im.records.erase(im.records.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  im.structureDirty = false;

  // Settings and moved objects.
  std::vector<Record*> moved;  // static colliders that moved
  for (auto& rp : im.records) {
    Record& r = *rp;
    if (r.rb) applyBodySettings(r);
    // applyBodySettings() may just have asked for a rebuild. It reads the current transform
    // itself, so the move handling below isn't needed.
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
      // Unlike a kinematic move, this one is a jump: the interpolation transform moves too, so no
      // speed comes from it. A dynamic body is woken to react to its new surroundings.
      body.setWorldTransform(t);
      body.setInterpolationWorldTransform(t);
      r.motion->setWorldTransform(t);
      if (r.dynamic()) body.activate(true);
    }
    // Refreshes the broadphase box at once, so a cast made before the next step finds the object
    // in its new place.
    if (r.bodyInWorld) im.dynamics.updateSingleAabb(&body);
    if (r.triggerInWorld) {
      r.trigger.setWorldTransform(t);
      im.dynamics.updateSingleAabb(&r.trigger);
    }
    if (!r.rb && r.bodyInWorld) moved.push_back(&r);
  }
  // Bullet lets a sleeping body be: a static collider moved into one would pass
  // through it. Bodies the moved colliders now overlap wake up.
  for (Record* m : moved) {
    btVector3 lo, hi;
    m->body->getAabb(lo, hi);
    for (auto& other : im.records)
      if (other->dynamic() && other->bodyInWorld && !other->body->isActive()) {
        btVector3 olo, ohi;
        other->body->getAabb(olo, ohi);
        // Only the boxes are compared, so a body that is near but not touching may wake too.
        if (TestAabbAgainstAabb2(lo, hi, olo, ohi)) other->body->activate(true);
      }
  }
  syncJoints();
}

namespace {
std::unique_ptr<btTypedConstraint> makeConstraint(Joint& j, btRigidBody& a, btRigidBody& b);
}

// Brings each joint to one of three states: out of the world while an end is unavailable, left
// alone when bodies and key match, or built anew.
void PhysicsWorld::syncJoints() {
  auto& im = *impl_;
  std::vector<float> key;
  for (Joint* j : im.joints) {
    Rigidbody* a = j->body();
    Rigidbody* b = j->connectedBody.get();
    Record* ra = a && a->registered_ ? a->record_ : nullptr;
    Record* rbr = b && b->registered_ ? b->record_ : nullptr;
    auto* s = j->state_;
    // The joint's own body must be in the world. A connected body is optional, but if given it
    // must be there too.
    if (!ra || !ra->bodyInWorld || (b && (!rbr || !rbr->bodyInWorld))) {
      if (!a) log::warningOnce("physics: joint on \"" + j->object().name() + "\" has no Rigidbody on its object");
      if (s && s->inWorld) {
        // Only removed, not destroyed, so the same constraint can return when its bodies do.
        im.dynamics.removeConstraint(s->constraint.get());
        s->inWorld = false;
      }
      continue;
    }
    key.clear();
    j->jointKey(key);
    btRigidBody* ba = ra->body.get();
    // Bullet's shared immovable body stands for the world when nothing is connected.
    btRigidBody* bb = rbr ? rbr->body.get() : &btTypedConstraint::getFixedBody();
    if (s && s->inWorld && s->a == ba && s->b == bb && s->key == key) continue;
    if (s && s->a == ba && s->b == bb && s->key == key && s->constraint) {
      // Bullet's second argument turns collisions between the two linked bodies off, hence the
      // negation.
      im.dynamics.addConstraint(s->constraint.get(), !j->enableCollision);
      s->inWorld = true;
      continue;
    }
    // The world holds a bare pointer, so removal must come before the assignment below destroys
    // the old constraint.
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
  // Expresses the same world frame in b's space, so the joint starts without error in the current
  // pose. Unrotated, with a at x = 2, b at x = 5 and the anchor at x = 3, the frames lie at 1 and
  // -2.
  btTransform frameB = tb.inverse() * (ta * frameA);
  if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
    btVector3 axisA = toBt(h->axis.normalized());
    // An axis of no length can't define a hinge, so z is used.
    if (axisA.length2() < 1e-12) axisA = btVector3(0, 0, 1);
    btVector3 axisWorld = ta.getBasis() * axisA;
    // For a rotation the transpose is the inverse, which takes the world axis into b's frame.
    btVector3 axisB = tb.getBasis().transpose() * axisWorld;
    return std::make_unique<btHingeConstraint>(a, b, frameA.getOrigin(), frameB.getOrigin(), axisA, axisB);
  }
  if (auto* sp = dynamic_cast<SpringJoint*>(&j)) {
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB);
    // In Bullet a lower limit above the upper one leaves the axis free. All six are free, and only
    // the springs on the three linear axes hold the bodies.
    c->setLinearLowerLimit(btVector3(1, 1, 1));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    c->setAngularLowerLimit(btVector3(1, 1, 1));
    c->setAngularUpperLimit(btVector3(0, 0, 0));
    for (int i = 0; i < 3; ++i) {
      c->enableSpring(i, true);
      c->setStiffness(i, std::max(0.0f, sp->spring));
      c->setDamping(i, std::max(0.0f, sp->damper));
    }
    // Takes the current pose as the springs' rest position, so it must follow the frames set at
    // construction.
    c->setEquilibriumPoint();
    return c;
  }
  // A joint that is neither a hinge nor a spring locks the two bodies together as they now stand.
  return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}
}  // namespace

}  // namespace engine
