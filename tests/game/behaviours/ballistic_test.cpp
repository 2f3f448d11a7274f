// Ballistic flight: the closed-form path, the throw at a point, the ends of a
// flight (floor first, target, obstacle over target) and the refused throws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/behaviours/ObjectBallistic.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace {

using engine::Vec3;
using game::ObjectBallistic;
using motion_test::near3;

TEST(BallisticPath, ClosedFormFunctions) {
  // x is 1 + 4 * 2 = 9 and y is 2 + 10 * 2 - 9.8 * 2 * 2 / 2 = 2.4. z stays at 3 although the
  // velocity has a z of 7: the flight keeps to the xy plane.
  EXPECT_TRUE(near3(ObjectBallistic::calcPos({1, 2, 3}, {4, 10, 7}, 2, 9.8f), {9, 2 + 20 - 19.6f, 3}));
  // With no sideways speed x says nothing about the time, so the height asked for is the start
  // height, 7, whatever x is.
  for (float x : {-50.0f, 0.0f, 80.0f}) EXPECT_FLOAT_EQ(ObjectBallistic::calcY({5, 7, 0}, x, {0, 10, 0}, 9.8f), 7);
  // calcY agrees with calcPos along the path.
  const Vec3 v{3, 20, 0};
  // After 1.5 the ball is at x = 10 + 3 * 1.5 = 14.5; calcY has to work back from that x to the
  // same time and so to the same height.
  const Vec3 p = ObjectBallistic::calcPos({10, 0, 0}, v, 1.5f, 9.8f);
  EXPECT_NEAR(ObjectBallistic::calcY({10, 0, 0}, p.x, v, 9.8f), p.y, 1e-4);
}

struct MaxDistCase {
  Vec3 v;
  // Height of the landing level relative to the start of the throw; negative is below it.
  float yTo;
  float want;  // NaN: never reached
};

// For a level landing the flight lasts 2 * 4 / 9.8, and 3 times that is about 2.45. Landing 10
// lower takes the later root, (4 + sqrt(16 + 2 * 9.8 * 10)) / 9.8, about 1.89, so the distance is
// about 5.68. The top of this path is only 16 / 19.6, about 0.82, above the start.
TEST(BallisticPath, MaxDistance) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const MaxDistCase cases[] = {
      {{3, 4, 0}, 0, 3 * 8 / 9.8f},
      {{3, 4, 0}, -10, 3 * (4 + std::sqrt(16.0f + 196)) / 9.8f},
      {{3, 4, 0}, 10, nan},  // the top of the path is below 10
  };
  for (const auto& c : cases) {
    const float got = ObjectBallistic::calcMaxDist(c.v, c.yTo, 9.8f);
    // NaN is not near anything, itself included, so the unreachable case needs its own check.
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(got)) << c.yTo;
    } else {
      EXPECT_NEAR(got, c.want, 1e-4) << c.yTo;
    }
  }
}

// Scene files reach every setting by name; a misspelt registration shows here.
TEST(BallisticScene, SceneFilesSetTheSettings) {
  testing_support::TestWorld tw;
  // Drops what building the world may have logged, so that the count below covers the loading
  // alone.
  tw.logs().clear();
  tw.load(R"({"objects": [{"name": "ball", "components": [{"type": "ObjectBallistic", "velocity": [1, 2, 0],
    "timeRate": 5, "g": 20, "floorY": -300, "targetName": "goal", "targetTag": "cup", "targetRadius": 40,
    "obstacleTag": "rock", "startOnAwake": false, "onObstacleMessage": "o", "onFloorMessage": "f",
    "onTargetMessage": "t"}]}]})");
  EXPECT_EQ(tw.logs().count(engine::log::Level::Warning), 0) << tw.logs().all();
  auto* b = tw.find("ball")->getComponent<ObjectBallistic>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->velocity, Vec3(1, 2, 0));
  EXPECT_EQ(b->timeRate, 5);
  EXPECT_EQ(b->g, 20);
  EXPECT_EQ(b->floorY, -300);
  // Joining the three names checks them at once and in order, so two settings swapped with each
  // other would show as well.
  EXPECT_EQ(b->targetName + b->targetTag + b->obstacleTag, "goalcuprock");
  EXPECT_EQ(b->targetRadius, 40);
  EXPECT_FALSE(b->startOnAwake);
  EXPECT_EQ(b->onObstacleMessage + b->onFloorMessage + b->onTargetMessage, "oft");
}

class BallisticTest : public motion_test::MotionFixture {
 protected:
  // Makes a ball that waits for the test to throw it and that records each way a flight can end,
  // with the id of the object met. The frame run at the end takes the ball past its first update
  // before any throw.
  ObjectBallistic* ball(Vec3 p = {}) {
    auto* b = make<ObjectBallistic>("ball", p);
    b->startOnAwake = false;
    b->onFloorMessage = "FLOOR";
    b->onTargetMessage = "TARGET";
    b->onObstacleMessage = "OBSTACLE";
    b->onFloorAction = [this] { actions.push_back("floor"); };
    b->onTargetAction = [this](int64_t id) { actions.push_back("target:" + std::to_string(id)); };
    b->onObstacleAction = [this](int64_t id) { actions.push_back("obstacle:" + std::to_string(id)); };
    frames();
    return b;
  }
  std::vector<std::string> actions;
};

// One second of flight counts as 10 units of path time, so the velocity needed is the offset / 10,
// plus 9.8 * 10 / 2 = 49 upwards to make up for gravity. The first case gives {30, 59}, and 59 *
// 10 - 490 = 100 is the height asked for. A throw at its own place goes straight up and comes
// back.
TEST_F(BallisticTest, ThrowAtAPointArrivesAfterThatTime) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {{{0, 0, 0}, {300, 100, 0}}, {{-200, 50, 0}, {100, -100, 0}}, {{0, 0, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    ObjectBallistic* b = ball(c.from);
    // A throw needs a target object or a tag to be accepted. This tag matches nothing and the
    // floor is far below, so nothing ends the flight before the point is reached.
    b->targetTag = "nothing-has-it";
    b->floorY = -1e6f;
    b->Throw(c.to, 1);
    EXPECT_TRUE(near3(b->velocity, {(c.to.x - c.from.x) / 10, (c.to.y - c.from.y) / 10 + 49, 0}));
    seconds(1);
    EXPECT_TRUE(near3(b->object().position(), c.to, 1e-2f)) << c.to.x << "," << c.to.y;
    // Reaching the point does not end the flight: only a target, an obstacle or the floor does.
    EXPECT_TRUE(b->isFlying());
    b->object().world().destroy(&b->object());
  }
}

TEST_F(BallisticTest, TargetObjectModeEndsOnFloorFirstThenByDistance) {
  struct Case {
    float targetY, floorY;
    bool deactivate;
    std::vector<std::string> wantEvents, wantActions;
  };
  // The target is found by name; its id is filled in below.
  const Case cases[] = {
      {200, -1000, false, {"TARGET"}, {"target"}},
      {-300, -100, false, {"FLOOR"}, {"floor"}},  // below the floor: never reached
      {200, -1000, true, {"TARGET"}, {}},         // deactivated: the message, no action
  };
  for (const auto& c : cases) {
    events.clear();
    actions.clear();
    engine::Object* goal = place("goal", {400, c.targetY, 0});
    ObjectBallistic* b = ball();
    b->floorY = c.floorY;
    b->Throw(goal, 1);
    // Switched off after the throw, so the flight already has its target and must still end there.
    if (c.deactivate) goal->setActive(false);
    // Twice the throw time, which also gives a second ending the chance to show up in the lists.
    seconds(2);
    EXPECT_FALSE(b->isFlying());
    EXPECT_EQ(events, c.wantEvents) << c.targetY;
    std::vector<std::string> want = c.wantActions;
    if (!want.empty() && want[0] == "target") want[0] = "target:" + std::to_string(goal->id());
    EXPECT_EQ(actions, want) << c.targetY;
    tw->destroy(goal);
    tw->destroy(&b->object());
  }
}

// The target goes away in mid-flight, so the ball can no longer end by reaching it and falls past
// its height to the floor. Having exactly one message and one action shows that no target ending
// came as well.
TEST_F(BallisticTest, DeletedTargetEndsOnTheFloorWithoutCrash) {
  engine::Object* goal = place("goal", {400, 0, 0});
  ObjectBallistic* b = ball({0, 10, 0});
  b->floorY = -200;
  b->Throw(goal, 1);
  frames(3);
  tw->destroy(goal);
  seconds(3);
  EXPECT_FALSE(b->isFlying());
  EXPECT_EQ(events, std::vector<std::string>{"FLOOR"});
  EXPECT_EQ(actions, std::vector<std::string>{"floor"});
}

// Both contacts arrive between two frames, and the obstacle has to win even when the target was
// reported first. A contact therefore may not settle the flight by itself; the outcome has to wait
// until both are known.
TEST_F(BallisticTest, ObstacleWinsOverTargetInEitherOrder) {
  engine::Object* rock = place("rock", {1000, 1000, 0});
  rock->setTag("rock");
  engine::Object* cup = place("cup", {-1000, 1000, 0});
  cup->setTag("cup");
  const engine::Contact hitRock{rock, "rock", {{{}, {0, 1, 0}}}, {}};
  const engine::Contact hitCup{cup, "cup", {{{}, {0, 1, 0}}}, {}};
  for (bool obstacleFirst : {true, false}) {
    actions.clear();
    ObjectBallistic* b = ball({0, 100, 0});
    b->targetTag = "cup";
    b->obstacleTag = "rock";
    b->velocity = {1, 5, 0};
    b->Throw();
    frames();
    b->OnContactBegin(obstacleFirst ? hitRock : hitCup);
    b->OnContactBegin(obstacleFirst ? hitCup : hitRock);
    frames();
    EXPECT_FALSE(b->isFlying());
    EXPECT_EQ(actions, std::vector<std::string>{"obstacle:" + std::to_string(rock->id())}) << obstacleFirst;
    tw->destroy(&b->object());
  }
}

TEST_F(BallisticTest, TargetBumpPutsTheObjectWhereThePathMetTheTarget) {
  // A wall tagged "cup" at x = 150..250; the ball flies level through it and the
  // bump is reported late, past the wall.
  engine::Object* wall = place("wall", {200, 0, 0});
  wall->setTag("cup");
  wall->addComponent<engine::BoxCollider>()->size = {100, 400, 100};
  ObjectBallistic* b = ball({0, 0, 0});
  b->targetTag = "cup";
  b->floorY = -1e6f;
  // Without gravity the path is a level line at y = 0, so it enters the wall exactly at its near
  // face, x = 150.
  b->g = 0;
  b->velocity = {40, 0, 0};  // 400 units a second
  b->Throw();
  seconds(1);
  // The ball must already be beyond the far face at 250, or the move back to 150 would not be
  // tested.
  ASSERT_GT(b->object().position().x, 300);
  b->OnContactBegin({wall, "cup", {{{}, {-1, 0, 0}}}, {}});
  frames();
  EXPECT_FALSE(b->isFlying());
  EXPECT_TRUE(near3(b->object().position(), {150, 0, 0}, 0.5f));
  EXPECT_EQ(actions, std::vector<std::string>{"target:" + std::to_string(wall->id())});
  EXPECT_EQ(events, std::vector<std::string>{"TARGET"});
}

TEST_F(BallisticTest, RefusedThrowsStayPutAndWriteNoNaN) {
  engine::log::Capture log;
  ObjectBallistic* b = ball({10, 20, 0});
  // Neither a target object nor a tag: nothing could end the flight.
  b->targetName = "missing";
  b->Throw();
  EXPECT_FALSE(b->isFlying());
  EXPECT_TRUE(log.contains("no target object and no target tag"));
  // A throw time that is zero or negative.
  b->targetTag = "cup";
  for (float dt : {0.0f, -1.0f}) {
    // Set again in each pass, so the check after the throw shows that a refused throw leaves the
    // velocity as it was.
    b->velocity = {1, 2, 0};
    b->Throw({100, 100, 0}, dt);
    EXPECT_TRUE(near3(b->velocity, {1, 2, 0})) << dt;
    EXPECT_FALSE(b->isFlying()) << dt;
  }
  // The cast makes this a throw at an object, and a null one must leave the ball where it is.
  b->Throw(static_cast<engine::Object*>(nullptr), 1);
  frames(5);
  EXPECT_TRUE(near3(b->object().position(), {10, 20, 0}));
  EXPECT_TRUE(log.contains("not above zero"));
}

TEST_F(BallisticTest, StartOnAwakeThrowsAtTheFirstFrameAndRecordsThePath) {
  // Made without ball(), which turns startOnAwake off; this test relies on its default. The
  // settings are in place before the first frame, when the throw happens.
  auto* b = make<ObjectBallistic>("ball", {0, 0, 0});
  b->targetTag = "cup";
  b->floorY = -1e6f;
  b->velocity = {10, 0, 0};
  frames(5);
  EXPECT_TRUE(b->isFlying());
  // One fewer than the frames run, since the first of them may go on starting the flight.
  EXPECT_GE(b->getPosList().size(), 4u);
  EXPECT_GT(b->object().position().x, 0);
  // After stopFly later frames must leave the ball where it is, though neither floor nor target
  // was reached.
  b->stopFly();
  const Vec3 p = b->object().position();
  frames(3);
  EXPECT_TRUE(near3(b->object().position(), p));
}

}  // namespace
