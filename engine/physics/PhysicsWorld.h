#pragma once
// The physics of one World: a Bullet dynamics world stepped at a fixed rate in
// the Physics phase, casts, and the contact and zone callbacks.
//
//   auto& physics = world.service<engine::PhysicsWorld>();
//   physics.setGravity({0, -981, 0});
//   engine::RaycastHit hit;
//   if (physics.raycast(ray, hit)) hit.object->...
//
// After each fixed step, every active component of both touching objects hears
// OnContactBegin (first step of a touch), OnContactStay (each later step) and
// OnContactEnd (first step without it); for a trigger, OnZoneEnter and
// OnZoneExit. A trigger reports only objects with a Rigidbody, or any collider
// when it moves with a Rigidbody itself. The reported objects are the
// colliders' own objects. In a Contact, normals point from the other object
// toward this one and relativeVelocity is this body's velocity minus the
// other's at the start of the step; an end carries no points. Callbacks may
// delete objects: nothing more is said about a deleted object.
//
// Objects moved by their transform (code, a clip, a value animation) — a
// kinematic Rigidbody, or colliders without a Rigidbody — wake the dynamic
// bodies they reach and report contacts with them and with zones (plain
// colliders only with zones that move with a body). A kinematic body pushes
// with its speed; plain colliders have none and only shove bodies out of their
// way, so a paddle that should hit things wants a kinematic Rigidbody. They
// report nothing with static colliders or with each other: a clip-moved paddle
// passes through a wall or another moved object without a word.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;
namespace physics_detail {
struct Record;
struct JointState;
}  // namespace physics_detail

struct RaycastHit {
  Object* object = nullptr;  // the object of the collider hit
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

enum class TriggerHits { Include, Ignore };
constexpr int kAllLayers = -1;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

class PhysicsWorld : public Service {
 public:
  static constexpr double kDefaultFixedStep = 0.02;
  static constexpr Vec3 kDefaultGravity{0, -981, 0};

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  double fixedStep() const { return fixedStep_; }
  // Steps must be above zero; another value is logged and ignored.
  void setFixedStep(double seconds);

  // Runs as many fixed steps as `dt` more seconds of game time ask for (the
  // Physics phase calls it with the frame's level time: none while the level
  // is held, so held bodies keep their places, velocities and contacts).
  void advance(double dt);
  // One fixed step at once, with its callbacks.
  void simulateStep();
  uint64_t stepCount() const { return steps_; }

  // Nearest hit along the ray within maxDistance.
  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kUnlimited, int layerMask = kAllLayers,
               TriggerHits triggers = TriggerHits::Include);
  // Every collider the ray crosses within maxDistance, nearest first, one hit each.
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kUnlimited, int layerMask = kAllLayers,
                                     TriggerHits triggers = TriggerHits::Include);
  // Every collider crossed by the segment from a to b, nearest to a first.
  std::vector<RaycastHit> linecastAll(Vec3 a, Vec3 b, int layerMask = kAllLayers,
                                      TriggerHits triggers = TriggerHits::Include);
  // Nearest hit of a sphere of `radius` swept along the ray.
  bool sphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kUnlimited,
                  int layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Include);
  // The touch cast through a camera's ray: a ray, or with radius above 0 a sphere
  // of that radius swept along it; unlimited, every layer, triggers included.
  bool pointerCast(const Ray& cameraRay, float radius, RaycastHit& hit);

  // Brings the Bullet world up to date with the scene (colliders, bodies,
  // joints and moved objects). Steps and casts do it themselves.
  void sync();

  // Registration, called by the components.
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addBody(Rigidbody* b);
  void removeBody(Rigidbody* b);
  void addJoint(Joint* j);
  void removeJoint(Joint* j);
  // The joints in the world, in the order they were enabled.
  std::vector<Joint*> joints() const;

  struct Impl;
  Impl& impl() { return *impl_; }
  // Internal.
  static physics_detail::JointState* jointStateOf(Joint* j);
  static bool bodyRegistered(const Rigidbody* b);

 private:
  void rebuild(physics_detail::Record& r);
  void applyBodySettings(physics_detail::Record& r);
  void syncJoints();
  void dispatchContacts();
  float castLength(const Ray& ray, float maxDistance);
  World& world_;
  Vec3 gravity_ = kDefaultGravity;
  double fixedStep_ = kDefaultFixedStep;
  double accumulator_ = 0;
  uint64_t steps_ = 0;
  bool stepping_ = false;
  World::HookId hook_ = 0;
  std::unique_ptr<Impl> impl_;
};

// World settings from a scene file:
//   {"type": "PhysicsSettings", "gravity": [0, -981, 0], "fixedStep": 0.02}
// Applied when the component is enabled, and again by its call "Apply".
class PhysicsSettings : public Component {
 public:
  Vec3 gravity = PhysicsWorld::kDefaultGravity;
  double fixedStep = PhysicsWorld::kDefaultFixedStep;
  void Apply();
  void OnEnabled() override { Apply(); }
};

}  // namespace engine
