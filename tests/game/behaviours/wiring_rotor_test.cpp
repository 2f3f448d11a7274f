/*
 * Drives a tile that turns by a fixed step on each accepted tap and a knob that follows the
 * finger: simulated touches go in, frames advance the clock, and the angle and logged messages are
 * checked. The tile's angle() changes at once on an accepted tap, while isRotated() and the zero
 * message wait until the turn's delay has run out. The knob follows touches only between its start
 * and stop messages.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/behaviours/ObjectRotor.h"
#include "tests/game/behaviours/wiring_fixture.h"

namespace wiring_test {
namespace {

using game::ObjectRotor;
using game::ObjectRotorTap;

// Brings z into roughly 0 to 360: -90 / 360 + 0.0001 floors to -1, so -90 becomes 270. The small
// offset turns an angle a hair under a full circle, such as 359.99, into -0.01, so the near-zero
// checks hold despite float error.
float zAngle(const engine::Object* o) {
  const float z = o->eulerAngles().z;
  return z - 360.0f * std::floor(z / 360.0f + 1e-4f);
}

class RotorTapTest : public WiringFixture {
 protected:
  ObjectRotorTap* tile(bool randomStart, float delay = 0.5f) {
    engine::Object* o = box("tile");
    auto* t = o->addComponent<ObjectRotorTap>();
    t->randomStartRotation = randomStart;
    t->delayTap = delay;
    t->onZeroMessage = "zero";
    return t;
  }
};

TEST_F(RotorTapTest, FromZeroReportsOnlyAfterAFullCircleAndIgnoresTapsWithinTheDelay) {
  ObjectRotorTap* t = tile(false);
  frames(2);
  EXPECT_FALSE(t->isRotated());
  tap(0, 0);
  EXPECT_EQ(t->angle(), 90);
  tap(0, 0);  // 0.19 s after the first turn: ignored
  EXPECT_EQ(t->angle(), 90);
  runFor(0.6);
  EXPECT_NEAR(zAngle(&t->object()), 90, 0.01);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(log->count("zero"), 0) << "turn " << i;
    tap(0, 0);
    // No wait after the last tap: the angle has gone from 270 to 0 while the 0.5 s delay still
    // runs, which is the state checked next.
    if (i < 2) runFor(0.6);
  }
  EXPECT_EQ(t->angle(), 0);
  // Back at zero but the turn's time is not over: still rotated, no report yet.
  EXPECT_TRUE(t->isRotated());
  EXPECT_EQ(log->count("zero"), 0);
  runFor(0.6);
  EXPECT_FALSE(t->isRotated());
  EXPECT_EQ(log->count("zero"), 1);
  EXPECT_NEAR(zAngle(&t->object()), 0, 0.01);
  runFor(1);
  EXPECT_EQ(log->count("zero"), 1);  // once per arrival
}

TEST_F(RotorTapTest, RandomStartOf180ReachesZeroAfterTwoTapsReportedAfterTheSecondDelay) {
  // Pick the seed whose first draw gives 180 degrees.
  uint32_t seed = 1;
  for (; seed < 100; ++seed) {
    engine::Random r(seed);
    if (r.rangeInt(1, 3) == 2) break;
  }
  // Seeded before the tile exists, so that the tile's random start is the first draw from this
  // generator.
  tw->random().seed(seed);
  ObjectRotorTap* t = tile(true, 1.0f);
  t->blockOnZero = true;
  frames(1);
  ASSERT_EQ(t->angle(), 180);
  EXPECT_TRUE(t->isRotated());
  tap(0, 0);
  runFor(1.1);
  tap(0, 0);
  const double second = now();
  EXPECT_EQ(t->angle(), 0);
  // The turn animation ends at 0.9 s; the report waits for the full second.
  while (now() < second + 0.95) frames(1);
  EXPECT_EQ(log->count("zero"), 0);
  EXPECT_TRUE(t->isRotated());
  runFor(0.2);
  EXPECT_EQ(log->count("zero"), 1);
  EXPECT_FALSE(t->object().getComponent<engine::Collider>()->enabled());
}

TEST_F(RotorTapTest, ZeroDelayTurnsAtOnceWithoutNaN) {
  ObjectRotorTap* t = tile(false, 0);
  t->angleStep = -90;
  frames(2);
  tap(0, 0);
  frames(1);
  EXPECT_EQ(t->angle(), 270);
  EXPECT_FALSE(std::isnan(t->object().eulerAngles().z));
  EXPECT_NEAR(zAngle(&t->object()), 270, 0.01);
}

TEST_F(WiringFixture, KnobTurnsWithTheFingerStaysWhereLeftAndWaitsForItsStartMessage) {
  engine::Object* o = box("knob");
  o->getComponent<engine::BoxCollider>()->size = {300, 300, 10};
  auto* knob = o->addComponent<ObjectRotor>();
  knob->messageToStart = "knob-on";
  knob->messageToStop = "knob-off";
  frames(2);

  down(100, 0);  // not enabled yet
  frames(2);
  move(0, 100);
  frames(2);
  up();
  frames(2);
  EXPECT_NEAR(zAngle(o), 0, 0.01);

  game::ObjBase::SendMessageDown("knob-on");
  down(100, 0);
  frames(2);
  move(0, 100);
  frames(2);
  EXPECT_NEAR(zAngle(o), 90, 0.01);
  move(-100, 0);
  frames(2);
  EXPECT_NEAR(zAngle(o), 180, 0.01);
  up();
  frames(3);
  EXPECT_FALSE(knob->isTouched());
  EXPECT_NEAR(zAngle(o), 180, 0.01);

  // The next grab starts from where it was left.
  down(0, 100);
  frames(2);
  // The finger goes from 90 to 180 degrees round the centre, and that quarter turn is added to the
  // 180 left before, giving 270.
  move(-100, 0);
  frames(2);
  EXPECT_NEAR(zAngle(o), 270, 0.01);
  up();
  frames(2);

  game::ObjBase::SendMessageDown("knob-off");
  down(100, 0);
  frames(2);
  move(0, 100);
  frames(2);
  EXPECT_NEAR(zAngle(o), 270, 0.01);
}

}  // namespace
}  // namespace wiring_test
