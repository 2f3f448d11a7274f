// The rope jump: a finish within a jump won in one jump, one out of reach
// failed after five falls, the demo's stump, rope and flag played through by
// climbing to the right segment, and buttons that do nothing outside the level.
#include "game/games/paths/GameRopeJump.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "tests/game/games/paths/RunJumpFixture.h"

namespace {

using game::GameRopeJump;

class RopeJumpTest : public testing_support::RunJumpFixture {
 protected:
  // A start platform and the finish `finishX` to its right, on one level.
  void writeGap(float finishX, const std::string& jumperName = "JUMPER",
                const std::string& times = R"("timeGold": 0, "timeSilver": 0, "timeCooper": 0)") {
    const std::string platform =
        R"("tag": "POINT", "components": [{"type": "MeshRenderer", "material": "run"},
           {"type": "SpriteTextureMap2D", "pictureName": "rope-platform.png"},
           {"type": "BoxCollider", "center": [0, -30, 0], "size": [200, 60, 40]}])";
    content.write("scenes/rope-gap.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
  "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "rope-game", "components": [
   {"type": "GameRopeJump", "clipJump": "ropejump-jump", "clipFail": "ropejump-fall"},
   {"type": "DemoLevel", "id": "rope-gap", )" + times + R"(}],
  "children": [
   {"name": "LOCATION", "children": [{"name": "TARGETS", "children": [
     {"name": "start", "position": [-300, -100, 0], )" + platform + R"(,
      "children": [{"name": ")" + jumperName + R"(", "position": [0, 0, -5], "children": [{"name": "body"}]}]},
     {"name": "FINISH", "position": [)" + std::to_string(-300 + finishX) + R"(, -100, 0], )" + platform + R"(}]}]},
   {"name": "button-jump", "position": [400, -300, -20], "components": [{"type": "MeshRenderer", "material": "run"},
     {"type": "SpriteTextureMap2D", "pictureName": "button-jump.png"},
     {"type": "TouchObject"}, {"type": "BoxCollider", "size": [140, 140, 10]}]}]}
]})");
  }
  engine::Object* jumperOf(GameRopeJump* g) { return g->findWithNameDeep("JUMPER"); }
  bool standing(GameRopeJump* g) { return !g->jumping && !g->climbing; }
  // Waits until the jumper stands (or the level ended) after a button.
  bool settle(GameRopeJump* g) {
    return stepUntil([&] { return g->HasEnded() || standing(g); }, 5);
  }
};

TEST_F(RopeJumpTest, FinishWithinAJumpWinsInOneJumpWithThreeStars) {
  writeGap(250);
  GameRopeJump* g = play<GameRopeJump>("rope-gap");
  ASSERT_TRUE(g && g->Playable());
  EXPECT_FLOAT_EQ(g->finishDist, 250);
  tapButton(g, "button-jump");
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  EXPECT_EQ(g->lastTarget.get(), g->finishTarget.get());
  EXPECT_EQ(jumperOf(g)->parent(), g->finishTarget.get());
  EXPECT_NEAR(jumperOf(g)->position().x, -50, 0.01) << "placed on the finish's point";
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  // Once won, another tap starts no jump.
  tapButton(g, "button-jump");
  seconds(1);
  EXPECT_EQ(jumperOf(g)->parent(), g->finishTarget.get());
}

TEST_F(RopeJumpTest, FinishOutOfReachFailsAfterFiveFallsEachBackOnTheStart) {
  writeGap(600);
  GameRopeJump* g = play<GameRopeJump>("rope-gap");
  ASSERT_TRUE(g && g->Playable());
  engine::Object* start = g->lastTarget.get();
  const engine::Vec3 home = jumperOf(g)->position();
  for (int fall = 1; fall <= 5; ++fall) {
    SCOPED_TRACE(fall);
    tapButton(g, "button-jump");
    step();
    ASSERT_TRUE(g->jumping);
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g->failCount, fall);
    EXPECT_EQ(display(g)->circleValue, 5 - fall);
    if (fall < 5) {
      EXPECT_EQ(jumperOf(g)->parent(), start) << "back where it jumped from";
      EXPECT_NEAR(jumperOf(g)->position().x, home.x, 0.01);
      EXPECT_NEAR(jumperOf(g)->position().y, home.y, 0.01);
      EXPECT_FALSE(g->HasEnded());
    }
  }
  EXPECT_LT(jumperOf(g)->position().y, home.y - 500) << "the fifth fall does not come back";
  step();
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->currStars(), 0);
  // Nothing the player does after the fail counts.
  tapButton(g, "button-jump");
  seconds(3);
  EXPECT_EQ(g->failCount, 5);
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(RopeJumpTest, LandingOnTheFinishAfterTheTimerFailedWinsNothing) {
  writeGap(250, "JUMPER", R"("timeGold": 0.1, "timeSilver": 0.2, "timeCooper": 0.3)");
  GameRopeJump* g = play<GameRopeJump>("rope-gap");
  ASSERT_TRUE(g && g->Playable());
  tapButton(g, "button-jump");
  ASSERT_TRUE(g->jumping);
  // The level timer fails the level during the jump.
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 1));
  ASSERT_TRUE(g->jumping) << "still in the air";
  seconds(2);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_NE(g->lastTarget.get(), g->finishTarget.get());
}

TEST_F(RopeJumpTest, JumpButtonBeforeTheStartDoesNothing) {
  writeGap(250);
  GameRopeJump* g = open<GameRopeJump>("rope-gap");
  ASSERT_TRUE(g);
  seconds(1.5);  // the intro stands
  tapButton(g, "button-jump");
  seconds(1.5);
  EXPECT_FALSE(g->jumping);
  EXPECT_NE(g->lastTarget.get(), g->finishTarget.get());
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(RopeJumpTest, MissingJumperLeavesTheGameInert) {
  writeGap(250, "SOMEONE");
  GameRopeJump* g = play<GameRopeJump>("rope-gap");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->Playable());
  EXPECT_EQ(tw->logs().count("no jumper \"JUMPER\""), 1);
  tapButton(g, "button-jump");
  seconds(2);
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(RopeJumpTest, DemoPlayedThroughStumpRopeAndFlag) {
  GameRopeJump* g = play<GameRopeJump>("demo-rope-jump");
  ASSERT_TRUE(g && g->Playable());
  engine::Object* finish = g->finishTarget.get();
  // The oracle: jump while the finish is out of a jump's reach or the jumper
  // stands high enough for it; on a rope below the finish, climb up first.
  int jumps = 0;
  for (int move = 0; move < 12 && !g->HasEnded(); ++move) {
    engine::Object* on = g->lastTarget.get();
    const bool onRope = on->tag() != "POINT";
    if (onRope && finish->position().y - on->position().y > 120) {
      tapButton(g, "button-up");
    } else {
      tapButton(g, "button-jump");
      ++jumps;
    }
    step();
    ASSERT_TRUE(settle(g)) << "after move " << move;
    ASSERT_EQ(g->failCount, 0) << "fell at move " << move << " from " << on->name();
  }
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(jumps, 3) << "stump, rope, flag";
  EXPECT_EQ(g->lastTarget.get(), finish);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(RopeJumpTest, JumpFromTheLowestRopeSegmentFallsAndReturnsToIt) {
  GameRopeJump* g = play<GameRopeJump>("demo-rope-jump");
  ASSERT_TRUE(g);
  for (int i = 0; i < 2; ++i) {
    tapButton(g, "button-jump");
    step();
    ASSERT_TRUE(settle(g));
  }
  ASSERT_EQ(g->lastTarget->name(), "rope-4") << "the rope is caught at its lowest segment in reach";
  // Down from the lowest segment leads nowhere.
  tapButton(g, "button-down");
  step();
  EXPECT_FALSE(g->climbing);
  tapButton(g, "button-jump");
  step();
  ASSERT_TRUE(settle(g));
  EXPECT_EQ(g->failCount, 1);
  EXPECT_EQ(g->lastTarget->name(), "rope-4");
  EXPECT_EQ(jumperOf(g)->parent(), g->lastTarget.get());
  // Climbing up one segment and back down.
  tapButton(g, "button-up");
  step();
  ASSERT_TRUE(settle(g));
  EXPECT_EQ(g->lastTarget->name(), "rope-3");
  tapButton(g, "button-down");
  step();
  ASSERT_TRUE(settle(g));
  EXPECT_EQ(g->lastTarget->name(), "rope-4");
}

}  // namespace
