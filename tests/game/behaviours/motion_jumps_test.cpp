/*
 * Checks jumps that follow a parabola in time and report through messages climbing to the stage
 * and through callbacks. The tests start a jump, step an exact number of frames and compare the
 * position with the curve at that moment. They then look at how the jump ends: by landing, an
 * abort, a loop told to stop, or a fall off the screen. Messages and callbacks are counted
 * separately, so a doubled or missing report shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "game/behaviours/ObjectJump.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace motion_test {
namespace {

using engine::Vec3;
using game::ObjectJump;
using game::ObjectJump2D;

class JumpTest : public MotionFixture {
 protected:
  // Wires up each message and callback, so a test can also assert that the wrong ones stay silent.
  // One frame runs before the jumper is handed over.
  ObjectJump* jumper(Vec3 at = {30, 10, 4}) {
    auto* j = make<ObjectJump>("jumper", at);
    j->onFinishMessage = "finished";
    j->onLoopMessage = "landed";
    j->onLimitMessage = "gone";
    j->messageToStop = "stop";
    j->onJumpFinish = [this](int64_t id, bool aborted) { finishes.emplace_back(id, aborted); };
    j->onJumpLoop = [this](int64_t) { ++loops; };
    j->onJumpLimit = [this](int64_t) { ++limits; };
    frames(1);
    return j;
  }
  std::vector<std::pair<int64_t, bool>> finishes;
  int loops = 0, limits = 0;
};

TEST_F(JumpTest, RisesToItsHeightAndLandsOnItsStart) {
  ObjectJump* j = jumper();
  j->StartJump();
  seconds(0.25);
  // With height 200 and a jump time of 1 s the rise is 4 * 200 * t * (1 - t): 150 at t 0.25 and
  // 200 at t 0.5, added to the start height of 10.
  EXPECT_TRUE(near3(j->object().localPosition(), {30, 160, 4}));
  seconds(0.25);
  EXPECT_TRUE(near3(j->object().localPosition(), {30, 210, 4}));  // the top, 200 above
  seconds(0.5);
  EXPECT_TRUE(near3(j->object().localPosition(), {30, 10, 4}, 0));
  EXPECT_FALSE(j->onJump);
  EXPECT_EQ(countOf(events, "finished"), 1);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0], std::make_pair(j->instanceId(), false));
  seconds(1);
  EXPECT_EQ(countOf(events, "finished"), 1);
}

TEST_F(JumpTest, AbortedInMidAirStaysThere) {
  ObjectJump* j = jumper();
  j->StartJump();
  seconds(0.25);
  // The stop message ends the jump where it is, 150 up, and still counts as a finish, with the
  // aborted flag set.
  j->CatchMessage("stop");
  seconds(0.5);
  EXPECT_TRUE(near3(j->object().localPosition(), {30, 160, 4}));
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_TRUE(finishes[0].second);
  EXPECT_EQ(countOf(events, "finished"), 1);
}

TEST_F(JumpTest, LoopLandsAndTakesOffUntilToldToStop) {
  ObjectJump* j = jumper();
  j->loop = true;
  j->StartJump();
  seconds(3);
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(countOf(events, "landed"), 3);
  EXPECT_EQ(countOf(events, "finished"), 0);
  // Unlike the stop message, this flag lets the jump in progress land first, so the object ends
  // exactly on its start.
  j->stopJump = true;
  seconds(1);
  EXPECT_TRUE(near3(j->object().localPosition(), {30, 10, 4}, 0));
  EXPECT_EQ(countOf(events, "finished"), 1);
  EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(JumpTest, UnlimitedFallsOutOfTheScreen) {
  ObjectJump* j = jumper({0, 0, 0});
  j->limited = false;
  j->screenDY = 50;
  j->StartJump();
  seconds(1.25);
  EXPECT_TRUE(j->onJump);
  // The same curve past its landing time: 4 * 200 * 1.25 * (1 - 1.25) = -250.
  EXPECT_TRUE(near3(j->object().localPosition(), {0, -250, 0}));  // on down the same parabola
  seconds(2);
  EXPECT_FALSE(j->onJump);
  // The limit is the bottom screen edge, half of 768 below the centre, with screenDY added to the
  // height. The jump therefore ends once y is -434 or lower, about 1.39 s after take-off.
  EXPECT_LE(j->object().position().y + 50, -384);
  EXPECT_EQ(limits, 1);
  EXPECT_EQ(countOf(events, "gone"), 1);
  EXPECT_EQ(countOf(events, "finished"), 1);
}

TEST_F(JumpTest, NoTapMessageWhileJumping) {
  ObjectJump* j = jumper();
  j->onTapMessage = "tapped";
  j->activateOnTap();  // takes off, tap message sent
  frames(2);
  j->activateOnTap();  // in the air: no take-off, no message
  frames(1);
  EXPECT_EQ(countOf(events, "tapped"), 1);
  seconds(1);
  j->activateOnTap();
  EXPECT_EQ(countOf(events, "tapped"), 2);
}

TEST_F(JumpTest, ZeroJumpTimeEndsAtOnceOnItsStart) {
  for (bool limited : {true, false}) {
    SCOPED_TRACE(limited ? "limited" : "unlimited");
    // The fixture's list outlives each pass, so it is emptied to count one finish per variant.
    finishes.clear();
    ObjectJump* j = jumper({7, 7, 0});
    j->jumpTime = 0;
    j->limited = limited;
    j->StartJump();
    frames(2);
    EXPECT_TRUE(near3(j->object().localPosition(), {7, 7, 0}, 0));
    EXPECT_FALSE(j->onJump);
    EXPECT_EQ(finishes.size(), 1u);
    tw->destroy(&j->object());
  }
}

TEST_F(MotionFixture, Jump2DReachesItsVectorAtHalfTimeAndComesBack) {
  auto* j = make<ObjectJump2D>("j2", {10, 20, 3});
  j->scaleTo = 2;
  frames(1);
  j->StartJump();
  seconds(0.5);
  // The default jump vector adds 100 to x and y at half time. Depth is kept and the scale peaks at
  // 2 together with the position.
  EXPECT_TRUE(near3(j->object().localPosition(), {110, 120, 3}));
  EXPECT_TRUE(near3(j->object().localScale(), {2, 2, 2}));
  seconds(0.5);
  EXPECT_TRUE(near3(j->object().localPosition(), {10, 20, 3}, 0));
  EXPECT_TRUE(near3(j->object().localScale(), {1, 1, 1}, 0));
  EXPECT_FALSE(j->onJump);

  j->jumpTime = 0;  // no time: back at once, nothing undefined
  j->StartJump();
  frames(1);
  EXPECT_TRUE(near3(j->object().localPosition(), {10, 20, 3}, 0));
  EXPECT_FALSE(j->onJump);
}

}  // namespace
}  // namespace motion_test
