// Ray, segment and sphere casts: nearest hit, every hit, layers, triggers,
// disabled colliders, and colliders sized and changed at run time.
#include <gtest/gtest.h>

#include "tests/engine/physics/ContactLog.h"
#include "tests/support/TestWorld.h"

using engine::RaycastHit;
using engine::TriggerHits;
using engine::Vec3;
using namespace phystest;
using testing_support::TestWorld;

namespace {

// A stand-in for a sprite renderer: reports its picture's box.
class FakeSprite : public engine::Component {
 public:
  // The box sits off the origin and has no depth, so a collider fitted to it must take over the
  // centre as well as the size, and a ray must still hit it at zero thickness.
  Vec3 c{0, 5, 0}, s{60, 30, 0};
  bool localBounds(Vec3& center, Vec3& size) const override {
    center = c;
    size = s;
    return true;
  }
};

// A camera looking along +z from z = -1000, like the game's orthographic one.
engine::Ray cameraRay(float x, float y) { return {{x, y, -1000}, {0, 0, 1}}; }

// Both boxes cover x from 60 to 140 and y from 30 to 70, so a ray at (100, 50) crosses both and
// only depth picks the winner. The front one is then taken away, then the back one.
TEST(Casts, CameraRayThroughAButtonHitsItsColliderNotADisabledOne) {
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  auto* front = box(t.world(), "front", {100, 50, -10}, {80, 40, 10});
  auto* back = box(t.world(), "back", {100, 50, 10}, {80, 40, 10});
  RaycastHit hit;
  // The second argument is the sweep radius; zero makes this a plain ray.
  ASSERT_TRUE(physics.pointerCast(cameraRay(100, 50), 0, hit));
  EXPECT_EQ(hit.object, front);
  EXPECT_EQ(hit.collider, front->getComponent<engine::BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The front box is 10 deep around z = -10, so its near face is at -15, which is 985 from the
  // ray's start at -1000.
  EXPECT_NEAR(hit.point.z, -15, 0.1);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  EXPECT_NEAR(hit.distance, 985, 0.1);

  // Only the collider is switched off here, while the back box below is deactivated as a whole
  // object. Both must drop out of the very next cast, without a step.
  front->getComponent<engine::BoxCollider>()->setEnabled(false);
  ASSERT_TRUE(physics.pointerCast(cameraRay(100, 50), 0, hit));
  EXPECT_EQ(hit.object, back);
  back->setActive(false);
  EXPECT_FALSE(physics.pointerCast(cameraRay(100, 50), 0, hit));
  // Just outside the button's edge.
  front->getComponent<engine::BoxCollider>()->setEnabled(true);
  // The front box ends at x = 100 + 40 = 140, and the back one is still inactive, so nothing is
  // left at 141.
  EXPECT_FALSE(physics.pointerCast(cameraRay(141, 50), 0, hit));
  // A sphere swept along the ray catches what the ray misses.
  ASSERT_TRUE(physics.pointerCast(cameraRay(150, 50), 15, hit));
  // The sphere's centre passes 10 beyond the edge at 140, but its radius of 15 reaches back to
  // 135.
  EXPECT_EQ(hit.object, front);
}

TEST(Casts, MovedObjectsAreCastAtTheirNewPlace) {
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  auto* button = box(t.world(), "button", {0, 0, 0}, {20, 20, 20});
  RaycastHit hit;
  EXPECT_TRUE(physics.raycast(cameraRay(0, 0), hit));
  // The box now spans x from 290 to 310. The casts have to pick up the new transform themselves,
  // since only a step would otherwise bring it into the physics world.
  button->setPosition({300, 0, 0});  // no step between
  EXPECT_FALSE(physics.raycast(cameraRay(0, 0), hit));
  EXPECT_TRUE(physics.raycast(cameraRay(300, 0), hit));
}

// The boxes are created as a, b, zone but lie along z as a, zone, b, so the expected names show
// sorting by distance and not by creation.
TEST(Casts, AllHitsAlongASegmentNearestFirstWithLayersAndTriggers) {
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  box(t.world(), "a", {0, 0, 0}, {10, 10, 10});
  auto* b = box(t.world(), "b", {0, 0, 100}, {10, 10, 10});
  b->setLayer(5);
  box(t.world(), "zone", {0, 0, 50}, {10, 10, 10}, true);
  box(t.world(), "beyond", {0, 0, 500}, {10, 10, 10});
  auto names = [](const std::vector<RaycastHit>& hits) {
    std::string s;
    for (const auto& h : hits) s += h.object->name() + " ";
    return s;
  };
  Vec3 from{0, 0, -100}, to{0, 0, 200};
  // The segment ends at z = 200, short of "beyond", whose near face is at 495. The unlimited
  // raycastAll further down does reach it.
  EXPECT_EQ(names(physics.linecastAll(from, to)), "a zone b ");
  EXPECT_EQ(names(physics.linecastAll(from, to, engine::kAllLayers, TriggerHits::Ignore)), "a b ");
  // Layer masks hold one bit per layer, so 1 << 5 accepts b alone and its complement accepts
  // everything but b.
  EXPECT_EQ(names(physics.linecastAll(from, to, 1 << 5)), "b ");
  EXPECT_EQ(names(physics.linecastAll(from, to, ~(1 << 5))), "a zone ");
  EXPECT_EQ(names(physics.raycastAll({from, {0, 0, 1}})), "a zone b beyond ");
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({from, {0, 0, 1}}, hit, engine::kUnlimited, 1 << 5));
  EXPECT_EQ(hit.object, b);
  // The first face is a's at z = -5, which is 95 from the start, so a limit of 90 stops just
  // short.
  EXPECT_FALSE(physics.raycast({from, {0, 0, 1}}, hit, 90));
  // Starting at z = 40, the trigger's face at 45 comes first. Ignoring triggers lets the ray go on
  // to b's face at 95, 55 away and within the limit of 100.
  ASSERT_TRUE(physics.raycast({{0, 0, 40}, {0, 0, 1}}, hit, 100, engine::kAllLayers, TriggerHits::Ignore));
  EXPECT_EQ(hit.object, b);
  // The sphere travels at y = 30 and reaches down to 30 - 26 = 4, just below the top of the boxes
  // at y = 5. It could touch all of them, so a must win as the nearest.
  ASSERT_TRUE(physics.sphereCast({{0, 30, -100}, {0, 0, 1}}, 26, hit));
  EXPECT_EQ(hit.object->name(), "a");
}

TEST(Casts, CollidersAddedSizedFromARendererChangedAndRemovedAtRunTime) {
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  auto* o = t->createObject("sprite");
  o->setPosition({200, 0, 0});
  o->setLocalScale({2, 2, 1});
  o->addComponent<FakeSprite>();
  auto* c = o->addComponent<engine::BoxCollider>();
  ASSERT_TRUE(c->fitToBounds());
  EXPECT_EQ(c->size, Vec3(60, 30, 0));
  RaycastHit hit;
  // Local box 60 x 30 around (0, 5), scaled by two: x from 140 to 260, y from -20 to 40.
  EXPECT_TRUE(physics.raycast(cameraRay(255, 35), hit));
  EXPECT_FALSE(physics.raycast(cameraRay(265, 0), hit));
  EXPECT_FALSE(physics.raycast(cameraRay(200, -25), hit));
  // The field is written directly, with no call to announce it, and the next cast must use it.
  // Scaled by two the width is 200, so x runs from 100 to 300 and 290 is now inside.
  c->size = {100, 30, 0};
  EXPECT_TRUE(physics.raycast(cameraRay(290, 0), hit));
  auto* second = o->addComponent<engine::SphereCollider>();
  second->center = {-100, 0, 0};
  second->radius = 10;  // world centre x = 0, radius 20
  ASSERT_TRUE(physics.raycast(cameraRay(15, 0), hit));
  EXPECT_EQ(hit.collider, second);
  // Only the box goes: x = 200 is empty afterwards, while the sphere on the same object still
  // answers at x = 0.
  o->removeComponent(c);
  EXPECT_FALSE(physics.raycast(cameraRay(200, 0), hit));
  EXPECT_TRUE(physics.raycast(cameraRay(0, 0), hit));
}

TEST(Casts, ColliderBelowABodyMovesWithItAndReportsItsOwnObject) {
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  auto* body = ball(t.world(), "body", {0, 0, 0}, 10);
  auto* arm = t->createObject("arm", body);
  arm->setLocalPosition({100, 0, 0});
  // The arm gets no Rigidbody of its own, so its collider belongs to the body of its parent.
  arm->addComponent<engine::BoxCollider>()->size = {20, 20, 20};
  body->getComponent<engine::Rigidbody>()->useGravity = false;
  body->getComponent<engine::Rigidbody>()->setVelocity({0, 100, 0});
  t.step(10, kStep);  // up by 20
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(cameraRay(100, 20), hit));
  // The hit names the object that holds the collider, but the rigidbody is the one found above it.
  EXPECT_EQ(hit.object, arm);
  EXPECT_EQ(hit.rigidbody, body->getComponent<engine::Rigidbody>());
  ASSERT_TRUE(physics.raycast(cameraRay(0, 20), hit));
  EXPECT_EQ(hit.object, body);
  EXPECT_NEAR(arm->position().y, 20, 1e-3);
}

TEST(Casts, CapsuleLiesAlongItsDirection) {
  using D = engine::CapsuleDirection;
  struct Case {
    D dir;
    Vec3 along;  // unit axis of the capsule
  } cases[] = {{D::X, {1, 0, 0}}, {D::Y, {0, 1, 0}}, {D::Z, {0, 0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.dir));
    // Each direction gets its own world, so a capsule from an earlier case can't be hit.
    TestWorld t;
    auto* o = t->createObject("capsule");
    o->setLocalScale({2, 2, 2});
    auto* cap = o->addComponent<engine::CapsuleCollider>();
    cap->radius = 5;
    cap->height = 30;  // world: radius 10, end to end 60
    cap->direction = c.dir;
    auto& physics = t->service<engine::PhysicsWorld>();
    // Cast across the axis: through the straight part, through a cap, beyond the end.
    Vec3 across = c.dir == D::Z ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    RaycastHit hit;
    // With half the length at 30 and a radius of 10, the straight part reaches 20 either side of
    // the centre. At 15 the surface is 10 from the axis, so the ray travels 100 - 10 = 90.
    ASSERT_TRUE(physics.raycast({c.along * 15 - across * 100, across}, hit));
    EXPECT_NEAR(hit.distance, 90, 0.1);
    // This is 5 past the cap's centre at 20, where the rounded end is sqrt(10 * 10 - 5 * 5) =
    // sqrt(75), about 8.66, from the axis.
    ASSERT_TRUE(physics.raycast({c.along * 25 - across * 100, across}, hit));
    EXPECT_NEAR(hit.distance, 100 - std::sqrt(75.0f), 0.1);
    EXPECT_FALSE(physics.raycast({c.along * 31 - across * 100, across}, hit));
  }
}

TEST(Casts, MeshColliderFromItsOwnListsOrAProvider) {
  // Acts as a component that supplies collision geometry: a 20 x 20 square made of two triangles
  // sharing the diagonal from corner 0 to corner 2.
  struct Quad : engine::Component, engine::MeshProvider {
    bool collisionMesh(std::vector<Vec3>& v, std::vector<int>& t) const override {
      v = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
      t = {0, 1, 2, 0, 2, 3};
      return true;
    }
  };
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  auto* a = t->createObject("own");
  auto* mc = a->addComponent<engine::MeshCollider>();
  mc->setMesh({{0, 0, 0}, {50, 0, 0}, {0, 50, 0}}, {0, 1, 2});
  auto* b = t->createObject("provided");
  b->setPosition({200, 0, 0});
  b->addComponent<Quad>();
  // No mesh is set on this collider, so its shape has to come from the Quad on the same object.
  b->addComponent<engine::MeshCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast(cameraRay(10, 10), hit));
  EXPECT_EQ(hit.object, a);
  // The long edge runs along x + y = 50. The point (40, 40) is within the triangle's bounding box
  // but past that edge, so a box test alone would wrongly hit.
  EXPECT_FALSE(physics.raycast(cameraRay(40, 40), hit)) << "outside the triangle";
  ASSERT_TRUE(physics.raycast(cameraRay(209, -9), hit));
  EXPECT_EQ(hit.object, b);
  // Bad indices are dropped with a warning, not read.
  mc->triangles = {0, 1, 7};
  // With three vertices the valid indices are 0 to 2, so 7 drops the only triangle and the ray
  // that hit before finds nothing.
  EXPECT_FALSE(physics.raycast(cameraRay(10, 10), hit));
  EXPECT_TRUE(t.logs().contains("do not fit"));
}

}  // namespace
