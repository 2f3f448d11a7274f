/*
 * Checks two behaviours that animate objects towards a point. FlyToTarget launches a copy of a
 * template object along a curve, calls back on arrival and removes the copy, leaving the template
 * as it was. HelpFinger_Line drives a separate pointer object through fade in, move, fade out and
 * repeat until it is hidden. Both run on simulated frames, so each check depends on how much time
 * has been stepped before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Renderer.h"
#include "game/behaviours/FlyToTarget.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace motion_test {
namespace {

using engine::Object;
using engine::Vec3;
using game::FlyToTarget;
using game::HelpFinger_Line;

TEST_F(MotionFixture, FlyToAMissingTargetMakesNoCopy) {
  Object* proto = place("item", {10, 10, 0});
  frames(1);
  const size_t before = tw->objectCount();
  // Three ways to have nothing to fly: a null target, a name that matches no object, and a null
  // template. Each returns null.
  EXPECT_EQ(FlyToTarget::GoTo(proto, nullptr, 0.5f, nullptr, nullptr, 1, true), nullptr);
  EXPECT_EQ(FlyToTarget::GoTo(proto, "no such basket", 0.5f), nullptr);
  EXPECT_EQ(FlyToTarget::GoTo(nullptr, place("basket", {}), 0.5f, nullptr, nullptr, 1, false), nullptr);
  EXPECT_EQ(tw->objectCount(), before + 1);  // the basket only
}

TEST_F(MotionFixture, FlightCurvesThroughItsMiddlePointAndEndsWithTheCallback) {
  // The middle point lies a third of the way along x (300 to 100) but at 80 of the 100 units of
  // height, which bows the path upwards.
  const std::vector<Vec3> path = FlyToTarget::GetCurvePath({0, 0, 0}, {300, 100, 0});
  ASSERT_EQ(path.size(), 3u);
  EXPECT_TRUE(near3(path[1], {100, 80, 0}));

  Object* proto = place("item", {0, 0, 0});
  proto->setLocalScale({2, 2, 1});
  Object* basket = place("basket", {300, 100, 0});
  Object* param = place("param", {});
  frames(1);
  Object* seen = nullptr;
  bool copyAliveAtCallback = false;
  float angleAtCallback = 0;
  Vec3 scaleAtCallback, positionAtCallback;
  engine::Handle<Object> copy;
  // The callback captures the handle by reference and reads it only on arrival, by which time the
  // assignment here has been made. Scale and angle are copied out there because the object is gone
  // once the flight is over.
  copy = FlyToTarget::GoTo(
      proto, basket, 0.5f,
      [&](Object* o) {
        seen = o;
        copyAliveAtCallback = static_cast<bool>(copy);
        angleAtCallback = copy->localEulerAngles().z;
        scaleAtCallback = copy->localScale();
        positionAtCallback = copy->position();
      },
      param, 0.5f, true);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), proto);
  EXPECT_EQ(copy->parent(), proto->parent());
  float closest = 1e9f;
  // 200 steps of 1/256 s allow 0.78 s for a flight of 0.5 s. The finer step samples the curve
  // densely enough to catch its closest approach, and the loop ends early when the handle goes
  // empty.
  for (int i = 0; i < 200 && copy; ++i) {
    closest = std::min(closest, (copy->position() - Vec3{100, 80, 0}).length());
    tw.step(1, 1.0 / 256);
  }
  EXPECT_LT(closest, 1.5f);  // a straight flight would pass 45 units below it
  EXPECT_TRUE(near3(positionAtCallback, {300, 100, 0}));
  EXPECT_FALSE(copy);  // removed on arrival
  EXPECT_EQ(seen, param);
  EXPECT_TRUE(copyAliveAtCallback);
  EXPECT_NEAR(angleAtCallback, 180, 1);  // half a turn in half a second
  // The end scale is the template's own times the 0.5 passed in: {2, 2, 1} becomes {1, 1, 0.5}.
  EXPECT_TRUE(near3(scaleAtCallback, {1, 1, 0.5f}, 0.05f));
  EXPECT_TRUE(near3(proto->position(), {0, 0, 0}, 0));  // the template stays
}

class HintTest : public MotionFixture {
 protected:
  void SetUp() override {
    MotionFixture::SetUp();
    finger = place("finger", {0, 0, 2});
    sprite = finger->addComponent<engine::SpriteRenderer>();
    hint = make<HelpFinger_Line>("hint");
    hint->pointer = finger;
    hint->fadeTime = 0.5f;
    hint->moveTime = 1;
    frames(1);
  }
  Object* finger = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  HelpFinger_Line* hint = nullptr;
};

TEST_F(HintTest, CyclesAtThePointersDepthUntilHidden) {
  // Switched off first, so that the next check proves Show turns the pointer on.
  finger->setActive(false);
  // The depths 7 and -3 are there to be ignored: the pointer keeps its own z of 2 throughout.
  hint->Show({-100, 0, 7}, {100, 50, -3});
  EXPECT_TRUE(finger->activeSelf());
  seconds(0.5);  // faded in at the start point
  EXPECT_NEAR(sprite->color().a, 1, 1e-3);
  EXPECT_TRUE(near3(finger->position(), {-100, 0, 2}));
  // The move takes 1 s, which is 16 frames, and the depth must hold on each of them.
  for (int i = 0; i < 16; ++i) {
    frames(1);
    EXPECT_EQ(finger->position().z, 2);
  }
  EXPECT_TRUE(near3(finger->position(), {100, 50, 2}, 0));
  seconds(0.5);  // faded out at the end point
  EXPECT_NEAR(sprite->color().a, 0, 1e-3);
  frames(1);  // and again from the start
  EXPECT_TRUE(near3(finger->position(), {-100, 0, 2}));
  seconds(0.5);

  hint->Hide();
  EXPECT_FALSE(finger->activeSelf());
  EXPECT_EQ(sprite->color().a, 0);
  const Vec3 at = finger->position();
  // Longer than a whole cycle of 2 s (0.5 in, 1 across, 0.5 out), so a cycle still running would
  // show itself.
  seconds(3);
  EXPECT_FALSE(finger->activeSelf());
  EXPECT_TRUE(near3(finger->position(), at, 0));
}

TEST_F(HintTest, DeletedPointerIsLeftAlone) {
  // Show, Hide and a further second of frames must together log the loss just once.
  tw->destroy(finger);
  hint->Show({0, 0, 0}, {10, 10, 0});
  hint->Hide();
  seconds(1);
  EXPECT_EQ(tw.logs().count("no longer exists"), 1);
}

}  // namespace
}  // namespace motion_test
