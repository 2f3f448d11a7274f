// Joints: hinge, fixed and spring; listed, saved with the object and removed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "tests/engine/physics/ContactLog.h"
#include "tests/support/TestWorld.h"

using engine::Vec3;
using namespace phystest;
using testing_support::TestWorld;

namespace {

// With no connectedBody set, the hinge pins the bob to the world. The anchor is in the bob's own
// space: 100 + (-100) puts it at the origin.
TEST(Joints, HingeToTheWorldSwingsAboutItsAxisAtAFixedDistance) {
  TestWorld t;
  auto* bob = crate(t.world(), "bob", {100, 0, 0}, {20, 20, 20});
  auto* hinge = bob->addComponent<engine::HingeJoint>();
  hinge->anchor = {-100, 0, 0};  // the world origin
  hinge->axis = {0, 0, 1};
  float lowest = 0;
  // Checking after every single step catches a joint that stretches for a moment and recovers
  // before the end.
  for (int i = 0; i < 60; ++i) {
    t.step(1, kStep);
    Vec3 p = bob->position();
    ASSERT_NEAR(p.length(), 100, 3) << "step " << i;
    ASSERT_NEAR(p.z, 0, 0.1);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_LT(lowest, -95) << "it swung down";
}

TEST(Joints, FixedJointCarriesTheConnectedBody) {
  TestWorld t;
  auto* a = crate(t.world(), "a", {0, 0, 0}, {20, 20, 20});
  auto* b = crate(t.world(), "b", {40, 0, 0}, {20, 20, 20});
  auto* j = a->addComponent<engine::FixedJoint>();
  j->connectedBody = b->getComponent<engine::Rigidbody>();
  // Only a is pushed, and away from the pair's common centre, so the two spin as well as move.
  // That is why b is compared in a's local frame and not in world space.
  a->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 200});
  t.step(30, kStep);
  // b keeps its place in a's frame while the pair turns and falls.
  Vec3 d = a->inverseTransformPoint(b->position());
  EXPECT_NEAR(d.x, 40, 1.5);
  EXPECT_NEAR(d.y, 0, 1.5);
  EXPECT_NEAR(d.z, 0, 1.5);
  EXPECT_GT(b->position().z, 20) << "the push reached b through the joint";
  EXPECT_LT(b->position().y, -100);
}

TEST(Joints, SpringPullsBackAndJointsAreListedSavedAndRemoved) {
  TestWorld t;
  t->service<engine::PhysicsWorld>().setGravity({0, 0, 0});
  auto* o = crate(t.world(), "weight", {0, 0, 0}, {20, 20, 20});
  auto* spring = o->addComponent<engine::SpringJoint>();
  spring->spring = 200;
  spring->damper = 0.5f;
  auto* rb = o->getComponent<engine::Rigidbody>();
  // One step passes before the push, so the simulation has run with the spring in place while the
  // weight is still at rest at the origin.
  t.step(1, kStep);
  rb->setVelocity({300, 0, 0});
  // The farthest point proves that the weight really left the origin; without it, a weight that
  // never moved would pass the final check too.
  float farthest = 0;
  for (int i = 0; i < 150; ++i) {
    t.step(1, kStep);
    farthest = std::max(farthest, o->position().x);
  }
  EXPECT_GT(farthest, 5);
  EXPECT_LT(farthest, 60) << "the spring held it";
  EXPECT_NEAR(o->position().x, 0, 5) << "and pulled it back";

  ASSERT_EQ(rb->joints().size(), 1u);
  EXPECT_EQ(rb->joints()[0], spring);
  auto saved = t->serialize(o);
  bool found = false;
  // The component is looked up by type because the saved list also holds the collider and the
  // body.
  for (const auto& c : saved["object"]["components"])
    if (c["type"] == "SpringJoint") {
      found = true;
      EXPECT_FLOAT_EQ(c["spring"].get<float>(), 200);
    }
  EXPECT_TRUE(found) << saved.dump();

  // Removal must clear both the body's list and the world's, and the free flight afterwards shows
  // that the constraint itself is gone.
  o->removeComponent(spring);
  EXPECT_TRUE(rb->joints().empty());
  EXPECT_TRUE(t->service<engine::PhysicsWorld>().joints().empty());
  // At 300 a second, 50 steps of 0.02 s cover about 300, far past the 60 the spring allowed.
  rb->setVelocity({300, 0, 0});
  t.step(50, kStep);
  EXPECT_GT(o->position().x, 250) << "free once the joint is gone";
}

TEST(Joints, JointFromASceneFileConnectsToANamedBody) {
  TestWorld t;
  t.load(R"({"objects": [
    {"name": "settings", "components": [{"type": "PhysicsSettings", "gravity": [0, 0, 0]}]},
    {"name": "base", "position": [0, 0, 0], "components": [
      {"type": "BoxCollider", "size": [20, 20, 20]}, {"type": "Rigidbody", "isKinematic": true}]},
    {"name": "door", "position": [30, 0, 0], "components": [
      {"type": "BoxCollider", "size": [20, 20, 20]}, {"type": "Rigidbody"},
      {"type": "HingeJoint", "connectedBody": "base", "anchor": [-30, 0, 0], "axis": [0, 1, 0]}]}
  ]})");
  // A clean log is checked first, so a scene that failed to load shows up here and not as odd
  // motion later.
  EXPECT_EQ(t.logs().count(engine::log::Level::Error), 0) << t.logs().all();
  auto* door = t.find("door");
  // The hinge allows only turning about y, so it must cancel the upward part of this velocity and
  // turn the z part into a swing.
  door->getComponent<engine::Rigidbody>()->setVelocity({0, 100, 100});
  t.step(30, kStep);
  // Turning about y through the base: stays at distance 30 in the x-z plane.
  Vec3 p = door->position();
  EXPECT_NEAR(p.y, 0, 0.5);
  EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 30, 0.5);
  EXPECT_GT(std::fabs(p.z), 5);
}

}  // namespace
