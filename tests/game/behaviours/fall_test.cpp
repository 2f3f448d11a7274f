// Falling objects: the simple faller's flight, steering and finger pull, its
// end; the physics faller's removal and collision memory; the depth faller's shrink.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/behaviours/FallingObjects.h"
#include "tests/game/behaviours/drag_fixture.h"

namespace {

using engine::Vec3;
using game::ObjectFallSimple;

bool near(Vec3 a, Vec3 b, float tol = 1e-3f) { return (a - b).length() <= tol; }

// Scene files reach every setting by name; a misspelt registration shows here.
TEST(FallScene, SceneFilesSetTheSettings) {
  testing_support::TestWorld tw;
  // Drops what the world logged while starting, so the warning count below belongs to this load
  // alone.
  tw.logs().clear();
  tw.load(R"({"objects": [
    {"name": "simple", "components": [{"type": "ObjectFallSimple", "sleepOnStart": true, "dragRate": 20,
      "accelerationRate": 100, "lifeTime": 3, "killOutside": true, "killOnFinish": false, "spin": "FOLLOW"}]},
    {"name": "body", "components": [{"type": "ObjectFall", "sleepOnStart": true, "accelerationRate": 50,
      "useAccelerometer": false, "lifeTime": 2, "killOutside": true}]},
    {"name": "deep", "components": [{"type": "ObjectFallZ", "scaleVsDeep": 2, "startSpeed": [0, 1, 5],
      "startRotationMin": -1, "startRotationMax": 1, "sleepOnStart": true, "lifeTime": 4}]}]})");
  EXPECT_EQ(tw.logs().count(engine::log::Level::Warning), 0) << tw.logs().all();
  auto* s = tw.find("simple")->getComponent<ObjectFallSimple>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->sleepOnStart && s->killOutside && !s->killOnFinish);
  // One sum checks three settings: 20 + 100 + 3. The sums further down work the same way, 50 + 2 =
  // 52 and 2 - 1 + 1 + 4 = 6.
  EXPECT_EQ(s->dragRate + s->accelerationRate + s->lifeTime, 123);
  EXPECT_EQ(s->spin, game::ObjectExplosion::SpinType::FOLLOW);
  auto* f = tw.find("body")->getComponent<game::ObjectFall>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->sleepOnStart && f->killOutside && !f->useAccelerometer);
  EXPECT_EQ(f->accelerationRate + f->lifeTime, 52);
  auto* z = tw.find("deep")->getComponent<game::ObjectFallZ>();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->startSpeed, Vec3(0, 1, 5));
  EXPECT_EQ(z->scaleVsDeep + z->startRotationMin + z->startRotationMax + z->lifeTime, 6);
}

class FallTest : public drag_test::DragFixture {};

TEST_F(FallTest, LaunchedPieceRisesThenFallsFasterAndFaster) {
  auto* f = make<ObjectFallSimple>("piece", 0, 0);
  // With steering at 0 the launch speed and the constant pull downwards are all that moves the
  // piece, so its height can be worked out by hand.
  f->accelerationRate = 0;  // no steering
  f->spin = game::ObjectExplosion::SpinType::NONE;
  f->addVelocity({0, 300, 0});
  frames();
  seconds(1);
  const float top = f->object().position().y;
  EXPECT_NEAR(top, 150, 5);  // 300 t - 150 t^2 at t = 1
  seconds(0.5);
  const float y1 = f->object().position().y;
  seconds(0.5);
  const float y2 = f->object().position().y;
  EXPECT_LT(y1, top);
  // By the same formula the height is 150 at 1 s, 112.5 at 1.5 s and 0 at 2 s: a drop of 37.5 and
  // then one of 112.5. Both differences are negative, so "less than" means the faster fall.
  EXPECT_LT(y2 - y1, y1 - top);  // faster in the second half second
  EXPECT_FLOAT_EQ(f->object().position().x, 0);
}

TEST_F(FallTest, TiltSteeringIsLimitedAndFollowsTheOrientation) {
  struct Case {
    Vec3 tilt;
    engine::Orientation orientation;
    Vec3 wantForce;
  };
  // The force is capped at a length of 50, which each row reaches. LandscapeLeft turns the tilt
  // axes by a quarter: the same tilt that pushes right in the second row pushes up in the third.
  const Case cases[] = {
      {{0, 0, 0}, engine::Orientation::Unknown, {0, -50, 0}},  // no tilt: straight down, limited to 50
      {{0.5f, 0, 0}, engine::Orientation::Unknown, {50, 0, 0}},
      {{0.5f, 0, 0}, engine::Orientation::LandscapeLeft, {0, 50, 0}},
  };
  for (const auto& c : cases) {
    // The first row stands for having no tilt reading, so the tilt is cleared and not set to
    // zeros.
    if (c.tilt.x == 0 && c.tilt.y == 0)
      input().clearTilt();
    else
      input().setTilt(c.tilt);
    input().setOrientation(c.orientation);
    auto* f = make<ObjectFallSimple>("piece", 0, 0);
    frames(2);
    EXPECT_TRUE(near(f->getForce(), c.wantForce)) << c.tilt.x << " " << int(c.orientation);
    tw->destroy(&f->object());
  }
}

// The end of the life time calls onKillAction once in both modes; killOnFinish decides just
// whether the object is deleted or put back.
TEST_F(FallTest, FinishReturnsToStartAndDeletesOnlyWithKillOnFinish) {
  for (bool kill : {true, false}) {
    auto* f = make<ObjectFallSimple>("piece", 30, 40);
    f->lifeTime = 0.5f;
    f->killOnFinish = kill;
    f->addVelocity({100, 0, 0});
    engine::Handle<engine::Object> obj = &f->object();
    std::vector<int64_t> killed;
    f->onKillAction = [&killed](int64_t id) { killed.push_back(id); };
    // The id is read now because f is gone by the time it is compared when kill is true.
    const int64_t id = f->instanceId();
    frames();
    seconds(1);
    EXPECT_EQ(killed, std::vector<int64_t>{id}) << kill;
    EXPECT_EQ(obj.gone(), kill);
    if (!kill) {
      // The launch speed had carried the piece along x, so being at (30, 40) again shows that it
      // was put back and is at rest.
      EXPECT_TRUE(near(obj->position(), {30, 40, 0}));
      EXPECT_FALSE(f->IsFalling());
      tw->destroy(obj.get());
    }
  }
}

TEST_F(FallTest, OutsideIsMeasuredThroughTheCamera) {
  // The camera looks at x = 2000: a piece there is on the screen.
  tw->find("camera")->setLocalPosition({2000, 0, -10});
  struct Case {
    float x;
    bool ends;
  };
  // Measured from the world origin, x = 2000 would be far off the screen and the first piece would
  // be removed. Measured from the camera it is in the middle, and 700 to either side is outside.
  const Case cases[] = {{2000, false}, {2000 + 700, true}, {2000 - 700, true}};
  for (const auto& c : cases) {
    auto* f = make<ObjectFallSimple>("piece", c.x, 0);
    f->accelerationRate = 0;
    f->killOutside = true;
    engine::Handle<engine::Object> obj = &f->object();
    frames(3);
    EXPECT_EQ(obj.gone(), c.ends) << c.x;
    if (obj) tw->destroy(obj.get());
  }
}

TEST_F(FallTest, LiftedFingerEndsThePullEvenNearTheLowerLeftCorner) {
  // Where the finger is lifted: the centre, and next to the lower-left corner
  // (where an unset touch point would lie).
  const engine::Vec2 lifts[] = {{0, 0}, {-505, -380}};
  for (const auto& lift : lifts) {
    auto* f = make<ObjectFallSimple>("piece", lift.x, lift.y);
    f->sleepOnStart = true;
    frames();
    EXPECT_TRUE(f->IsSleeping());
    // A press on a sleeping piece has to both wake it and begin the pull.
    press(lift.x, lift.y);
    EXPECT_TRUE(f->IsDrag());
    EXPECT_FALSE(f->IsSleeping());
    up();
    frames();
    EXPECT_FALSE(f->IsDrag()) << lift.x;
    tw->destroy(&f->object());
    frames();
  }
}

TEST_F(FallTest, PullDrawsThePieceTowardTheFinger) {
  auto* f = make<ObjectFallSimple>("piece", 0, 0);
  f->spin = game::ObjectExplosion::SpinType::NONE;
  frames();
  press(0, 0);
  drag(30, 0, 3);  // small steps: no jump
  EXPECT_TRUE(f->IsDrag());
  // The finger is at x = 30, to the right of where the piece started, so the pull must point to
  // the right.
  EXPECT_GT(f->getForce().x, 0);
  // The small margin allows for rounding when the force is cut down to the limit.
  EXPECT_LE(f->getForce().length(), ObjectFallSimple::kForceLimit + 1e-3f);
}

TEST_F(FallTest, PhysicsFallerLeavesOnlyOffScreenOnBothAxes) {
  struct Case {
    float x, y;
    bool removed;
  };
  // Being off the screen in x alone or in y alone isn't enough here, unlike the simple faller,
  // which is removed at y = 0 for its x alone.
  const Case cases[] = {{700, 0, false}, {0, 500, false}, {700, 500, true}, {0, 0, false}};
  for (const auto& c : cases) {
    engine::Object* o = tw->createObject("body", board);
    o->setLocalPosition({c.x, c.y, 0});
    auto* rb = o->addComponent<engine::Rigidbody>();
    // Kinematic, so that the test alone decides where the body is when the screen check runs.
    rb->isKinematic = true;
    auto* f = o->addComponent<game::ObjectFall>();
    f->killOutside = true;
    engine::Handle<engine::Object> obj = o;
    frames(2);
    EXPECT_EQ(obj.gone(), c.removed) << c.x << "," << c.y;
    if (obj) tw->destroy(obj.get());
  }
}

TEST_F(FallTest, PhysicsFallerForgetsACollisionAfterRisingFromIt) {
  engine::Object* o = tw->createObject("body", board);
  auto* rb = o->addComponent<engine::Rigidbody>();
  rb->isKinematic = true;
  auto* f = o->addComponent<game::ObjectFall>();
  frames();
  // A body that has not touched anything counts as having forgotten.
  EXPECT_TRUE(f->collisionForgotten());
  f->OnContactBegin({nullptr, "", {{{0, -10, 0}, {0, 1, 0}}}, {}});
  // The body was at y = 0 when the contact came. A height of 19 keeps the memory and 21 drops it,
  // so the limit lies in between, and the 15 units sideways don't add to it.
  o->setLocalPosition({15, 19, 0});  // sideways moves and small rises keep it
  frames();
  EXPECT_FALSE(f->collisionForgotten());
  o->setLocalPosition({15, 21, 0});
  frames();
  EXPECT_TRUE(f->collisionForgotten());
}

TEST_F(FallTest, DepthFallerShrinksWithDepth) {
  engine::Object* o = tw->createObject("deep", board);
  auto* f = o->addComponent<game::ObjectFallZ>();
  // Not asleep, so the first frame is enough to start it.
  f->sleepOnStart = false;
  frames();
  EXPECT_TRUE(f->isStarted());
  o->setLocalPosition({0, 0, 9});
  frames();
  // The expected value equals 1 / (1 + 9) for a depth of 9, with scaleVsDeep left at its default.
  EXPECT_NEAR(o->localScale().x, 0.1f, 1e-5);
}

}  // namespace
