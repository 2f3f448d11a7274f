/*
 * Checks three kinds of travelling objects by stepping a fixture's world through set times and
 * comparing positions with values worked out by hand. A patrol alternates rests and flights
 * between places, a ring carries its children round an ellipse, and a traveler turns towards each
 * target it is sent to. Each one is also put through a limiting case or an exact landing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "game/behaviours/Travellers.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace motion_test {
namespace {

using engine::Object;
using engine::Vec3;
using game::ObjectHorovod;
using game::ObjectPatrol;
using game::ObjectTraveler;

TEST_F(MotionFixture, PatrolRestsFliesAndReportsItsPlace) {
  engine::Random::global().seed(7);
  Object* p0 = place("p0", {100, 0, 0});
  Object* p1 = place("p1", {-100, 50, 0});
  auto* patrol = make<ObjectPatrol>("patrol");
  patrol->places = {p0, p1};
  patrol->moveTime = 0.5f;
  patrol->delayTime = 1;
  frames(1);
  // With 1 s of rest and 0.5 s of flight, the checks fall at about 0.75 s (resting), 1.25 s
  // (flying), 1.75 s (arrived) and 3.25 s (arrived again), clear of each change of state.
  seconds(0.75);
  EXPECT_EQ(patrol->GetCurrentPlaceIndex(), -1);
  EXPECT_TRUE(near3(patrol->object().localPosition(), {}));  // still resting
  seconds(0.5);  // on its way
  EXPECT_EQ(patrol->GetCurrentPlaceIndex(), -1);
  EXPECT_EQ(patrol->GetCurrentPlace(), nullptr);
  seconds(0.5);
  const int index = patrol->GetCurrentPlaceIndex();
  ASSERT_TRUE(index == 0 || index == 1);
  Object* at = index == 0 ? p0 : p1;
  EXPECT_EQ(patrol->GetCurrentPlace(), at);
  // The patrol stops with its z one below that of the place, and the tolerance of 0 asks for an
  // exact landing.
  EXPECT_TRUE(near3(patrol->object().position(), at->position() + Vec3{0, 0, -1}, 0));
  // The next flight goes to the other place.
  seconds(1.5);
  EXPECT_EQ(patrol->GetCurrentPlaceIndex(), 1 - index);
}

TEST_F(MotionFixture, PatrolWithoutOrWithDeletedPlacesStaysPut) {
  auto* empty = make<ObjectPatrol>("empty", {5, 5, 0});
  empty->delayTime = 0.1f;
  Object* gone = place("gone", {300, 0, 0});
  auto* lost = make<ObjectPatrol>("lost", {6, 6, 0});
  lost->places = {gone};
  lost->delayTime = 0.1f;
  frames(1);
  // Destroyed only after the first frame, so the patrol has a place that vanishes later. In 3 s
  // many rests of 0.1 s pass, yet each message may be logged just once.
  tw->destroy(gone);
  seconds(3);
  EXPECT_TRUE(near3(empty->object().localPosition(), {5, 5, 0}));
  EXPECT_TRUE(near3(lost->object().localPosition(), {6, 6, 0}));
  EXPECT_EQ(tw.logs().count("has no places"), 1);
  EXPECT_EQ(tw.logs().count("no longer exists"), 1);
}

TEST_F(MotionFixture, HorovodKeepsItsChildrenOnTheEllipse) {
  auto* h = make<ObjectHorovod>("ring", {0, 0, 0});
  const Vec3 starts[] = {{100, 0, 2}, {-100, 0, 2}, {0, 50, 2}, {0, -50, 2}};
  for (int i = 0; i < 4; ++i) place("kid" + std::to_string(i), starts[i], &h->object());
  h->rotationTime = 2;
  frames(1);
  EXPECT_FLOAT_EQ(h->a, 100);
  EXPECT_FLOAT_EQ(h->b, 50);
  for (int f = 0; f < 30; ++f) {
    frames(1);
    for (Object* c : h->object().children()) {
      const Vec3 p = c->localPosition();
      // The ellipse equation: the start (100, 0) gives 1 + 0, and (0, 50) gives 0 + 1.
      EXPECT_NEAR((p.x / 100) * (p.x / 100) + (p.y / 50) * (p.y / 50), 1, 1e-4);
      EXPECT_EQ(p.z, 2);
    }
    // Anticlockwise: the child that started on +x is above the axis at once.
    if (f == 0) {
      EXPECT_GT(h->object().children()[0]->localPosition().y, 0);
    }
  }
  // The frame before the loop must not turn the ring, or the children would end one frame past
  // their starts.
  frames(2);  // 32 frames: one whole revolution
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(near3(h->object().children()[i]->localPosition(), starts[i], 1e-2f));
}

TEST_F(MotionFixture, HorovodOnOnePointOrNoTimeStaysFinite) {
  auto* one = make<ObjectHorovod>("one");
  place("k0", {10, 10, 0}, &one->object());
  place("k1", {10, 10, 0}, &one->object());
  auto* still = make<ObjectHorovod>("still");
  place("s0", {10, 0, 0}, &still->object());
  place("s1", {-10, 0, 0}, &still->object());
  still->rotationTime = 0;
  seconds(1);
  for (Object* c : one->object().children()) EXPECT_TRUE(near3(c->localPosition(), {10, 10, 0}));
  EXPECT_TRUE(near3(still->object().children()[0]->localPosition(), {10, 0, 0}));
  EXPECT_TRUE(tw.logs().contains("stand on one point"));
}

TEST_F(MotionFixture, TravelerTurnsFromItsStartAngleTowardsItsHeading) {
  auto* t = make<ObjectTraveler>("walker");
  t->object().setLocalEulerAngles({0, 0, 90});
  t->travelPause = -1;
  t->travelSize = {10, 10};
  frames(1);
  EXPECT_NEAR(t->startA, 90, 1e-3);
  struct Case {
    Vec3 heading;
    float angle;
  };
  // The expected angle is the start angle of 90 plus that of the heading: +x adds 0, +y adds 90
  // and -x adds 180. It is read before a frame runs, so goTo itself has to turn the object.
  for (const Case& c : {Case{{1, 0, 0}, 90}, Case{{0, 1, 0}, 180}, Case{{-1, 0, 0}, 270}}) {
    t->goTo(t->object().localPosition() + c.heading * 50);
    EXPECT_NEAR(t->object().localEulerAngles().z, c.angle, 1e-2);
    seconds(1);
    EXPECT_FALSE(t->isTraveling);
  }
  // A trip ends exactly on its target.
  t->goTo({40, -30, 0});
  seconds(1);
  EXPECT_TRUE(near3(t->object().localPosition(), {40, -30, 0}, 0));
}

}  // namespace
}  // namespace motion_test
