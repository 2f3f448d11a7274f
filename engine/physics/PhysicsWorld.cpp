/*
 * Keeps the lists of colliders, bodies and joints, and drives Bullet in fixed steps. Adding a
 * component only lists it and marks the structure dirty; sync(), run at the start of each step,
 * brings Bullet up to date. Frame time enters through advance(), which calls simulateStep() for
 * each full step; that syncs, steps Bullet, writes poses back to the objects and then dispatches
 * contacts. Bullet holds plain pointers to what the records and joints own, so these must leave
 * its world before they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsInternal.h"

// The world's life, registration, stepping and the settings component; the
// rest of the class lives in PhysicsWorldSync.cpp (bringing Bullet up to date
// with the scene), PhysicsWorldContacts.cpp and PhysicsWorldCasts.cpp.

namespace engine {

const Part* Record::partNear(bool triggerSide, const btVector3& worldPoint) const {
  const auto& list = triggerSide ? triggerParts : bodyParts;
  if (list.empty()) return nullptr;
  if (list.size() == 1) return &list[0];
  btTransform t = triggerSide ? trigger.getWorldTransform() : body->getWorldTransform();
  // In the body's frame the part boxes are axis-aligned, so clamping the point to a box gives the
  // box's closest point. With a box from -1 to 1 on x and a point at x = 3, the clamp gives 1 and
  // a squared distance of 4. A point inside scores 0, and on a tie the earlier part stays.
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
  // This callback is a Bullet global shared by all physics worlds in the process; each sets the
  // same function.
  gContactAddedCallback = &physics_detail::onContactAdded;
  impl_->dynamics.setGravity(toBt(gravity_));
  // Every body belongs to the level: on the level clock, which stands still
  // (and steps nothing) while the level is held.
  hook_ = world_.addHook(Phase::Physics, [this](double) { advance(world_.deltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
  // The hook captures this, so it goes before anything is torn down.
  world_.removeHook(hook_);
  auto& d = impl_->dynamics;
  // Constraints refer to the rigid bodies, so they leave before the records that own those bodies.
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
  // The components can outlive this object and must not keep pointers into the freed records.
  for (Collider* c : impl_->colliders) c->record_ = nullptr;
  for (Rigidbody* b : impl_->bodies) b->record_ = nullptr;
  impl_->records.clear();
}

void PhysicsWorld::setGravity(Vec3 g) {
  gravity_ = g;
  impl_->dynamics.setGravity(toBt(g));
  // Bullet does not move sleeping bodies, so without waking them a resting body would ignore the
  // new gravity.
  for (auto& r : impl_->records)
    if (r->body && r->dynamic() && r->rb->useGravity) r->body->activate(true);
}

void PhysicsWorld::setFixedStep(double seconds) {
  // Written as a negation so that NaN is refused too. A step of zero would keep the loop in
  // advance() running forever.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    log::warning("physics: fixed step " + std::to_string(seconds) + " is not above 0; keeping " +
                 std::to_string(fixedStep_));
    return;
  }
  fixedStep_ = seconds;
}

// ---- registration -----------------------------------------------------------

namespace physics_detail {
// Takes a record's Bullet objects (and the joints on them) out of the dynamics world.
void detach(PhysicsWorld::Impl& im, Record* r) {
  if (!r) return;
  r->dirty = true;
  im.structureDirty = true;
  // Joints come out before the body they hold. The constraint object itself is kept; only its
  // place in the world ends.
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
}  // namespace physics_detail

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
  // The record is still null if no sync has given the collider one; detach accepts that.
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
    // The record stays in the list after its Rigidbody has gone, so it must not keep the pointer.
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

// ---- stepping -----------------------------------------------------------------

void PhysicsWorld::advance(double dt) {
  // Also turns away a NaN dt, which would otherwise stay in the accumulator for good.
  if (stepping_ || !(dt > 0)) return;
  // Time short of a full step carries over: at 0.02 per step, a frame of 0.05 runs two steps and
  // leaves 0.01.
  accumulator_ += dt;
  // A little slack so that steps which add up to the frame are not lost to rounding.
  while (accumulator_ + 1e-9 >= fixedStep_) {
    accumulator_ -= fixedStep_;
    simulateStep();
  }
  // The slack can run a step a hair early: 0.0199999995 passes the test and leaves a tiny negative
  // rest, dropped here.
  if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::simulateStep() {
  if (stepping_) return;
  stepping_ = true;
  auto& im = *impl_;
  sync();
  // Taken before the solver changes the velocities, so contacts can report the speed at impact.
  for (auto& r : im.records) r->startVelocity = r->dynamic() ? fromBt(r->body->getLinearVelocity()) : Vec3{};
  // With zero substeps Bullet advances once by exactly this time, without its own accumulator or
  // interpolation.
  im.dynamics.stepSimulation(static_cast<btScalar>(fixedStep_), 0, static_cast<btScalar>(fixedStep_));
  ++steps_;
  // Bodies move their objects.
  for (auto& rp : im.records) {
    Record& r = *rp;
    if (!r.bodyInWorld || !r.rb) continue;
    btRigidBody& body = *r.body;
    // The object drives a kinematic body, so no pose is written back. Its velocity is read only
    // now because Bullet derives it from the movement during the step.
    if (r.rb->isKinematic) {
      r.startVelocity = fromBt(body.getLinearVelocity());
      continue;
    }
    if (!body.isActive()) continue;
    if (r.constraintsApplied && r.appliedConstraints.any()) {
      // Clears any velocity left along an axis whose factor is 0.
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
    // Read back from the object rather than copied from p and q, so these hold exactly what it now
    // reports.
    r.lastPos = o->position();
    r.lastRot = o->rotation();
    // The trigger is a separate collision object, which Bullet does not carry along with the body.
    if (r.triggerInWorld) r.trigger.setWorldTransform(btTransform(toBt(r.lastRot), toBt(r.lastPos)));
  }
  // Callbacks may delete objects, so they run only after the loop over the records has ended.
  stepping_ = false;
  dispatchContacts();
}

// ---- settings component -------------------------------------------------------------

void PhysicsSettings::Apply() {
  auto& p = world().service<PhysicsWorld>();
  p.setGravity(gravity);
  p.setFixedStep(fixedStep);
}

}  // namespace engine

// Changing a field alone does not reach the physics; Apply has to run again. If fixedStep is
// refused, the new gravity still holds.
ENGINE_COMPONENT_NAMED(engine::PhysicsSettings, engine::Component, "PhysicsSettings") {
  t.setting("gravity", &engine::PhysicsSettings::gravity);
  t.setting("fixedStep", &engine::PhysicsSettings::fixedStep);
  t.call("Apply", &engine::PhysicsSettings::Apply);
}
