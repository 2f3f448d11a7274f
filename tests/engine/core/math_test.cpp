// Rotations taken apart into an angle and an axis, the angle between two
// rotations or directions, and projection onto an axis.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using engine::Quat;
using engine::Vec3;

namespace {

// The angle comes back over the full circle: 200 degrees stays 200 and isn't turned into 160 about
// the opposite axis. The axis comes back with length 1, so (1, 1, 0) is compared in normalized
// form.
TEST(Math, AngleAxisComesBackFromARotation) {
  struct Case {
    Vec3 axis;
    float degrees;
  };
  const Case cases[] = {{{0, 0, 1}, 90}, {{0, 1, 0}, 45}, {{1, 1, 0}, 200}, {{0, 0, -1}, 30}, {{1, 0, 0}, 359}};
  for (const Case& c : cases) {
    float degrees = -1;
    Vec3 axis;
    Quat::axisAngle(c.axis, c.degrees).toAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, c.degrees, 1e-2) << c.degrees;
    EXPECT_NEAR(Vec3::distance(axis, c.axis.normalized()), 0, 1e-4) << c.degrees;
  }
  float degrees = -1;
  Vec3 axis;
  // No turn has no axis of its own, so (1, 0, 0) is the agreed answer.
  Quat::identity().toAngleAxis(degrees, axis);
  EXPECT_EQ(degrees, 0);
  EXPECT_EQ(axis, Vec3(1, 0, 0));
  Quat{0, 0, 0, 0}.toAngleAxis(degrees, axis);  // a broken rotation turns nothing
  EXPECT_EQ(degrees, 0);
}

TEST(Math, AnglesBetweenRotationsAndDirections) {
  const Quat upright = Quat::euler({0, 0, 10});
  EXPECT_NEAR(Quat::angle(upright, Quat::euler({0, 0, 55})), 45, 1e-2);
  EXPECT_NEAR(Quat::angle(upright, Quat::euler({0, 0, 10 - 50})), 50, 1e-2);
  // The two differ by 340 degrees one way and 20 the other.
  EXPECT_NEAR(Quat::angle(Quat::euler({0, 0, 170}), Quat::euler({0, 0, -170})), 20, 1e-2) << "the short way round";
  EXPECT_NEAR(Quat::angle(upright, upright), 0, 0.05);

  EXPECT_NEAR(Vec3::angle({1, 0, 0}, {0, 3, 0}), 90, 1e-3);
  EXPECT_NEAR(Vec3::angle({1, 0, 0}, {-2, 0, 0}), 180, 1e-3);
  // A zero vector has no direction, and the angle is then 0, not NaN.
  EXPECT_EQ(Vec3::angle({}, {1, 0, 0}), 0);
  // The length of the axis doesn't matter: 6 / 4 * 2 = 3. A zero axis gives the zero vector.
  EXPECT_EQ(Vec3::project({3, 4, 0}, {2, 0, 0}), Vec3(3, 0, 0));
  EXPECT_EQ(Vec3::project({3, 4, 0}, {}), Vec3());
}

}  // namespace
