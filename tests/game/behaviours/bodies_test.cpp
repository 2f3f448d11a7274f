// The ball's bounce keeper, the touched spinner and the tilt-driven body.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "game/behaviours/CollisionTriggers.h"
#include "game/behaviours/ObjectRigidBody.h"
#include "tests/game/behaviours/bodies_fixture.h"

namespace bodies_test {
namespace {

using engine::Vec3;
using game::ObjectAccelerated;
using game::ObjectRigidBody;
using motion_test::near3;

// The steer rule in every quadrant. The angle comes from the sizes of the
// speeds: leftward shallow bounces stay as they are, and steep ones keep both
// signs (a steep downward bounce is not flipped to the other side).
TEST(BodiesSteer, LaysSteepBouncesDownToTheLimitKeepingBothSigns) {
  struct Case {
    Vec3 v;
    Vec3 want;
  };
  const std::vector<Case> cases = {
      {{0, 10, 0}, {10, 10, 0}},      // straight up: to the right
      {{0, -10, 0}, {10, -10, 0}},    // straight down: to the right
      {{2, 10, 0}, {10, 10, 0}},      // steep up-right
      {{-2, 10, 0}, {-10, 10, 0}},    // steep up-left keeps going left
      {{1, -10, 0}, {10, -10, 0}},    // steep down-right is not flipped left
      {{-1, -10, 0}, {-10, -10, 0}},  // steep down-left stays left
      {{-10, 1, 0}, {-10, 1, 0}},     // shallow leftward: untouched
      {{-10, -1, 0}, {-10, -1, 0}},
      {{10, 1, 0}, {10, 1, 0}},
      {{10, 10, 0}, {10, 10, 0}},     // exactly at the limit: untouched
  };
  for (const Case& c : cases)
    EXPECT_TRUE(near3(ObjectRigidBody::steer(c.v, 45), c.want)) << c.v.x << ", " << c.v.y;
  EXPECT_TRUE(near3(ObjectRigidBody::steer({0, 10, 0}, 30), {10 * std::tan(30 * 3.14159265f / 180), 10, 0}));
}

class RigidBodyTest : public BodiesFixture {
 protected:
  ObjectRigidBody* keeper(engine::Object* o) {
    auto* k = o->addComponent<ObjectRigidBody>();
    k->onCollide = [this](int64_t id) { collides.push_back(id); };
    k->onOutScreen = [this](int64_t id) { outs.push_back(id); };
    return k;
  }
  std::vector<int64_t> collides, outs;
};

TEST_F(RigidBodyTest, InjectedBounceLeavesAlongTheSteeredDirectionWithTheRecordedSpeed) {
  engine::Object* o = ball("ball", {});
  o->getComponent<engine::Rigidbody>()->useGravity = false;
  ObjectRigidBody* k = keeper(o);
  frames(1);
  engine::Rigidbody* rb = k->getRigidBody();
  ASSERT_NE(rb, nullptr);
  engine::Object* floor = wall("floor", {0, -300, 0}, {1000, 10, 10});

  rb->setVelocity({3, -4, 0});  // speed 5 coming in
  k->OnContactBegin(contactWith(floor));
  rb->setVelocity({0, 2, 0});   // left the floor straight up
  k->OnContactEnd(contactWith(floor));
  const float h = 5 / std::sqrt(2.0f);
  EXPECT_TRUE(near3(rb->velocity(), {h, h, 0})) << "the recorded speed, not the rebound plus it";
  ASSERT_EQ(collides.size(), 1u);
  EXPECT_EQ(collides[0], static_cast<int64_t>(o->id()));

  // Coming to rest in the contact: no direction, no push, nothing undefined.
  rb->setVelocity({0, 0, 0});
  k->OnContactEnd(contactWith(floor));
  EXPECT_TRUE(near3(rb->velocity(), {0, 0, 0}));
  EXPECT_EQ(collides.size(), 2u);
}

TEST_F(RigidBodyTest, SteppedBounceOnTheFloorCallsBackOncePerContact) {
  engine::Object* floor = wall("floor", {0, -200, 0}, {1000, 20, 100});
  floor->getComponent<engine::BoxCollider>()->material.bounciness = 1;
  engine::Object* o = ball("ball", {0, 0, 0});
  o->getComponent<engine::SphereCollider>()->material.bounciness = 1;
  keeper(o);
  // Physics runs at its own fixed step inside the frames; a few real bounces.
  int ends = 0;
  for (int i = 0; i < 32 && ends == 0; ++i) {
    frames(1);
    ends = static_cast<int>(collides.size());
  }
  ASSERT_EQ(ends, 1) << "the ball left the floor once";
  EXPECT_GT(o->getComponent<engine::Rigidbody>()->velocity().y, 0) << "pushed back up";
}

TEST_F(RigidBodyTest, SteppedBouncesKeepTheBallLivelyWithoutGainingHeight) {
  engine::Object* floor = wall("floor", {0, -200, 0}, {8000, 20, 100});
  floor->getComponent<engine::BoxCollider>()->material.bounciness = 1;
  engine::Object* o = ball("ball", {0, 0, 0});
  o->getComponent<engine::SphereCollider>()->material.bounciness = 1;
  keeper(o);
  float highest = -1e9f;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    if (!collides.empty()) highest = std::max(highest, o->position().y);
  }
  EXPECT_GE(collides.size(), 2u) << "bounced more than once";
  EXPECT_GT(highest, -100.0f) << "still bouncing well above the floor";
  EXPECT_LT(highest, 20.0f) << "never higher than it was dropped from";
}

TEST_F(RigidBodyTest, OutOfScreenIsReportedEveryFrameOutsideOnlyStrictly) {
  struct Case {
    Vec3 p;
    bool out;
  };
  const std::vector<Case> cases = {{{0, 0, 0}, false}, {{512, 384, 0}, false}, {{513, 0, 0}, true},
                                   {{0, -385, 0}, true}, {{-600, 0, 0}, true}};
  for (const Case& c : cases) {
    outs.clear();
    engine::Object* o = place("ball", c.p);
    keeper(o);  // no rigid body: only its position matters here
    frames(3);
    EXPECT_EQ(outs.size(), c.out ? 3u : 0u) << c.p.x << ", " << c.p.y;
    tw->destroy(o);
  }
}

class AcceleratedTest : public BodiesFixture {
 protected:
  engine::Input& input() { return tw->service<engine::Input>(); }
  ObjectAccelerated* body(Vec3 rest, engine::Vec2 maxV, Vec3 p = {}) {
    input().setTilt(rest);
    engine::Object* o = place("body", p);
    o->addComponent<engine::Rigidbody>();
    auto* a = o->addComponent<ObjectAccelerated>();
    a->maxVelocity = maxV;
    a->yFrom = a->yTo = 0;  // no height scaling unless a test asks for it
    return a;
  }
  Vec3 velocityAt(ObjectAccelerated* a, Vec3 tilt) {
    input().setTilt(tilt);
    frames(1);
    return a->object().getComponent<engine::Rigidbody>()->velocity();
  }
};

TEST_F(AcceleratedTest, TiltIsMeasuredFromTheRestingTiltAndClampedVertically) {
  struct Case {
    float rest, tiltX, tiltY;
    Vec3 want;
  };
  const std::vector<Case> cases = {
      {0.2f, 0, 1.0f, {0, 100, 0}},     // normaliser 0.8
      {0.2f, 0, -0.6f, {0, -100, 0}},
      {0.2f, 0, -1.0f, {0, -100, 0}},   // clamped
      {0.2f, 0, 0.6f, {0, 50, 0}},
      {0.2f, 1.5f, 0.2f, {15, 0, 0}},   // horizontal is not clamped
      // Resting at exactly +1 or -1: measured against the other side's room.
      {1.0f, 0, -1.0f, {0, -100, 0}},
      {1.0f, 0, 0.0f, {0, -50, 0}},
      {1.0f, 0, 1.0f, {0, 0, 0}},
      {-1.0f, 0, 1.0f, {0, 100, 0}},
      {-1.0f, 0, -1.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    ObjectAccelerated* a = body({0, c.rest, 0}, {10, 100});
    frames(1);
    EXPECT_TRUE(near3(velocityAt(a, {c.tiltX, c.tiltY, 0.5f}), c.want)) << c.rest << " " << c.tiltX << " " << c.tiltY;
    tw->destroy(&a->object());
  }
}

TEST_F(AcceleratedTest, FacesItsLastDirectionScalesByHeightAndReportsLeavingOnce) {
  ObjectAccelerated* a = body({0, 0, 0.5f}, {100, 100}, {0, 0, 0});
  a->flipToDirection = true;
  a->yFrom = -384;
  a->yTo = 384;
  a->onOutOfScreenMessage = "gone";
  frames(1);
  EXPECT_TRUE(near3(a->object().localScale(), {0.75f, 0.75f, 0.75f}));
  velocityAt(a, {-0.5f, 0, 0.5f});
  EXPECT_LT(a->object().localScale().x, 0);
  velocityAt(a, {0, 0, 0.5f});  // standing still: still facing left
  EXPECT_LT(a->object().localScale().x, 0);
  EXPECT_EQ(a->direction(), -1);

  engine::Object& o = a->object();
  for (float x : {600.0f, 0.0f, -600.0f}) {
    o.setLocalPosition({x, 0, 0});
    velocityAt(a, {0, 0, 0.5f});
  }
  EXPECT_EQ(motion_test::countOf(events, "gone"), 1);
}

TEST_F(AcceleratedTest, WaitsForItsStartMessage) {
  ObjectAccelerated* a = body({0, 0, 0.5f}, {100, 0});
  a->startOnAwake = false;
  a->messageToStart = "go";
  frames(1);
  EXPECT_TRUE(near3(velocityAt(a, {1, 0, 0.5f}), {0, 0, 0}));
  a->CatchMessage("other");
  EXPECT_FALSE(a->isStarted());
  a->CatchMessage("go");
  EXPECT_TRUE(near3(velocityAt(a, {1, 0, 0.5f}), {100, 0, 0}));
}

}  // namespace
}  // namespace bodies_test

namespace bodies_test {
namespace {

// Scene files name every body and trigger component with its settings.
TEST_F(BodiesFixture, ComponentsLoadFromSceneFilesWithTheirSettings) {
  engine::Object* o = tw->instantiateFromString(R"({"object": {"name": "all", "components": [
      {"type": "Rigidbody"},
      {"type": "ObjectRigidBody", "angleMax": 30},
      {"type": "ObjectRigid", "delayAnimation": 0.5},
      {"type": "ObjectAccelerated", "maxVelocity": [3, 4], "precision": [0.1, 0.2], "flipToDirection": true},
      {"type": "ObjectCollider"},
      {"type": "ObjectColliderRadius", "radius": 42, "targetName": "catcher", "is2D": false},
      {"type": "ObjectOnCollideMessage", "onCollisionMessage": "hit", "ignoredNames": ["wall"]},
      {"type": "ObjectTarget", "enlargeScale": 2}]}})");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->getComponent<game::ObjectRigidBody>()->angleMax, 30);
  EXPECT_EQ(o->getComponent<game::ObjectRigid>()->delayAnimation, 0.5f);
  auto* acc = o->getComponent<game::ObjectAccelerated>();
  EXPECT_EQ(acc->maxVelocity, (engine::Vec2{3, 4}));
  EXPECT_EQ(acc->precision, (engine::Vec2{0.1f, 0.2f}));
  EXPECT_TRUE(acc->flipToDirection);
  EXPECT_NE(o->getComponent<game::ObjectCollider>(), nullptr);
  auto* r = o->getComponent<game::ObjectColliderRadius>();
  EXPECT_EQ(r->radius, 42);
  EXPECT_EQ(r->targetName, "catcher");
  EXPECT_FALSE(r->is2D);
  auto* m = o->getComponent<game::ObjectOnCollideMessage>();
  EXPECT_EQ(m->onCollisionMessage, "hit");
  EXPECT_EQ(m->ignoredNames, std::vector<std::string>{"wall"});
  EXPECT_EQ(o->getComponent<game::ObjectTarget>()->enlargeScale, 2);
}

}  // namespace
}  // namespace bodies_test
