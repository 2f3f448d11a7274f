/*
 * Builds the small scenes of the physics tests. Each builder creates a named object, places it and
 * adds a collider; ball and crate also add a Rigidbody, without which a box stays where it is put.
 * Material, gravity and drag keep their defaults, so tests change them on the returned object
 * before stepping.
 */
#include "tests/engine/physics/ContactLog.h"

#include "engine/core/TypeRegistry.h"

namespace phystest {

engine::Object* box(engine::World& w, const std::string& name, engine::Vec3 pos, engine::Vec3 size, bool trigger) {
  auto* o = w.createObject(name);
  o->setPosition(pos);
  auto* c = o->addComponent<engine::BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

engine::Object* ball(engine::World& w, const std::string& name, engine::Vec3 pos, float radius, float mass) {
  auto* o = w.createObject(name);
  o->setPosition(pos);
  o->addComponent<engine::SphereCollider>()->radius = radius;
  o->addComponent<engine::Rigidbody>()->mass = mass;
  return o;
}

engine::Object* crate(engine::World& w, const std::string& name, engine::Vec3 pos, engine::Vec3 size, float mass) {
  auto* o = w.createObject(name);
  o->setPosition(pos);
  o->addComponent<engine::BoxCollider>()->size = size;
  o->addComponent<engine::Rigidbody>()->mass = mass;
  return o;
}

}  // namespace phystest

ENGINE_COMPONENT_NAMED(phystest::ContactLog, engine::Component, "ContactLog") {}
