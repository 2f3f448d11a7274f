// Pulses, shakes, oscillation and rotation.
#include <cmath>
#include <string>

#include "engine/anim/ValueAnimations.h"
#include "game/behaviours/ObjectPulses.h"
#include "tests/game/behaviours/anim_fixture.h"

namespace {

using anim_test::AnimFixture;

// The turn about z of a rotation, in degrees (-180, 180].
float zAngle(engine::Quat q) {
  // Turning the x axis and reading its angle loses whole turns: 900 degrees is 2 * 360 + 180 and
  // reads as 180 or -180, which is why callers near half a turn take the absolute value.
  const engine::Vec3 x = q * engine::Vec3{1, 0, 0};
  return static_cast<float>(std::atan2(x.y, x.x) * 180.0 / 3.14159265358979);
}

class AnimPulseTest : public AnimFixture {};

// A plain pulse goes from 2 up to 3 at half time and back to 2. With half set it takes the whole
// second to reach 3 and stays there, so half way it is at 2 * 1.25 = 2.5.
TEST_F(AnimPulseTest, ScaleXYPulsesAndRestoresOrHoldsWithHalf) {
  struct Case {
    bool half;
    float endScale;
  };
  for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
    SCOPED_TRACE(c.half);
    events.clear();
    auto* s = make<game::ObjectScaleXY>("pulse");
    s->object().setLocalScale({2, 2, 1});
    s->half = c.half;
    s->onTapMessage = "tapped";
    frames(1);
    s->activateOnTap();
    seconds(0.5);
    EXPECT_NEAR(s->object().localScale().x, c.half ? 2 * (1 + 0.5 * 0.5) : 3, 0.05);
    s->activateOnTap();  // ignored, and no tap message meanwhile
    seconds(0.55);
    EXPECT_FALSE(s->onScale);
    // The tolerance of 0 asks the plain pulse to put back exactly the scale it started from; the
    // half pulse only has to arrive close to 3.
    EXPECT_NEAR(s->object().localScale().x, c.endScale, c.half ? 0.01 : 0);
    EXPECT_FLOAT_EQ(s->object().localScale().z, 1);
    EXPECT_EQ(countEvents("message:tapped"), 1);
  }
}

TEST_F(AnimPulseTest, ScaleToMultipliesFromTheScaleReached) {
  auto* s = make<game::ObjectScaleTo>("grow");
  s->scaleTo = {2, 2, 1};
  s->onTapAction();
  seconds(1.1);
  // The first run has ended by now, so this one starts from 2 and gives 2 * 2 = 4. A factor taken
  // from the original scale would stop at 2 again.
  s->onTapAction();
  seconds(1.1);
  EXPECT_FLOAT_EQ(s->object().localScale().x, 4);
  EXPECT_FLOAT_EQ(s->object().localScale().y, 4);
  EXPECT_FLOAT_EQ(s->object().localScale().z, 1);
}

// dir is 1 while growing, -1 while shrinking and 0 at rest, and each tap at rest sets off towards
// the other limit. A time of zero must still land exactly on both limits.
TEST_F(AnimPulseTest, ScaleUpDownGrowsToItsLimitAndBack) {
  for (float time : {1.0f, 0.0f}) {
    SCOPED_TRACE(time);
    auto* s = make<game::ObjectScaleUpDown>("bellows");
    s->scaleMin = {0.5f, 0.5f};
    s->scaleMax = {1.5f, 2.0f};
    s->scaleTime = time;
    s->startFromMin = true;
    frames(1);
    s->onTapAction();
    EXPECT_EQ(s->dir, 1);
    seconds(time * 0.5);
    // Half way from 0.5 to 1.5 is 1.0; a run of zero time has no half way to look at.
    if (time > 0) {
      EXPECT_NEAR(s->object().localScale().x, 1.0, 0.05);
    }
    seconds(time * 0.5 + 2 * kFrame);
    EXPECT_EQ(s->dir, 0);
    EXPECT_FLOAT_EQ(s->object().localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(s->object().localScale().y, 2.0f);
    s->onTapAction();
    EXPECT_EQ(s->dir, -1);
    seconds(time + 2 * kFrame);
    EXPECT_FLOAT_EQ(s->object().localScale().x, 0.5f);
  }
}

TEST_F(AnimPulseTest, ShakerAngles) {
  struct Case {
    const char* name;
    bool linear, loop, half;
    float shakeNum;
    double t;
    float angle;
  };
  const Case cases[] = {
      {"linear quarter", true, false, false, 1, 0.25, 45},
      {"linear half", true, false, false, 1, 0.5, 0},
      {"linear three quarters", true, false, false, 1, 0.75, -45},
      {"decaying sine", false, false, false, 1, 0.25, 45 * 0.75f},
      {"looping sine", false, true, false, 1, 0.75, -45},
      {"half sine", false, false, true, 1, 0.75, 45 * 0.25f},
      {"no swings", false, false, false, 0, 0.25, 0},
  };
  auto* s = make<game::ObjectShaker>("bell");
  s->dirSign = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->linear = c.linear;
    s->loop = c.loop;
    s->half = c.half;
    s->shakeNum = c.shakeNum;
    const float a = s->angleAt(c.t);
    // Meant for the row with no swings, which must give a plain 0 and not the result of a division
    // by zero.
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, c.angle, 1e-3);
  }
}

TEST_F(AnimPulseTest, ShakerEndsExactlyAtItsStartRotation) {
  for (float time : {1.0f, 0.0f}) {
    SCOPED_TRACE(time);
    auto* s = make<game::ObjectShaker>("bell");
    s->object().setLocalRotation(engine::Quat::axisAngle({0, 0, 1}, 30));
    const engine::Quat start = s->object().localRotation();
    s->shakeTime = time;
    s->dir = 1;
    s->activate();
    float most = 0;
    for (int i = 0; i < 70; ++i) {
      frames();
      most = std::max(most, std::fabs(zAngle(s->object().localRotation()) - 30));
    }
    EXPECT_FALSE(s->isON);
    if (time > 0) {
      // Without this a shaker that never moved would pass the exact comparison below.
      EXPECT_GT(most, 20);
    }
    EXPECT_EQ(s->object().localRotation(), start);
  }
}

TEST_F(AnimPulseTest, OscillatorShrinksToItsStartAndReportsOnce) {
  auto* o = make<game::ObjectOscillator>("jelly");
  o->object().setLocalPosition({5, 5, 0});
  o->messageOnFinish = "still";
  o->activate();
  float most = 0;
  for (int i = 0; i < 80; ++i) {
    frames();
    const engine::Vec3 p = o->object().localPosition();
    // Takes the larger offset of the two axes, not the distance, so the limit of 20 holds for x
    // and y separately.
    most = std::max({most, std::fabs(p.x - 5), std::fabs(p.y - 5)});
  }
  EXPECT_LE(most, 20);
  EXPECT_GT(most, 10);
  EXPECT_EQ(o->object().localPosition(), (engine::Vec3{5, 5, 0}));
  EXPECT_EQ(countEvents("message:still"), 1);
}

TEST_F(AnimPulseTest, RotateTurnsWholeTurnsEasedAndIgnoresAStartMeanwhile) {
  auto* r = make<game::ObjectRotate>("wheel");
  r->rotationTime = 2;
  r->rotationNumber = 5;
  r->activateOnTap();
  seconds(1.0);
  // Half way with an ease in and out: 900 degrees, facing the other way.
  EXPECT_NEAR(std::fabs(zAngle(r->object().localRotation())), 180, 3);
  // If this tap were taken, the turn would begin again and still be running at the checks below.
  r->activateOnTap();
  seconds(1.0 + 2 * kFrame);
  EXPECT_FALSE(r->activated);
  EXPECT_FALSE(engine::anim::of(&r->object()).isRunning(&r->object()));
  // Five turns are 1800 degrees, a multiple of 360, so the wheel ends facing as it began.
  EXPECT_NEAR(zAngle(r->object().localRotation()), 0, 1e-3);
}

// A turn of zero time is over as soon as it starts, so the loop has to wait for the next frame
// before it restarts; otherwise one update would never finish.
TEST_F(AnimPulseTest, LoopingRotationOfZeroTimeRestartsOncePerFrame) {
  auto* r = make<game::ObjectRotate>("blur");
  r->rotationTime = 0;
  r->loop = true;
  r->activate();
  for (int i = 0; i < 5; ++i) {
    frames();
    EXPECT_DOUBLE_EQ(r->startTime, tw->time());  // restarted in this frame's update, once
  }
}

}  // namespace
