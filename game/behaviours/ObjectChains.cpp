/*
 * Builds the chain from top to bottom in one pass when the object is created. Each link is
 * instantiated under the one before it, set below it and given a hinge and a body. A hinge sits on
 * the upper object of a pair and is filled in when the lower one exists, so each pass completes
 * the hinge of the previous link. The core is placed and joined last, to the hinge of the lowest
 * link.
 */
#include "game/behaviours/ObjectChains.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/sprites/Sprite2D.h"

namespace game {

namespace {
template <class T>
T* ensure(engine::Object* o) {
  T* c = o->getComponent<T>();
  return c ? c : o->addComponent<T>();
}

// Moves and turns in the screen plane only.
void planar(engine::Rigidbody* rb, bool fixedPosition) {
  engine::Rigidbody::Constraints c;
  c.positionZ = true;
  c.rotationX = c.rotationY = true;
  if (fixedPosition) c.positionX = c.positionY = true;
  rb->setConstraints(c);
}

void join(engine::HingeJoint* joint, engine::Object* to, engine::Rigidbody* body) {
  joint->connectedBody = body;
  joint->anchor = to->localPosition();
  joint->axis = {0, 0, 1};
}
}  // namespace

void ObjectChains::OnCreated() {
  const auto& kids = object().children();
  if (kids.empty()) {
    engine::log::warning("ObjectChains: " + object().name() + " has no child to hang");
    return;
  }
  // Picked before the loop, because the first link is instantiated under this object and could
  // then be its last child.
  coreObject = kids.back();
  engine::log::info("ObjectChains: hanging " + coreObject->name());
  if (chainsNumber < 1) {
    engine::log::warning("ObjectChains: " + object().name() + " needs at least one link");
    return;
  }
  engine::Object* prev = &object();
  for (int i = 0; i < chainsNumber; ++i) {
    // Templates alternate: three links use chainName1, chainName2, chainName1.
    const std::string& name = i % 2 == 0 ? chainName1 : chainName2;
    engine::Object* link = world().instantiate(name, prev);
    if (!link) {
      engine::log::warning("ObjectChains: no link template \"" + name + "\"");
      break;
    }
    // With a distance of 10 and the object at y = 0, the links sit at -10, -20 and -30.
    link->setPosition(prev->position() - engine::Vec3{0, chainDistance, 0});
    link->setRotation(prev->rotation());
    ensure<engine::HingeJoint>(link);
    auto* rb = ensure<engine::Rigidbody>(link);
    // The first link cannot move, only turn, so it carries the whole chain.
    planar(rb, i == 0);
    rb->mass = chainMass;
    rb->useGravity = true;
    if (auto* j = prev->getComponent<engine::HingeJoint>()) join(j, link, rb);
    chains.emplace_back(link);
    chainLast = link;
    prev = link;
  }
  // Null only when the first template failed; a later failure just gives a shorter chain.
  if (!chainLast) return;
  engine::Object* last = chainLast.get();
  float height = last->localScale().y;
  if (auto* quad = last->getComponent<Sprite2D>()) height = quad->getSize().y;
  engine::Object* core = coreObject.get();
  core->setPosition(last->position() - engine::Vec3{0, height, 0});
  // A core that brings its own body keeps its mass and constraints.
  auto* rb = core->getComponent<engine::Rigidbody>();
  if (!rb) {
    rb = core->addComponent<engine::Rigidbody>();
    planar(rb, false);
    rb->mass = chainMass;
    rb->useGravity = true;
  }
  if (auto* j = last->getComponent<engine::HingeJoint>()) join(j, core, rb);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectChains, game::ObjBase, "ObjectChains") {
  t.count("chainsNumber", &game::ObjectChains::chainsNumber, engine::kMostCopies);
  t.setting("chainMass", &game::ObjectChains::chainMass);
  t.setting("chainDistance", &game::ObjectChains::chainDistance);
  t.setting("chainName1", &game::ObjectChains::chainName1);
  t.setting("chainName2", &game::ObjectChains::chainName2);
}
