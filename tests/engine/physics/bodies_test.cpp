// Rigid bodies: forces, freezing, bounciness and friction, sleep, teleports,
// world settings, the fixed step and repeatable runs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/physics/ContactLog.h"
#include "tests/support/TestWorld.h"

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vec3;
using namespace phystest;
using testing_support::TestWorld;

namespace {

// The callers use the result without a null check, so the object must carry a Rigidbody; one built
// by box() does not.
Rigidbody* rb(engine::Object* o) { return o->getComponent<Rigidbody>(); }

TEST(Bodies, ForceAndTorqueModes) {
  // 100 along x (force) and about z (torque) on a ball of mass 2 and radius 10
  // (moment of inertia 0.4 m r² = 80), one step of 0.02 s.
  struct Case {
    ForceMode mode;
    // Force: 100 / 2 · 0.02 = 1 and 100 / 80 · 0.02 = 0.025. Acceleration leaves out mass and
    // inertia: 100 · 0.02 = 2. Impulse leaves out the time: 100 / 2 = 50 and 100 / 80 = 1.25.
    // VelocityChange leaves out both.
    float vx, wz;
  } cases[] = {{ForceMode::Force, 1, 0.025f},
               {ForceMode::Acceleration, 2, 2},
               {ForceMode::Impulse, 50, 1.25f},
               {ForceMode::VelocityChange, 100, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TestWorld t;
    auto* o = ball(t.world(), "b", {0, 0, 0}, 10, 2);
    rb(o)->useGravity = false;
    // Angular drag would slow the spin during the second step, which has to show an unchanged
    // velocity.
    rb(o)->angularDrag = 0;
    rb(o)->addForce({100, 0, 0}, c.mode);
    rb(o)->addTorque({0, 0, 100}, c.mode);
    t.step(1, kStep);
    // The tolerance is a thousandth of the expected value, since the values range from 0.025 to
    // 100.
    EXPECT_NEAR(rb(o)->velocity().x, c.vx, c.vx * 1e-3);
    EXPECT_NEAR(rb(o)->angularVelocity().z, c.wz, c.wz * 1e-3);
    // A force lasts one step only; the velocity stays.
    t.step(1, kStep);
    EXPECT_NEAR(rb(o)->velocity().x, c.vx, c.vx * 1e-3);
    EXPECT_NEAR(rb(o)->angularVelocity().z, c.wz, c.wz * 1e-3);
  }
}

TEST(Bodies, DragSlowsByItsRatePerSecond) {
  TestWorld t;
  auto* o = ball(t.world(), "b", {0, 0, 0}, 5);
  rb(o)->useGravity = false;
  rb(o)->drag = 1;
  rb(o)->setVelocity({100, 0, 0});
  rb(o)->setAngularVelocity({0, 0, 3});
  // A velocity that was set can be read back before any step has run.
  EXPECT_EQ(rb(o)->angularVelocity(), Vec3(0, 0, 3));
  t.step(50, kStep);
  // After 50 steps, or one second, a drag of 1 leaves 100 / e, about 36.8. The tolerance of 0.5
  // covers the difference between slowing step by step and the exact exponential.
  EXPECT_NEAR(rb(o)->velocity().x, 100 * std::exp(-1.0f), 0.5);
}

TEST(Bodies, FrozenZPositionNeverLeavesItsPlane) {
  TestWorld t;
  // A floor tilted about x, so that landing would push the body along z.
  auto* floor = box(t.world(), "slope", {0, -50, 0}, {400, 20, 400});
  floor->setLocalEulerAngles({30, 0, 0});
  auto* o = crate(t.world(), "piece", {0, 100, 7.5f}, {20, 20, 20});
  Rigidbody* body = rb(o);
  body->freezePositionZ = true;
  body->freezeRotationX = body->freezeRotationY = true;
  // Both the velocity and the impulse push along the frozen axis and must have no effect there,
  // while the 50 along x is allowed.
  body->setVelocity({50, 0, 300});
  body->addForce({0, 0, 5000}, ForceMode::Impulse);
  for (int i = 0; i < 150; ++i) {
    // Added again before every step, because a torque lasts for one step only. It acts about the
    // two frozen axes.
    body->addTorque({1e6f, 1e6f, 0});
    t.step(1, kStep);
    // Compared exactly: z must not drift even by a rounding error, as small errors would add up
    // over many steps.
    ASSERT_EQ(o->position().z, 7.5f) << "step " << i;
  }
  EXPECT_EQ(body->velocity().z, 0);
  Vec3 e = o->eulerAngles();
  EXPECT_NEAR(std::fmod(e.x + 360, 360), 0, 1e-2);
  EXPECT_NEAR(std::fmod(e.y + 360, 360), 0, 1e-2);
  // Shows that freezing z did not hold the whole body in place, which would satisfy the checks
  // above.
  EXPECT_LT(o->position().y, 50) << "it still fell";
}

// Highest point after the first bounce of a ball dropped from 300 units above the floor.
float bounceHeight(float ballBounce, engine::PhysicCombine ballRule, float floorBounce, engine::PhysicCombine floorRule) {
  TestWorld t;
  auto* floor = box(t.world(), "floor", {0, -10, 0}, {1000, 20, 100});
  auto* fc = floor->getComponent<engine::BoxCollider>();
  fc->material.bounciness = floorBounce;
  fc->material.bounceCombine = floorRule;
  auto* b = ball(t.world(), "ball", {0, 320, 0}, 20);
  auto* bc = b->getComponent<engine::SphereCollider>();
  bc->material.bounciness = ballBounce;
  bc->material.bounceCombine = ballRule;
  auto* log = b->addComponent<ContactLog>();
  // If the ball never touches the floor, this value is returned and fails every minimum height.
  float peak = -1e9f;
  for (int i = 0; i < 150; ++i) {
    t.step(1, kStep);
    // Heights count only from the first contact, or the drop itself would be the peak. Subtracting
    // the radius of 20 gives the bottom of the ball, which starts at 300 above the floor top at y
    // = 0.
    if (log->count("begin") > 0) peak = std::max(peak, b->position().y - 20);
  }
  return peak;
}

TEST(Bodies, BouncinessAndItsCombineRules) {
  using C = engine::PhysicCombine;
  struct Case {
    const char* name;
    float ball;
    C ballRule;
    float floor;
    C floorRule;
    // A bounciness of e returns the ball to about e² · 300: 300 for 1, and 75 for 0.5. The
    // multiply case gives 1 · 0.5 = 0.5, while averaging would give 0.75 and about 169, outside
    // its range. The -1 leaves room for a slight overlap with the floor.
    float minHeight, maxHeight;
  } cases[] = {
      {"bouncy on bouncy", 1, C::Average, 1, C::Average, 200, 340},
      {"dead on dead", 0, C::Average, 0, C::Average, -1, 3},
      {"average of 1 and 0", 1, C::Average, 0, C::Average, 40, 110},
      {"minimum wins over average", 1, C::Minimum, 0, C::Average, -1, 3},
      {"maximum wins over minimum", 0, C::Minimum, 1, C::Maximum, 200, 340},
      {"multiply", 1, C::Multiply, 0.5f, C::Average, 40, 110},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float h = bounceHeight(c.ball, c.ballRule, c.floor, c.floorRule);
    EXPECT_GE(h, c.minHeight);
    EXPECT_LE(h, c.maxHeight);
  }
}

TEST(Bodies, FrictionStopsASlidingBox) {
  auto slide = [](float friction) {
    TestWorld t;
    auto* floor = box(t.world(), "floor", {0, -10, 0}, {4000, 20, 100});
    floor->getComponent<engine::BoxCollider>()->material.friction = friction;
    auto* o = crate(t.world(), "crate", {0, 10, 0}, {20, 20, 20});
    o->getComponent<engine::BoxCollider>()->material.friction = friction;
    // Friction acts at the bottom of the crate and could tip it over; without rotation it can only
    // slide.
    rb(o)->freezeRotationZ = true;
    // A few steps let the crate settle on the floor before it is pushed.
    t.step(5, kStep);
    rb(o)->setVelocity({300, 0, 0});
    t.step(100, kStep);
    return o->position().x;
  };
  float slippery = slide(0), rough = slide(1);
  // Without friction the crate covers 300 · 2 = 600 units in 100 steps.
  EXPECT_GT(slippery, 550);
  // mu g = 981 units/s²: stops after about 300²/(2·981) = 46 units.
  EXPECT_NEAR(rough, 46, 12);
}

TEST(Bodies, WritingTheTransformTeleportsAndKeepsTheVelocity) {
  TestWorld t;
  t->service<engine::PhysicsWorld>().setGravity({0, 0, 0});
  auto* o = ball(t.world(), "b", {0, 0, 0}, 5);
  rb(o)->setVelocity({100, 0, 0});
  t.step(10, kStep);
  EXPECT_NEAR(o->position().x, 20, 1e-3);
  o->setPosition({500, 40, 0});
  t.step(10, kStep);
  // Ten steps at 100 units per second add 20 to the written 500, so the move neither stopped the
  // body nor was undone by the next step.
  EXPECT_NEAR(o->position().x, 520, 1e-3);
  EXPECT_NEAR(o->position().y, 40, 1e-4);
}

TEST(Bodies, SleepHoldsABodyUntilWoken) {
  TestWorld t;
  auto* o = ball(t.world(), "b", {0, 0, 0}, 5);
  rb(o)->sleep();
  EXPECT_TRUE(rb(o)->isSleeping());
  t.step(20, kStep);
  // Exactly 0, as gravity does not act on a sleeping body.
  EXPECT_EQ(o->position().y, 0);
  rb(o)->wakeUp();
  EXPECT_FALSE(rb(o)->isSleeping());
  t.step(20, kStep);
  // Awake, it falls for 0.4 s, about ½ · 981 · 0.4² = 78 units.
  EXPECT_LT(o->position().y, -50);
}

// A falling body put back by code and then to sleep in the same frame (a lost
// ball restarted) waits at its new place instead of being woken by the move.
TEST(Bodies, BodyMovedThenPutToSleepWaitsWhereItWasPut) {
  TestWorld t;
  auto* o = ball(t.world(), "b", {0, 0, 0}, 5);
  t.step(20, kStep);
  ASSERT_LT(o->position().y, -1);
  rb(o)->setVelocity({});
  o->setPosition({30, 100, 0});
  // Sleep comes after the move. The position written just before must still be taken over by the
  // physics, and doing so must not wake the body.
  rb(o)->sleep();
  t.step(20, kStep);
  EXPECT_TRUE(rb(o)->isSleeping());
  EXPECT_NEAR(o->position().x, 30, 1e-4);
  EXPECT_NEAR(o->position().y, 100, 1e-4);
  rb(o)->wakeUp();
  t.step(20, kStep);
  EXPECT_LT(o->position().y, 99);
}

TEST(Bodies, RestingBodyFallsAsleepBelowItsThreshold) {
  TestWorld t;
  box(t.world(), "floor", {0, -10, 0}, {1000, 20, 100});
  // The crate starts half a unit above the floor, so it has to land and come to rest before it can
  // fall asleep.
  auto* o = crate(t.world(), "crate", {0, 10.5f, 0}, {20, 20, 20});
  t.step(200, kStep);
  EXPECT_TRUE(rb(o)->isSleeping());
  // A body hit by another wakes up.
  crate(t.world(), "hammer", {0, 200, 0}, {20, 20, 20});
  // The hammer falls 170 units, from a bottom at 190 to the crate's top at 20, which takes about
  // 0.59 s. The 30 steps last 0.6 s, so the check comes right after the hit, before the crate
  // could settle again.
  t.step(30, kStep);
  EXPECT_FALSE(rb(o)->isSleeping());
}

TEST(Bodies, GravityIsAWorldSettingAndPerBodySwitch) {
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  EXPECT_EQ(physics.gravity(), Vec3(0, -981, 0));
  EXPECT_DOUBLE_EQ(physics.fixedStep(), 0.02);
  auto* falls = ball(t.world(), "falls", {0, 0, 0}, 5);
  auto* floats = ball(t.world(), "floats", {100, 0, 0}, 5);
  rb(floats)->useGravity = false;
  t.step(50, kStep);  // one second
  EXPECT_NEAR(rb(falls)->velocity().y, -981, 1);
  EXPECT_EQ(floats->position().y, 0);
  physics.setGravity({100, 0, 0});
  rb(floats)->useGravity = true;
  t.step(50, kStep);
  // This body had no velocity until now, so one second of the new sideways gravity gives it 100
  // along x.
  EXPECT_NEAR(rb(floats)->velocity().x, 100, 0.1);
}

TEST(Bodies, SceneFileCarriesWorldAndBodySettings) {
  TestWorld t;
  t.load(R"({"objects": [
    {"name": "settings", "components": [{"type": "PhysicsSettings", "gravity": [0, -100, 0], "fixedStep": 0.01}]},
    {"name": "b", "position": [0, 0, 0], "components": [
      {"type": "SphereCollider", "radius": 5, "material": {"bounciness": 0.5, "bounceCombine": "Maximum"}},
      {"type": "Rigidbody", "mass": 3, "drag": 0, "freezePositionX": true, "isKinematic": false}]}
  ]})");
  EXPECT_EQ(t.logs().count(engine::log::Level::Error), 0) << t.logs().all();
  auto& physics = t->service<engine::PhysicsWorld>();
  EXPECT_DOUBLE_EQ(physics.fixedStep(), 0.01);
  t.step(60, 1.0 / 60);  // one second of 60 frames: 100 steps of 0.01
  EXPECT_EQ(physics.stepCount(), 100u);
  auto* b = t.find("b");
  // One second under the scene's gravity of 100 gives this speed; the default would give 981.
  EXPECT_NEAR(rb(b)->velocity().y, -100, 0.1);
  EXPECT_FLOAT_EQ(rb(b)->mass, 3);
  EXPECT_TRUE(rb(b)->freezePositionX);
  EXPECT_EQ(b->getComponent<engine::SphereCollider>()->material.bounceCombine, engine::PhysicCombine::Maximum);

  t.load(R"({"objects": [{"name": "bad", "components": [
    {"type": "SphereCollider", "material": {"bounciness": "high"}},
    {"type": "PhysicsSettings", "fixedStep": 0}]}]})");
  EXPECT_TRUE(t.logs().contains("bounciness")) << t.logs().all();
  // The refused value leaves the step that the first scene had set.
  EXPECT_DOUBLE_EQ(physics.fixedStep(), 0.01) << "a step of 0 is refused";
}

TEST(Bodies, FixedStepRunsAsManyStepsAsTheGameTimeAsks) {
  struct Case {
    double frame;
    int frames;
    // The count is the total game time divided by 0.02. A frame of 0.05 s holds two and a half
    // steps, so the rest must carry over to the next frame to reach 25 in ten frames; at 0.005 s,
    // four frames make one step.
    uint64_t steps;
  } cases[] = {{1.0 / 60, 60, 50}, {0.05, 10, 25}, {0.005, 100, 25}, {0.02, 7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    TestWorld t;
    ball(t.world(), "b", {0, 0, 0}, 5);
    t.step(c.frames, c.frame);
    EXPECT_EQ(t->service<engine::PhysicsWorld>().stepCount(), c.steps);
  }
}

TEST(Bodies, WorldScaleApplies) {
  TestWorld t;
  auto* floor = box(t.world(), "floor", {0, -10, 0}, {100, 20, 100});
  floor->setLocalScale({10, 3, 1});  // 60 units thick: top at y = 20
  auto* parent = t->createObject("holder");
  parent->setLocalScale({2, 2, 2});
  auto* b = ball(t.world(), "ball", {0, 100, 0}, 10);
  // With false, the local position is kept and the parent's scale of 2 applies to it.
  b->setParent(parent, false);  // world radius 20, at y = 200
  t.step(100, kStep);
  // The ball rests with its centre one world radius above the floor top: 20 + 20 = 40.
  EXPECT_NEAR(b->position().y, 40, 1.5);
  EXPECT_NEAR(b->position().x, 0, 1e-3);
}

std::vector<Vec3> pileRun() {
  TestWorld t;
  box(t.world(), "floor", {0, -10, 0}, {600, 20, 200});
  std::vector<engine::Object*> bodies;
  for (int i = 0; i < 30; ++i) {
    // Six layers of five bodies, 22 apart and 25 high. Body 7, for example, is a crate at x = 0, y
    // = 55 and z = 1. The small shifts in x and z keep the pile from standing in straight columns.
    float x = static_cast<float>((i % 5) * 22 - 44), y = 30.0f + static_cast<float>(i / 5) * 25;
    bodies.push_back(i % 2 ? crate(t.world(), "c", {x, y, static_cast<float>(i % 3)}, {20, 20, 20})
                           : ball(t.world(), "b", {x + 3, y, 0}, 10));
  }
  t.step(150, kStep);
  std::vector<Vec3> out;
  // Positions are stored in the order of creation, so the same index means the same body in both
  // runs.
  for (auto* o : bodies) out.push_back(o->position());
  return out;
}

TEST(Bodies, TwoRunsGiveTheSamePositions) {
  auto a = pileRun();
  auto b = pileRun();
  ASSERT_EQ(a.size(), b.size());
  // Exact equality is meant: a tolerance would hide runs that drift apart slowly.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
  // And the pile did fall and spread.
  EXPECT_LT(a.back().y, 200);
}


// A fast ball shot at a wall thinner than itself, at 60 steps a second: with
// continuous collision it stops on the near side at any speed; without it the
// fast ones pass through between two steps.
struct TunnelCase {
  const char* name;
  float speed;  // units per second
  bool continuous;
  bool staysInside;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TunnelCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const TunnelCase& c, std::ostream* os) { *os << c.name; }

class ThinWall : public testing::TestWithParam<TunnelCase> {};

TEST_P(ThinWall, FastBallStaysOnItsSideOnlyWithContinuousCollision) {
  const TunnelCase& c = GetParam();
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  physics.setGravity({0, 0, 0});
  // The step matches the frame length below, so each frame runs one physics step.
  physics.setFixedStep(1.0 / 60);
  // The wall reaches from x = -1 to 1 and the ball has radius 5, so they touch while the centre is
  // within 6 of zero. At 300 units per second the ball moves 5 a step and cannot miss that range;
  // at 12000 it moves 200 and jumps from -100 to 100.
  box(t.world(), "wall", {0, 0, 0}, {2, 400, 400});
  auto* b = ball(t.world(), "ball", {-100, 0, 0}, 5);
  rb(b)->continuousCollision = c.continuous;
  rb(b)->setVelocity({c.speed, 0, 0});
  // In one second even the slowest ball could travel 300 units, well past the wall 100 away, so
  // staying inside means that it was stopped.
  t.step(60, 1.0 / 60);
  EXPECT_EQ(b->position().x < 0, c.staysInside) << "x=" << b->position().x;
}

const TunnelCase kTunnelCases[] = {
    {"slow_without", 300, false, true},      {"fast_without", 3000, false, false},
    {"faster_without", 12000, false, false}, {"slow_with", 300, true, true},
    {"fast_with", 3000, true, true},         {"faster_with", 12000, true, true},
    {"fastest_with", 60000, true, true},
};

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Bodies, ThinWall, testing::ValuesIn(kTunnelCases),
                         [](const testing::TestParamInfo<TunnelCase>& i) { return std::string(i.param.name); });

TEST(Bodies, ContinuousCollisionIsASceneSettingAndMayBeSwitchedOff) {
  TestWorld t;
  auto& physics = t->service<engine::PhysicsWorld>();
  physics.setGravity({0, 0, 0});
  physics.setFixedStep(1.0 / 60);
  t.load(R"({"objects": [
      {"name": "floor", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [400, 2, 400]}]},
      {"name": "puck", "position": [0, 100, 0], "components": [{"type": "SphereCollider", "radius": 4},
        {"type": "Rigidbody", "continuousCollision": true}]}]})");
  auto* puck = t.find("puck");
  ASSERT_TRUE(rb(puck)->continuousCollision);
  rb(puck)->setVelocity({0, -6000, 0});
  t.step(30, 1.0 / 60);
  EXPECT_GT(puck->position().y, 0) << "held by the floor";
  rb(puck)->continuousCollision = false;
  // From 150 at 100 units a step the puck goes to 50 and then to -50, clear of the floor both
  // times. It touches the floor only while its centre is within 5 of zero.
  puck->setPosition({0, 150, 0});
  // The first run ended against the floor, and moving the puck does not restore its speed, so the
  // velocity is set again.
  rb(puck)->setVelocity({0, -6000, 0});
  t.step(30, 1.0 / 60);
  EXPECT_LT(puck->position().y, 0) << "switched off, it falls through";
}

}  // namespace
