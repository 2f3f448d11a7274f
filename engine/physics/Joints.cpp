/*
 * Signs joints on and off with the world's PhysicsWorld as they are enabled and disabled, and
 * flattens their settings into a list of floats that can be compared to notice a change. Hinge and
 * spring joints append their own values after the base ones.
 */
#include "engine/physics/Joints.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* Joint::body() const { return object().getComponent<Rigidbody>(); }

void Joint::OnEnabled() { world().service<PhysicsWorld>().addJoint(this); }

void Joint::OnDisabled() {
  // The lookup can come back empty, and then there is no registration left to undo.
  if (auto* p = world().findService<PhysicsWorld>()) p->removeJoint(this);
}

void Joint::jointKey(std::vector<float>& out) const {
  // connectedBody is not among these values, so equal keys do not prove that the joint still links
  // the same bodies.
  out.insert(out.end(), {anchor.x, anchor.y, anchor.z, enableCollision ? 1.0f : 0.0f});
}

void HingeJoint::jointKey(std::vector<float>& out) const {
  Joint::jointKey(out);
  out.insert(out.end(), {axis.x, axis.y, axis.z});
}

void SpringJoint::jointKey(std::vector<float>& out) const {
  Joint::jointKey(out);
  out.insert(out.end(), {spring, damper});
}

}  // namespace engine

ENGINE_COMPONENT_NAMED(engine::Joint, engine::Component, "Joint") {
  t.setting("connectedBody", &engine::Joint::connectedBody);
  t.setting("anchor", &engine::Joint::anchor);
  t.setting("enableCollision", &engine::Joint::enableCollision);
}

ENGINE_COMPONENT_NAMED(engine::FixedJoint, engine::Joint, "FixedJoint") {}

ENGINE_COMPONENT_NAMED(engine::HingeJoint, engine::Joint, "HingeJoint") {
  t.setting("axis", &engine::HingeJoint::axis);
}

ENGINE_COMPONENT_NAMED(engine::SpringJoint, engine::Joint, "SpringJoint") {
  t.setting("spring", &engine::SpringJoint::spring);
  t.setting("damper", &engine::SpringJoint::damper);
}
