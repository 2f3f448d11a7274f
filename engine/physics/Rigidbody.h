#pragma once
// A rigid body: the physics world moves its object. Velocities are in world
// units per second, angular velocities in radians per second, world axes.
#include <vector>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class Joint;
class PhysicsWorld;
namespace physics_detail {
struct Record;
}

enum class ForceMode {
  Force,          // mass x acceleration, over the next fixed step
  Acceleration,   // ignores the mass, over the next fixed step
  Impulse,        // an instant change of momentum
  VelocityChange  // an instant change of velocity, ignoring the mass
};

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;            // slows the velocity by about this fraction per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved by its object's transform (code, animations), never by forces
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  // Speed (units per second) below which a resting body may fall asleep.
  float sleepThreshold = 5;
  // Continuous collision for fast bodies (balls, pucks, sledges): a body that
  // moves more than a quarter of its thickness in a step is swept along its
  // path by a sphere as thick as its colliders' thinnest side, so it stops at a thin wall
  // or floor instead of passing through. Off, a fast body may tunnel. Only
  // dynamic bodies are swept.
  bool continuousCollision = false;

  // The six freeze flags as one value, to save and restore.
  struct Constraints {
    bool positionX = false, positionY = false, positionZ = false;
    bool rotationX = false, rotationY = false, rotationZ = false;
    bool operator==(const Constraints&) const = default;
    bool any() const { return positionX || positionY || positionZ || rotationX || rotationY || rotationZ; }
  };
  Constraints constraints() const;
  void setConstraints(const Constraints& c);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);

  void sleep();
  void wakeUp();
  bool isSleeping() const;
  void Sleep() { sleep(); }
  void WakeUp() { wakeUp(); }

  // The joints on this body's object.
  std::vector<Joint*> joints() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::Record;
  // The Bullet body once it is in the dynamics world, else nullptr.
  btRigidBody* bullet() const;
  physics_detail::Record* record_ = nullptr;
  bool registered_ = false;
};

}  // namespace engine
