// Contact and zone callbacks: begin, stay and end once per step, on every
// component of both objects, and safe deletion from inside a callback.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "tests/engine/physics/ContactLog.h"
#include "tests/support/TestWorld.h"

using engine::Vec3;
using namespace phystest;
using testing_support::TestWorld;

namespace {

struct FloorAndCrate {
  TestWorld t;
  engine::Object* floor;
  engine::Object* crate;
  ContactLog* crateLog;
  ContactLog* floorLog;
  FloorAndCrate() {
    floor = box(t.world(), "floor", {0, -10, 0}, {1000, 20, 100});
    floor->setTag("Ground");
    crate = phystest::crate(t.world(), "crate", {0, 100, 0}, {40, 40, 40});
    crateLog = crate->addComponent<ContactLog>();
    floorLog = floor->addComponent<ContactLog>();
  }
};

TEST(Contacts, FallingBoxBeginsOnceStaysThenEndsWhenLifted) {
  FloorAndCrate s;
  s.t.step(100, kStep);  // falls about 80 units, lands and settles
  ASSERT_EQ(s.crateLog->count("begin"), 1);
  EXPECT_EQ(s.floorLog->count("begin"), 1);
  EXPECT_GT(s.crateLog->count("stay"), 20);
  EXPECT_EQ(s.crateLog->count("stay"), s.floorLog->count("stay"));
  EXPECT_EQ(s.crateLog->count("end"), 0);
  EXPECT_NEAR(s.crate->position().y, 20, 1.0);

  const auto* begin = s.crateLog->first("begin");
  EXPECT_EQ(begin->other, "floor");
  EXPECT_EQ(begin->contact.otherTag, "Ground");
  ASSERT_FALSE(begin->contact.points.empty());
  for (const auto& p : begin->contact.points) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3) << "normals point from the other object toward this one";
    EXPECT_NEAR(p.point.y, 0, 5.0);  // it may sink in a little on impact
  }
  // The crate came down onto a resting floor.
  EXPECT_LT(begin->contact.relativeVelocity.y, -100);
  const auto* floorBegin = s.floorLog->first("begin");
  EXPECT_EQ(floorBegin->other, "crate");
  EXPECT_NEAR(floorBegin->contact.points.at(0).normal.y, -1, 1e-3);
  EXPECT_GT(floorBegin->contact.relativeVelocity.y, 100);

  // Lifting the crate by writing its transform ends the contact once.
  s.crate->setPosition({0, 300, 0});
  s.t.step(3, kStep);
  EXPECT_EQ(s.crateLog->count("end"), 1);
  EXPECT_EQ(s.floorLog->count("end"), 1);
  EXPECT_EQ(s.crateLog->count("begin"), 1);
  int stays = s.crateLog->count("stay");
  s.t.step(5, kStep);
  EXPECT_EQ(s.crateLog->count("stay"), stays);
}

TEST(Contacts, EveryComponentOfBothObjectsHearsEachStepOnce) {
  FloorAndCrate s;
  auto* second = s.crate->addComponent<ContactLog>();
  s.t.step(100, kStep);
  EXPECT_EQ(second->count("begin"), 1);
  EXPECT_EQ(second->count("stay"), s.crateLog->count("stay"));
  // One stay per step after the begin step, however many contact points.
  auto& physics = s.t->service<engine::PhysicsWorld>();
  EXPECT_EQ(physics.stepCount(), 100u);
  EXPECT_LE(s.crateLog->count("stay"), 99);
  // A disabled component hears nothing.
  second->setEnabled(false);
  int stays = second->count("stay");
  s.t.step(2, kStep);
  EXPECT_EQ(second->count("stay"), stays);
}

TEST(Contacts, TriggerZoneRaisesEnterOnceAndDoesNotPush) {
  TestWorld t;
  auto* zone = box(t.world(), "zone", {0, 0, 0}, {200, 40, 200}, true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  auto* b = ball(t.world(), "ball", {0, 100, 0}, 10);
  auto* ballLog = b->addComponent<ContactLog>();
  t.step(60, kStep);  // falls through the zone and far below it
  EXPECT_EQ(zoneLog->count("enter", "ball"), 1);
  EXPECT_EQ(ballLog->count("enter", "zone"), 1);
  EXPECT_EQ(zoneLog->count("exit", "ball"), 1);
  EXPECT_EQ(ballLog->count("exit", "zone"), 1);
  EXPECT_EQ(ballLog->count("begin") + ballLog->count("stay"), 0);
  EXPECT_LT(b->position().y, -300) << "a trigger does not stop what passes through";
}

TEST(Contacts, TriggerNeedsABodyOnOneSide) {
  TestWorld t;
  auto* zone = box(t.world(), "zone", {0, 0, 0}, {200, 40, 200}, true);
  auto* zoneLog = zone->addComponent<ContactLog>();
  box(t.world(), "wall", {0, 0, 0}, {10, 10, 10});  // static, inside the zone
  t.step(5, kStep);
  EXPECT_EQ(zoneLog->entries.size(), 0u);
}

TEST(Contacts, KinematicBodyMovedByCodeRaisesContacts) {
  TestWorld t;
  t->service<engine::PhysicsWorld>().setGravity({0, 0, 0});
  auto* paddle = crate(t.world(), "paddle", {-100, 0, 0}, {20, 100, 20});
  paddle->getComponent<engine::Rigidbody>()->isKinematic = true;
  auto* paddleLog = paddle->addComponent<ContactLog>();
  auto* target = crate(t.world(), "target", {0, 0, 0}, {20, 20, 20});
  auto* targetLog = target->addComponent<ContactLog>();
  // Moved like a value animation: a little each frame, by its transform.
  for (int i = 0; i < 40; ++i) {
    paddle->setPosition(paddle->position() + Vec3{5, 0, 0});
    t.step(1, kStep);
  }
  EXPECT_EQ(paddleLog->count("begin", "target"), 1);
  EXPECT_EQ(targetLog->count("begin", "paddle"), 1);
  EXPECT_GT(target->getComponent<engine::Rigidbody>()->velocity().x, 100) << "the paddle pushed it";
  EXPECT_GT(target->position().x, 50);
}

// What a contact callback does to the world.
struct DeleteCase {
  const char* name;
  bool self;
  bool other;
};

TEST(Contacts, DeletingObjectsInsideContactCallbacksIsSafe) {
  const DeleteCase cases[] = {{"own object", true, false}, {"other object", false, true}, {"both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    auto* floor = box(t.world(), "floor", {0, -10, 0}, {1000, 20, 100});
    auto* floorLog = floor->addComponent<ContactLog>();
    auto* doomed = crate(t.world(), "doomed", {0, 50, 0}, {20, 20, 20});
    auto* log = doomed->addComponent<ContactLog>();
    log->onEvent = [&](ContactLog& self, const std::string& what, engine::Object& other) {
      if (what != "begin") return;
      if (c.other) self.world().destroy(&other);
      if (c.self) self.world().destroy(&self.object());
    };
    auto* later = doomed->addComponent<ContactLog>();  // after the deleting one on the same object
    // A bystander keeps falling onto the floor, if the floor survives.
    auto* bystander = crate(t.world(), "bystander", {200, 150, 0}, {20, 20, 20});
    auto* bystanderLog = bystander->addComponent<ContactLog>();
    engine::Handle<engine::Object> floorH(floor), doomedH(doomed);
    t.step(80, kStep);
    EXPECT_EQ(floorH.gone(), c.other);
    EXPECT_EQ(doomedH.gone(), c.self);
    if (!c.self) {
      EXPECT_EQ(log->count("begin"), 1);
      EXPECT_EQ(later->count("begin"), 0) << "the other object was deleted before its turn";
    }
    if (!c.other) {
      EXPECT_EQ(floorLog->count("begin", "bystander"), 1);
      EXPECT_NEAR(bystander->position().y, 10, 1.0);
      if (c.self) {
        EXPECT_EQ(floorLog->count("end", "doomed"), 0) << "no callbacks about a deleted object";
      }
    } else {
      EXPECT_LT(bystander->position().y, -100) << "the floor is gone from the physics world too";
      EXPECT_EQ(bystanderLog->count("begin"), 0);
    }
    engine::RaycastHit hit;
    EXPECT_EQ(t->service<engine::PhysicsWorld>().raycast({{0, 500, 0}, {0, -1, 0}}, hit), !(c.self && c.other));
  }
}

TEST(Contacts, RemovingAColliderEndsItsContact) {
  FloorAndCrate s;
  s.t.step(100, kStep);
  ASSERT_EQ(s.crateLog->count("begin"), 1);
  s.floor->removeComponent(s.floor->getComponent<engine::BoxCollider>());
  s.t.step(2, kStep);
  EXPECT_EQ(s.crateLog->count("end"), 1);
  s.t.step(20, kStep);
  EXPECT_LT(s.crate->position().y, 0) << "nothing holds the crate any more";
}

}  // namespace

namespace {

// A paddle moved by a clip sweeps through a resting (asleep) crate and a static
// post: a kinematic body and plain colliders alike wake the crate, move it and
// report it, and neither reports the post. Only the kinematic body pushes it
// along with its own speed.
struct ClipMovedCase {
  const char* name;
  bool kinematicBody;  // else colliders without a Rigidbody
  float pushedBeyond;
};

TEST(Contacts, ABodyMovedByAClipTouchesDynamicBodiesButNotStaticColliders) {
  const ClipMovedCase cases[] = {{"kinematic body", true, 50}, {"plain colliders", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    dir.write("clips/sweep.json", R"({"length": 1, "curves": [{"path": "", "property": "position",
        "keys": [{"time": 0, "value": [-100, 0, 0]}, {"time": 1, "value": [200, 0, 0]}]}]})");
    TestWorld t({dir.path()});
    t->service<engine::PhysicsWorld>().setGravity({0, 0, 0});
    engine::Object* paddle = c.kinematicBody ? crate(t.world(), "paddle", {-100, 0, 0}, {20, 100, 20})
                                             : box(t.world(), "paddle", {-100, 0, 0}, {20, 100, 20});
    if (c.kinematicBody) paddle->getComponent<engine::Rigidbody>()->isKinematic = true;
    auto* paddleLog = paddle->addComponent<ContactLog>();
    auto* target = crate(t.world(), "target", {0, 20, 0}, {20, 20, 20});
    auto* targetLog = target->addComponent<ContactLog>();
    box(t.world(), "post", {100, -30, 0}, {20, 20, 20});
    t.run(3, kStep);
    ASSERT_TRUE(target->getComponent<engine::Rigidbody>()->isSleeping());
    ASSERT_TRUE(paddle->addComponent<engine::ClipAnimation>()->play("sweep"));
    t.run(1, kStep);
    EXPECT_EQ(paddleLog->count("begin", "target"), 1);
    EXPECT_EQ(targetLog->count("begin", "paddle"), 1);
    EXPECT_GT(std::fabs(target->position().x), c.pushedBeyond) << "the paddle moved it";
    EXPECT_EQ(paddleLog->count("begin", "post"), 0);
  }
}

}  // namespace
