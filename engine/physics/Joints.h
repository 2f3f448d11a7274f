#pragma once
// Joints between a Rigidbody on this object and another body (or the world when
// no body is connected). The bodies' placement when the joint is made is its
// rest pose. Joints are components: list them with Rigidbody::joints(), remove
// them with removeComponent; their settings go into scene files and clones.
#include <limits>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct JointState;
}

class Joint : public Component {
 public:
  Handle<Rigidbody> connectedBody;  // none: held in place in the world
  Vec3 anchor;                      // in this object's local space
  bool enableCollision = false;     // whether the two joined bodies still collide

  Rigidbody* body() const;
  void OnEnabled() override;
  void OnDisabled() override;
  // The parameters that define the joint; a change remakes it.
  virtual void jointKey(std::vector<float>& out) const;

 private:
  friend class PhysicsWorld;
  physics_detail::JointState* state_ = nullptr;
  bool registered_ = false;
};

// Keeps the two bodies at their relative placement.
class FixedJoint : public Joint {};

// Lets the body turn only about `axis` (this object's local space) through the anchor.
class HingeJoint : public Joint {
 public:
  Vec3 axis{0, 0, 1};
  void jointKey(std::vector<float>& out) const override;
};

// Pulls the anchor back toward its rest place relative to the other body.
class SpringJoint : public Joint {
 public:
  float spring = 10;    // stiffness, force per unit of stretch
  float damper = 0.2f;  // damping ratio
  void jointKey(std::vector<float>& out) const override;
};

}  // namespace engine
