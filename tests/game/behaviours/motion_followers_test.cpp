/*
 * Checks components that derive an object's position, rotation, scale or alpha from where
 * something else is, or from how far the object itself has moved. Most tests set up the
 * components, step a frame so that starting values are taken, then move an object and step again
 * before checking. Offsets and progress are therefore measured from the positions held at that
 * first step. Several cases put the objects at zero distance, where a careless division would give
 * NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Renderer.h"
#include "game/behaviours/Followers.h"
#include "game/framework/sprites/Sprite2D.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace motion_test {
namespace {

using engine::Object;
using engine::Quat;
using engine::Vec3;
using namespace game;

TEST_F(MotionFixture, FollowMovesAndFadesByItsLeadersOffset) {
  Object* leader = place("leader", {10, 10, 0});
  auto* shadow = make<ObjectFollow>("shadow", {0, -40, 1});
  shadow->objectName = "leader";
  shadow->moveRate = {0.5f, 0, 0};
  shadow->rotationRate = 0;
  auto* fader = make<ObjectFollow>("fader", {5, 5, 0});
  fader->objTo = leader;
  // No movement and a fade of 0.01 per unit of the leader's rise: 50 units up leaves alpha at 1 -
  // 0.5 = 0.5, while sideways moves leave it at 1.
  fader->moveRate = {};
  fader->fadeRate = {0, 0.01f, 0};
  fader->rotationRate = 0;
  auto* sprite = fader->object().addComponent<engine::SpriteRenderer>();
  // The leader's place at this frame, {10, 10, 0}, is the zero point for the offsets in the table
  // below.
  frames(1);
  struct Case {
    Vec3 leaderAt;
    Vec3 shadowAt;
    float alpha;
  };
  const Case cases[] = {
      {{110, 10, 0}, {50, -40, 1}, 1},     // right 100: half of it
      {{10, 60, 0}, {0, -40, 1}, 0.5f},    // up 50: no move, half faded
      {{10, 110, 0}, {0, -40, 1}, 0},      // up 100: gone
      {{10, 300, 0}, {0, -40, 1}, 0},      // never below 0
      {{-90, 10, 0}, {-50, -40, 1}, 1},
  };
  for (const Case& c : cases) {
    leader->setLocalPosition(c.leaderAt);
    frames(1);
    EXPECT_TRUE(near3(shadow->object().localPosition(), c.shadowAt));
    EXPECT_NEAR(sprite->color().a, c.alpha, 1e-4);
    EXPECT_TRUE(near3(fader->object().localPosition(), {5, 5, 0}));
  }
  tw->destroy(leader);
  frames(2);  // a deleted leader is no longer followed
  // The last case left the shadow at x -50, and it must stay there rather than return to its
  // start.
  EXPECT_TRUE(near3(shadow->object().localPosition(), {-50, -40, 1}));
}

TEST_F(MotionFixture, FollowMatrixMapsTheLeadersOffset) {
  Object* leader = place("boss", {0, 0, 0});
  auto* f = make<ObjectFollowMatrix>("f", {1, 2, 3});
  f->objectName = "boss";
  f->moveMatrix = {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // x from y, y from twice x
  auto* lost = make<ObjectFollowMatrix>("lost", {4, 4, 4});
  lost->objectName = "nobody";
  frames(1);
  leader->setLocalPosition({10, 20, 5});
  frames(1);
  // The leader's offset is {10, 20, 5}, so x is 1 + 20, y is 2 + 2 * 10 and z is 3 + 5.
  EXPECT_TRUE(near3(f->object().localPosition(), {21, 22, 8}));
  EXPECT_TRUE(near3(lost->object().localPosition(), {4, 4, 4}));
}

TEST_F(MotionFixture, LookAtPointsAndStretches) {
  place("target", {0, 600, 0});
  auto* arm = make<ObjectLookAt>("arm");
  arm->targetName = "target";
  frames(2);
  EXPECT_TRUE(near3(arm->object().localScale(), {2, 1, 1}));
  // Turning the local x axis by the rotation shows which way the arm points: straight up, at the
  // target.
  EXPECT_TRUE(near3(arm->object().rotation() * Vec3{1, 0, 0}, {0, 1, 0}));
}

// The turn is signed: a target on either side of the axis is pointed at.
TEST_F(MotionFixture, Connect2DSpansToItsTargetOnBothSides) {
  struct Case {
    Vec3 target;
    Vec3 pointing;
    float scaleX;
  };
  const Case cases[] = {
      {{0, -250, 0}, {0, -1, 0}, 2.5f},
      {{0, 250, 0}, {0, 1, 0}, 2.5f},
      {{-100, 100, 0}, {-0.70710678f, 0.70710678f, 0}, 1.41421356f},
      {{300, 0, 0}, {1, 0, 0}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.y);
    Object* target = place("rope-end", c.target);
    auto* rope = make<ObjectConnect2D>("rope");
    // The sprite's width of 100 is the length at scale 1, so a target 250 away needs 2.5, and one
    // at {-100, 100}, 141.42 away, needs 1.414.
    rope->object().addComponent<Sprite2D>()->size = {100, 10};
    rope->objTargetName = "rope-end";
    frames(1);
    EXPECT_TRUE(near3(rope->object().rotation() * Vec3{1, 0, 0}, c.pointing));
    EXPECT_NEAR(rope->object().localScale().x, c.scaleX, 1e-4);
    target->setLocalPosition({0, 0, 0});  // on the rope's own origin: no NaN
    frames(1);
    EXPECT_TRUE(finite(rope->object().localScale()));
    // The target is found by name and each case reuses the name, so the old one has to go before
    // the next is placed.
    tw->destroy(target);
    tw->destroy(&rope->object());
  }
}

TEST_F(MotionFixture, CompensatorKeepsAUnitRotation) {
  Object* parent = place("turning", {});
  parent->setLocalEulerAngles({0, 0, 120});
  Object* child = place("c", {}, parent);
  child->addComponent<ObjectCompensator>()->rateXYZ = {3, 3, 3};
  // 40 frames are 2.5 s of small corrections, enough for a drift in the quaternion's length to
  // build up and be seen.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    const Quat q = child->localRotation();
    EXPECT_NEAR(Quat::dot(q, q), 1, 1e-4);
  }
  // It turns back towards no world rotation.
  EXPECT_LT(std::abs(child->rotation().z), std::abs(Quat::euler({0, 0, 120}).z));
}

TEST_F(MotionFixture, ScalePositionFollowsProgressAndClamps) {
  auto* s = make<ObjectScalePosition>("item", {0, 0, 0});
  s->posTo = {200, 0, 0};
  s->scaleTo = {2, 2, 2};
  frames(1);  // from here, at its own scale 1
  struct Case {
    float x;
    float scale;
  };
  // Progress runs from x 0 at scale 1 to x 200 at scale 2. At 100 it is a half, giving 1.5, and at
  // 500 it is held at 1. Backwards it goes down to -1 at x -200, giving scale 0, and is held there
  // at -900.
  for (const Case& c : {Case{100, 1.5f}, Case{200, 2}, Case{500, 2}, Case{-200, 0}, Case{-900, 0}}) {
    s->object().setLocalPosition({c.x, 0, 0});
    frames(1);
    EXPECT_NEAR(s->object().localScale().x, c.scale, 1e-5) << c.x;
  }
  // ResetFrom starts the change over from where the item is picked up.
  s->object().setLocalPosition({100, 0, 0});
  s->object().setLocalScale({1, 1, 1});
  // The path now starts at x 100 with scale 1, so 150 is half of the remaining 100 and gives 1.5.
  // Measured from the old start it would be 0.75 and give 1.75.
  s->ResetFrom();
  s->object().setLocalPosition({150, 0, 0});
  frames(1);
  EXPECT_NEAR(s->object().localScale().x, 1.5f, 1e-5);
}

TEST_F(MotionFixture, ProgressOfAPathOfNoLengthIsZero) {
  EXPECT_EQ(progressBetween({5, 5, 5}, {5, 5, 5}, {9, 9, 9}), 0);
  EXPECT_FLOAT_EQ(progressBetween({0, 0, 0}, {0, 0, 10}, {0, 0, 5}), 0.5f);
  // Along a single axis the sign is kept: -5 of 10 gives -0.5, and the 3 units of x play no part
  // because the path has no x. A path over two axes, as in the next check, compares lengths
  // instead: 50 over 50 is 1.
  EXPECT_FLOAT_EQ(progressBetween({0, 0, 0}, {0, 10, 0}, {3, -5, 0}), -0.5f);
  EXPECT_FLOAT_EQ(progressBetween({0, 0, 0}, {30, 40, 0}, {-30, -40, 0}), 1);  // unsigned
  auto* s = make<ObjectScalePosition>("still", {1, 1, 1});
  s->posTo = {1, 1, 1};
  seconds(0.5);
  EXPECT_TRUE(finite(s->object().localScale()));
}

// From 350 to 10 degrees the short way crosses 0. The long way goes down through 180, which is
// where the halfway point must be.
TEST_F(MotionFixture, RotatePositionTurnsTheLongWay) {
  auto* r = make<ObjectRotatePosition>("dial", {0, 0, 0});
  r->object().setLocalEulerAngles({0, 0, 350});
  r->posTo = {100, 0, 0};
  r->rotateTo = Quat::euler({0, 0, 10});
  frames(1);
  r->object().setLocalPosition({50, 0, 0});
  frames(1);
  EXPECT_NEAR(r->object().eulerAngles().z, 180, 1e-2);
}

TEST_F(MotionFixture, OnMoveFaderShowsFadesAndHides) {
  Object* tree = place("tree", {0, 100, 0});
  auto* sprite = tree->addComponent<engine::SpriteRenderer>();
  auto* layer = make<ObjectOnMoveFader>("layer", {20, 0, 0});
  layer->objNames = {"tree"};
  layer->visibleRanges = {engine::Rect{0, 0, 1000, 0}};
  frames(1);
  struct Case {
    float offset;
    bool shown;
    float alpha;
  };
  // Offsets count from the layer's start at x 20. Alpha rises over the first 100 units of the
  // range and falls over the last 100, so 50 gives 0.5 and 960 gives (1000 - 960) / 100 = 0.4.
  // Outside 0 to 1000 the tree is switched off, and its alpha is not checked.
  for (const Case& c : {Case{50, true, 0.5f}, Case{500, true, 1}, Case{1001, false, 0}, Case{960, true, 0.4f},
                        Case{-1, false, 0}}) {
    layer->object().setLocalPosition({20 + c.offset, 0, 0});
    frames(1);
    EXPECT_EQ(tree->activeSelf(), c.shown) << c.offset;
    if (c.shown) {
      EXPECT_NEAR(sprite->color().a, c.alpha, 1e-4) << c.offset;
    }
  }
}

}  // namespace
}  // namespace motion_test
