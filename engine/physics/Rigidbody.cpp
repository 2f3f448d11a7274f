/*
 * Passes velocity, force, torque and sleep calls on to the Bullet body held in the component's
 * physics record. Enabling and disabling add the component to the world's PhysicsWorld and remove
 * it; in between, the methods reach the body through bullet(), which may first sync the physics
 * world and gives null while no body is in it. Without a body, reads return zero or false and
 * writes do nothing. Velocity and force writes also skip kinematic bodies, drop the frozen axes
 * and wake the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using physics_detail::fromBt;
using physics_detail::toBt;

namespace {
// Gives 0 for a frozen axis and 1 for a free one. Bullet multiplies vectors component by
// component, so with positionY frozen a force of (3, 4, 0) becomes (3, 0, 0).
btVector3 linearFactor(const Rigidbody::Constraints& c) {
  return {c.positionX ? 0.0f : 1.0f, c.positionY ? 0.0f : 1.0f, c.positionZ ? 0.0f : 1.0f};
}
btVector3 angularFactor(const Rigidbody::Constraints& c) {
  return {c.rotationX ? 0.0f : 1.0f, c.rotationY ? 0.0f : 1.0f, c.rotationZ ? 0.0f : 1.0f};
}
}  // namespace

void Rigidbody::OnEnabled() { world().service<PhysicsWorld>().addBody(this); }

// Looks the service up with findService and tests it, so disabling also works in a world that has
// no PhysicsWorld.
void Rigidbody::OnDisabled() {
  if (auto* p = world().findService<PhysicsWorld>()) p->removeBody(this);
}

btRigidBody* Rigidbody::bullet() const {
  if (!registered_) return nullptr;
  auto* p = world().findService<PhysicsWorld>();
  if (!p) return nullptr;
  // Syncs at once when there is no record yet or the structure has changed, so a body can be used
  // right after it was enabled, before the next step. record_ is tested again below because sync()
  // may change it.
  if (!record_ || p->impl().structureDirty) p->sync();
  return record_ && record_->bodyInWorld ? record_->body.get() : nullptr;
}

Rigidbody::Constraints Rigidbody::constraints() const {
  return {freezePositionX, freezePositionY, freezePositionZ, freezeRotationX, freezeRotationY, freezeRotationZ};
}

// Writes the flags only. The setters and the add methods read them again on each call; a velocity
// the body already has on a newly frozen axis is not cleared here.
void Rigidbody::setConstraints(const Constraints& c) {
  freezePositionX = c.positionX;
  freezePositionY = c.positionY;
  freezePositionZ = c.positionZ;
  freezeRotationX = c.rotationX;
  freezeRotationY = c.rotationY;
  freezeRotationZ = c.rotationZ;
}

Vec3 Rigidbody::velocity() const {
  btRigidBody* b = bullet();
  return b ? fromBt(b->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
  btRigidBody* b = bullet();
  if (!b || isKinematic) return;
  b->setLinearVelocity(toBt(v) * linearFactor(constraints()));
  // Bullet does not wake a sleeping body when its velocity is set, so without this the new
  // velocity would have no effect until something else woke it.
  b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  btRigidBody* b = bullet();
  return b ? fromBt(b->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  btRigidBody* b = bullet();
  if (!b || isKinematic) return;
  b->setAngularVelocity(toBt(w) * angularFactor(constraints()));
  b->activate(true);
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  btRigidBody* b = bullet();
  if (!b || isKinematic) return;
  btVector3 v = toBt(f) * linearFactor(constraints());
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(v); break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so the mass is multiplied in first: with mass 2 the
      // inverse is 0.5, and an acceleration of 3 becomes a force of 6. An inverse mass of 0 marks
      // an immovable body and would divide by zero.
      if (b->getInvMass() > 0) b->applyCentralForce(v / b->getInvMass());
      break;
    case ForceMode::Impulse: b->applyCentralImpulse(v); break;
    // The masked v is 0 on frozen axes, so those keep the velocity they have.
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + v); break;
  }
  b->activate(true);
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  btRigidBody* b = bullet();
  if (!b || isKinematic) return;
  btVector3 v = toBt(t) * angularFactor(constraints());
  switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    case ForceMode::Acceleration: {
      const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
      // Inverting the inverse inertia gives the inertia itself, and inertia times v is the torque
      // that yields the angular acceleration v. A determinant near zero means the matrix cannot be
      // inverted, as for a body with infinite inertia, and no torque is applied.
      if (std::fabs(inv.determinant()) > 1e-30f) b->applyTorque(inv.inverse() * v);
      break;
    }
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + v); break;
  }
  b->activate(true);
}

void Rigidbody::sleep() {
  btRigidBody* b = bullet();
  if (!b || isKinematic) return;
  // A body moved by code and put to sleep in the same frame sleeps where it
  // was put: the move is taken over now, so that the next step does not see
  // it as a move that wakes the body.
  if (physics_detail::Record* r = record_) {
    const Vec3 p = r->owner->position();
    const Quat q = r->owner->rotation();
    // Only a pose that differs from the recorded one is pushed to Bullet; an unmoved body keeps
    // its simulated transform.
    if (p != r->lastPos || q != r->lastRot) {
      const btTransform t(physics_detail::toBt(q), physics_detail::toBt(p));
      b->setWorldTransform(t);
      // Bullet derives the pose it hands to the motion state from the interpolation transform, so
      // that must match the world transform or the old place could come back.
      b->setInterpolationWorldTransform(t);
      if (r->motion) r->motion->setWorldTransform(t);
      r->lastPos = p;
      r->lastRot = q;
    }
  }
  // The velocities are cleared so that the body does not resume its old motion when it wakes.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  if (btRigidBody* b = bullet()) b->activate(true);
}

// Only ISLAND_SLEEPING counts: a body that merely wants to deactivate is still awake, and a
// missing body is reported as not sleeping.
bool Rigidbody::isSleeping() const {
  btRigidBody* b = bullet();
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

std::vector<Joint*> Rigidbody::joints() const { return object().getComponents<Joint>(); }

}  // namespace engine

ENGINE_COMPONENT_NAMED(engine::Rigidbody, engine::Component, "Rigidbody") {
  t.setting("mass", &engine::Rigidbody::mass);
  t.setting("drag", &engine::Rigidbody::drag);
  t.setting("angularDrag", &engine::Rigidbody::angularDrag);
  t.setting("useGravity", &engine::Rigidbody::useGravity);
  t.setting("isKinematic", &engine::Rigidbody::isKinematic);
  t.setting("freezePositionX", &engine::Rigidbody::freezePositionX);
  t.setting("freezePositionY", &engine::Rigidbody::freezePositionY);
  t.setting("freezePositionZ", &engine::Rigidbody::freezePositionZ);
  t.setting("freezeRotationX", &engine::Rigidbody::freezeRotationX);
  t.setting("freezeRotationY", &engine::Rigidbody::freezeRotationY);
  t.setting("freezeRotationZ", &engine::Rigidbody::freezeRotationZ);
  t.setting("sleepThreshold", &engine::Rigidbody::sleepThreshold);
  t.setting("continuousCollision", &engine::Rigidbody::continuousCollision);
  t.call("Sleep", &engine::Rigidbody::Sleep);
  t.call("WakeUp", &engine::Rigidbody::WakeUp);
}
