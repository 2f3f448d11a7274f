/*
 * Checks components that carry an object along a straight path: ObjectMove and
 * ObjectMoveAccelerator between two given points, ObjectMoveTo by an offset from its own place,
 * and ObjectMoveToGenerator, which hands ObjectMoveTo to a set of children. The first two are
 * loaded from JSON under a rig that logs messages, the others are built directly under the stage.
 * Tests step exact frame counts and compare positions, then count messages to prove that a run
 * ends once. Paths of no length and runs of no time are covered for NaN and for repeated endings.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/ValueAnimations.h"
#include "engine/input/Input.h"
#include "game/behaviours/Movers.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace motion_test {
namespace {

using engine::Object;
using engine::Vec3;
using game::ObjectMove;
using game::ObjectMoveAccelerator;
using game::ObjectMoveTo;
using game::ObjectMoveToGenerator;

class MoversTest : public MotionFixture {
 protected:
  // Loads a root "rig" that records messages, with the given children.
  Object* rig(const std::string& children) {
    tw.load(R"({"objects": [{"name": "rig", "components": [{"type": "MotionMessageLog"}], "children": [)" +
            children + "]}]}");
    Object* r = tw.find("rig");
    // The log's target is a pointer into the fixture, which the JSON cannot carry, so it is joined
    // up after loading.
    r->getComponent<MotionMessageLog>()->events = &events;
    return r;
  }
  // Builds the JSON for one child named "m", the name m() looks up, so a test with several cases
  // destroys its rig before loading the next. Empty settings add no comma, which keeps the JSON
  // valid.
  static std::string mover(const std::string& type, const std::string& settings, Vec3 at = {}) {
    return R"({"name": "m", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
           std::to_string(at.z) + R"(], "components": [{"type": ")" + type + R"(", "startPhase": 0)" +
           (settings.empty() ? "" : ", " + settings) + "}]}";
  }
  Object* m() { return tw.find("m"); }
};

// A run without loop ends exactly at moveFrom, whatever the path's direction,
// keeps its depth, says so once and starts again on its start message.
TEST_F(MoversTest, ObjectMoveWithoutLoopEndsAtItsStartOnEveryPath) {
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    Vec3 start;
  };
  const Case cases[] = {
      {"horizontal", "[-1, 0]", "[1, 0]", {-1, 0, 5}},
      {"leftwards", "[100, 20]", "[-100, 20]", {100, 20, 5}},
      {"vertical", "[0, 0]", "[0, 100]", {0, 0, 5}},
      {"diagonal", "[0, 0]", "[60, -80]", {0, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    rig(mover("ObjectMove",
              std::string(R"("loop": false, "onFinishMessage": "done", "startMessage": "go", "moveFrom": )") +
                  c.from + R"(, "moveTo": )" + c.to,
              {0, 0, 5}));
    seconds(0.5);
    EXPECT_TRUE(m()->getComponent<ObjectMove>()->onMove);
    // Two seconds in all, twice the default run of 1 s, so the run is well over and the object
    // must be resting at its start.
    seconds(1.5);
    EXPECT_TRUE(near3(m()->localPosition(), c.start));
    EXPECT_FALSE(m()->getComponent<ObjectMove>()->onMove);
    EXPECT_EQ(countOf(events, "done"), 1);
    // A further second shows that a finished run neither repeats its message nor starts again by
    // itself.
    seconds(1);
    EXPECT_EQ(countOf(events, "done"), 1);
    m()->getComponent<ObjectMove>()->CatchMessage("go");
    seconds(0.5);
    EXPECT_TRUE(m()->getComponent<ObjectMove>()->onMove);
    EXPECT_FALSE(near3(m()->localPosition(), c.start));
    tw->destroy(tw.find("rig"));
  }
}

TEST_F(MoversTest, ObjectMoveLoopsWrapsAndScalesAlongThePath) {
  rig(mover("ObjectMove", R"("scaleTo": 2, "moveFrom": [-100, 0], "moveTo": [100, 0])", {0, 0, 5}));
  seconds(0.5);
  EXPECT_TRUE(near3(m()->localPosition(), {0, 0, 5}));
  // Halfway along the path the scale is halfway from 1 to 2.
  EXPECT_TRUE(near3(m()->localScale(), {1.5f, 1.5f, 1.5f}));
  seconds(0.5);
  EXPECT_TRUE(near3(m()->localPosition(), {100, 0, 5}));
  // Cleared so that the counts below cover only the frame that wraps.
  tw.logs().clear();
  frames(1);  // past the end: back to the start, two lines
  EXPECT_TRUE(near3(m()->localPosition(), {-100, 0, 5}));
  EXPECT_EQ(tw.logs().count("stopTo: pos.x="), 1);
  EXPECT_EQ(tw.logs().count("stopTo: onMove=True loop=True"), 1);
  seconds(0.5);
  EXPECT_TRUE(near3(m()->localPosition(), {0, 0, 5}));  // running again
}

TEST_F(MoversTest, ObjectMoveFollowsTheTiltBothWaysAndStopsOnce) {
  rig(mover("ObjectMove",
            R"("accelerationRate": 1, "moveFrom": [-100, 0], "moveTo": [100, 0], "loop": false,
               "onFinishMessage": "done", "startFromAwake": false)"));
  auto& input = tw->service<engine::Input>();
  m()->setLocalPosition({0, 0, 0});
  input.setTilt({0.5f, 0, 0});
  // The speed is the path's 200 units over 1 s, times the tilt: at 0.5 that is 100 a second, or 50
  // units in this half second. The reversed tilt then takes back 25 in a quarter second.
  seconds(0.5);  // 200 units a second at full tilt
  EXPECT_TRUE(near3(m()->localPosition(), {50, 0, 0}));
  input.setTilt({-0.5f, 0, 0});
  seconds(0.25);
  EXPECT_TRUE(near3(m()->localPosition(), {25, 0, 0}));
  // From x 25 it is 125 units back to moveFrom, 1.25 s at this speed, so the end is passed within
  // this step.
  seconds(1.5);  // past moveFrom: placed at moveTo, stops, says it once
  EXPECT_TRUE(near3(m()->localPosition(), {100, 0, 0}));
  EXPECT_EQ(countOf(events, "done"), 1);
  seconds(1);
  EXPECT_TRUE(near3(m()->localPosition(), {100, 0, 0}));
  EXPECT_EQ(countOf(events, "done"), 1);
  input.clearTilt();
}

TEST_F(MoversTest, ObjectMoveTiltWithLoopWrapsAtBothEnds) {
  rig(mover("ObjectMove", R"("accelerationRate": 1, "moveFrom": [-100, 0], "moveTo": [100, 0])"));
  auto& input = tw->service<engine::Input>();
  input.setTilt({1, 0, 0});
  seconds(0.5);
  // Placed 10 units short of moveTo, so that a single frame at full tilt, 200 / 16 = 12.5 units,
  // goes past the end.
  m()->setLocalPosition({90, 0, 0});
  frames(1);  // a step of 12.5 passes moveTo
  EXPECT_TRUE(near3(m()->localPosition(), {-100, 0, 0}));
  input.setTilt({-1, 0, 0});
  frames(1);  // and one back passes moveFrom
  EXPECT_TRUE(near3(m()->localPosition(), {100, 0, 0}));
  input.clearTilt();
}

// Zero settings that divide: nothing turns into NaN, a run of no time ends at once.
TEST_F(MoversTest, ObjectMoveZeroSettingsStayFinite) {
  struct Case {
    const char* name;
    const char* settings;
    int finishes;
  };
  // The last field is how many finish messages are expected in one second. A run of no time
  // reports once even when looping, while a path of no length and a tilt-driven run with no time
  // report none.
  const Case cases[] = {
      {"no time", R"("moveTime": 0, "loop": false, "onFinishMessage": "done")", 1},
      {"no time, loop", R"("moveTime": 0, "onFinishMessage": "done")", 1},
      {"no length", R"("moveFrom": [5, 5], "moveTo": [5, 5], "scaleTo": 3, "onFinishMessage": "done")", 0},
      {"tilt, no time", R"("moveTime": 0, "accelerationRate": 1, "onFinishMessage": "done")", 0},
  };
  // Set for all the cases, though only the last one asks for tilt through accelerationRate.
  tw->service<engine::Input>().setTilt({1, 1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    rig(mover("ObjectMove", c.settings));
    seconds(1);
    EXPECT_TRUE(finite(m()->localPosition()));
    EXPECT_TRUE(finite(m()->localScale()));
    EXPECT_EQ(countOf(events, "done"), c.finishes);
    tw->destroy(tw.find("rig"));
  }
  tw->service<engine::Input>().clearTilt();
}

TEST_F(MoversTest, ObjectMoveAcceleratorStopsAtTheEndItPassed) {
  rig(mover("ObjectMoveAccelerator", R"("loop": false, "moveFrom": [0, 0], "moveTo": [0, 100])", {0, 0, 3}));
  EXPECT_TRUE(tw.logs().contains("==== m moveStart!"));
  seconds(2);
  // The object is placed exactly on moveTo after passing it, with its depth of 3 kept. No finish
  // message was set, so the log must stay empty.
  EXPECT_TRUE(near3(m()->localPosition(), {0, 100, 3}));
  EXPECT_FALSE(m()->getComponent<ObjectMoveAccelerator>()->onMove);
  EXPECT_TRUE(events.empty());
}

// ---- ObjectMoveTo ----------------------------------------------------------------

class MoveToTest : public MotionFixture {
 protected:
  // A run from x 10 to 110 in 1 s, so 100 units a second or 6.25 a frame. The settings are made
  // before any frame has run, and a test may change them further before stepping.
  ObjectMoveTo* mover(Vec3 at = {10, 0, 0}) {
    auto* c = make<ObjectMoveTo>("mt", at);
    c->moveVector = {100, 0, 0};
    c->scaleTo = {2, 2, 1};
    c->moveTime = 1;
    c->onCompleteMessage = "complete";
    c->onLoopMessage = "again";
    c->messageToStart = "start";
    c->messageToPause = "pause";
    c->messageToReset = "reset";
    return c;
  }
};

TEST_F(MoveToTest, HalfwayStartTakesHalfTheTimeThenFullRuns) {
  ObjectMoveTo* c = mover();
  c->startPhase = 0.5f;
  c->startOnAwake = true;
  c->loop = true;
  frames(1);  // placed halfway, then one frame of a run at 100 units a second
  // Halfway is 10 + 50 = 60, and one frame of movement adds 6.25.
  EXPECT_TRUE(near3(c->object().localPosition(), {66.25f, 0, 0}));
  // Seven frames, which with the one already run make the half second. The frame after them
  // delivers the loop message.
  seconds(0.4375);  // the first run ends after half the time
  frames(1);
  EXPECT_EQ(countOf(events, "again"), 1);
  EXPECT_TRUE(c->activated);
  seconds(0.5);
  EXPECT_EQ(countOf(events, "again"), 1);  // later runs take the whole second
  seconds(0.5);
  EXPECT_EQ(countOf(events, "again"), 2);
}

TEST_F(MoveToTest, EndsExactlyAtItsTargetAndReturnsToItsBase) {
  ObjectMoveTo* c = mover();
  frames(1);
  c->activateOnTap();
  seconds(0.5);
  EXPECT_TRUE(near3(c->object().localPosition(), {60, 0, 0}));
  // A start during the run changes nothing.
  c->CatchMessage("start");
  seconds(0.4375);
  // 15 frames after the tap the object is at 10 + 15 * 6.25 = 103.75. Had the second start begun a
  // new run, it would be well short of that.
  EXPECT_TRUE(near3(c->object().localPosition(), {103.75f, 0, 0}));
  // These two frames cover the end of the run, after which the object is back at its base with its
  // first scale.
  frames(2);
  EXPECT_EQ(countOf(events, "complete"), 1);
  EXPECT_TRUE(near3(c->object().localPosition(), {10, 0, 0}));
  EXPECT_TRUE(near3(c->object().localScale(), {1, 1, 1}));
  EXPECT_FALSE(c->activated);
}

TEST_F(MoveToTest, PauseHoldsAndStartResumes) {
  ObjectMoveTo* c = mover();
  frames(1);
  c->activateOnTap();
  seconds(0.25);
  c->CatchMessage("pause");
  const Vec3 held = c->object().localPosition();
  seconds(1);
  EXPECT_TRUE(near3(c->object().localPosition(), held));
  // The start message picks up the paused run instead of beginning a new one. The 0.75 s still to
  // go fit in the second stepped below, which ends with a single completion.
  c->CatchMessage("start");
  seconds(0.5);
  EXPECT_GT(c->object().localPosition().x, held.x);
  seconds(0.5);
  EXPECT_EQ(countOf(events, "complete"), 1);
}

TEST_F(MoveToTest, ResetJumpsBackAndCompletes) {
  ObjectMoveTo* c = mover();
  frames(1);
  c->activateOnTap();
  seconds(0.5);
  // A reset counts as a completion: the message goes out once, and the following second shows that
  // the old run does not finish again.
  c->CatchMessage("reset");
  frames(1);
  EXPECT_TRUE(near3(c->object().localPosition(), {10, 0, 0}));
  EXPECT_EQ(countOf(events, "complete"), 1);
  seconds(1);
  EXPECT_EQ(countOf(events, "complete"), 1);
}

// The default zero offset: each looping run ends at the next animation update,
// one per frame, never several within a frame, and nothing becomes NaN.
TEST_F(MoveToTest, ZeroOffsetLoopCompletesOncePerFrame) {
  // Built directly rather than with mover(), which would set an offset; the default moveVector is
  // zero.
  auto* c = make<ObjectMoveTo>("mt", {5, 5, 0});
  c->loop = true;
  c->onLoopMessage = "again";
  frames(1);
  c->activateOnTap();
  frames(4);
  // Four frames give exactly four loops. Restarting within the same update would give more, or
  // never return.
  EXPECT_EQ(countOf(events, "again"), 4);
  EXPECT_TRUE(near3(c->object().localPosition(), {5, 5, 0}));
  EXPECT_TRUE(tw.logs().contains("has no moveVector"));
}

// ---- ObjectMoveToGenerator ----------------------------------------------------------

TEST_F(MotionFixture, GeneratorMakesClonesAndScattersAll) {
  auto* g = make<ObjectMoveToGenerator>("gen", {0, 0, 0});
  place("a", {}, &g->object());
  place("b", {}, &g->object());
  // Two children exist, so three clones are added to reach five.
  g->number = 5;
  g->range = {200, 100};
  g->moveVector = {0, 50, 0};
  g->moveTimeMin = 2;
  g->moveTimeMax = 3;
  g->loop = true;
  g->startMove();
  ASSERT_EQ(g->object().children().size(), 5u);
  // The settings must reach the two original children as well as the clones, and each is scattered
  // within 200 in x and 100 in y either side of the generator.
  for (Object* c : g->object().children()) {
    auto* mt = c->getComponent<ObjectMoveTo>();
    ASSERT_NE(mt, nullptr);
    EXPECT_EQ(mt->moveVector, Vec3(0, 50, 0));
    EXPECT_TRUE(mt->loop);
    EXPECT_GE(mt->moveTime, 2);
    EXPECT_LE(mt->moveTime, 3);
    EXPECT_LE(std::abs(c->localPosition().x), 200);
    EXPECT_LE(std::abs(c->localPosition().y), 100);
  }
}

TEST_F(MotionFixture, GeneratorWithoutChildrenLogsOnce) {
  auto* g = make<ObjectMoveToGenerator>("gen");
  g->number = 3;
  // Three are asked for but there is nothing to copy, so no child appears and the log gets one
  // line, not one per missing clone.
  g->startMove();
  EXPECT_TRUE(g->object().children().empty());
  EXPECT_EQ(tw.logs().count("has no child to clone"), 1);
}

}  // namespace
}  // namespace motion_test
