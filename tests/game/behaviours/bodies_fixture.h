#pragma once
// Physics scenes for the body and trigger behaviours: the motion fixture's
// camera and stage (one world unit a screen pixel) plus static boxes and
// dynamic balls, and contacts built by hand for exact cases.
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace bodies_test {

class BodiesFixture : public motion_test::MotionFixture {
 protected:
  engine::Object* wall(const std::string& name, engine::Vec3 p, engine::Vec3 size) {
    engine::Object* o = place(name, p);
    o->addComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  engine::Object* ball(const std::string& name, engine::Vec3 p, float radius = 10) {
    engine::Object* o = place(name, p);
    o->addComponent<engine::SphereCollider>()->radius = radius;
    o->addComponent<engine::Rigidbody>();
    return o;
  }
  static engine::Contact contactWith(engine::Object* other) {
    engine::Contact c;
    c.other = other;
    return c;
  }
};

}  // namespace bodies_test
