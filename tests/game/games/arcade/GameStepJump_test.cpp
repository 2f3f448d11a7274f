// The stepping stones on their demo scene: crossed by an oracle that steps or
// jumps onto the next place, failed by jumps into the middle of long logs, a
// fish that dives under the walker (nothing during the intro, one mistake per
// landing during play), and rows whose prototypes leave no choice.
#include "engine/core/Log.h"
#include "game/games/arcade/GameStepJump.h"
#include "game/games/arcade/GameStepJump_Step.h"
#include "tests/game/games/arcade/HopFixture.h"

namespace {

using game::GameStepJump;

class StepJumpTest : public testing_support::HopFixture {
 protected:
  static constexpr const char* kScene = "demo-step-jump";

  json withProtos(const json& protos) {
    json scene = demoScene(kScene);
    settings(scene, "GameStepJump")["stepProtos"] = protos;
    return scene;
  }
  engine::Object* button(GameStepJump* g, const char* name) { return g->findWithNameDeep(name); }
  // The place a move of `places` would land on, or null.
  game::GameStepJump_Step* landing(GameStepJump* g, int places) {
    return g->FindStep(g->walkerBasePos + engine::Vec3{g->stepDir * g->stepSize * static_cast<float>(places), 0, 0});
  }
  bool idle(GameStepJump* g) { return stepUntil([&] { return !g->isMoving || g->HasEnded(); }, 3); }
};

TEST_F(StepJumpTest, ThirtyPlacesCoveredWin) {
  standIn(kScene, withProtos({"steps-stone", "steps-log"}));
  GameStepJump* g = play<GameStepJump>(kScene);
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  const engine::Vec3 start = g->walkerObj->position();
  for (int move = 0; move < 40 && !g->HasEnded(); ++move) {
    ASSERT_TRUE(idle(g));
    if (g->HasEnded()) break;
    const bool step = landing(g, 1) != nullptr;
    ASSERT_TRUE(step || landing(g, 2)) << "nothing to land on at move " << move;
    pressOnce(button(g, step ? "button-step" : "button-jump"));
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_GE(g->count, 30);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_NEAR(g->walkerObj->position().x, start.x, g->stepRadius) << "the walker keeps its place";
  pressOnce(button(g, "button-step"));
  seconds(1);
  EXPECT_GE(g->count, 30);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(StepJumpTest, ThreeMovesIntoTheWaterFail) {
  // Logs three places long: a jump from the start of one lands in its middle.
  json scene = withProtos({"steps-log"});
  json* log = named(scene["objects"], "log");
  (*log)["components"][0]["stepCount"] = 3;
  standIn(kScene, scene);
  GameStepJump* g = play<GameStepJump>(kScene);
  ASSERT_TRUE(g);
  for (int mistake = 1; mistake <= 3; ++mistake) {
    SCOPED_TRACE(mistake);
    ASSERT_TRUE(idle(g));
    EXPECT_EQ(landing(g, 2), nullptr);
    pressOnce(button(g, "button-jump"));
    ASSERT_TRUE(stepUntil([&] { return g->failCount == mistake; }, 2));
    EXPECT_TRUE(tw->logs().contains("step == null"));
    EXPECT_EQ(g->count, 0);
    EXPECT_EQ(display(g)->circleValue, 3 - mistake);
  }
  // No move meanwhile; the fail menu after the fail sound.
  pressOnce(button(g, "button-step"));
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->failCount, 3);
  EXPECT_EQ(eventCount("StartFailed"), 2);
}

TEST_F(StepJumpTest, ADivingFishCostsNothingInTheIntroAndOneMistakeALanding) {
  // Only fish, quick to dive; the first place is a fish too (nothing else qualifies).
  json scene = withProtos({"steps-fish"});
  json& fish = (*named(scene["objects"], "PROTOS"))["children"][2]["components"][0];
  fish["showTime"] = 0.5;
  fish["outTime"] = 0.25;
  fish["hideTime"] = 1.5;
  fish["wayRateFrom"] = 0;
  standIn(kScene, scene);
  GameStepJump* g = open<GameStepJump>(kScene);
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->currStep);
  ASSERT_TRUE(stepUntil([&] { return !g->currStep->IsAvailable(); }, 3));
  seconds(0.5);
  EXPECT_EQ(g->failCount, 0) << "a dive during the intro counted";

  startLevel(g);
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 6)) << "a dive under the walker in play costs a mistake";
  // Put back on the same fish while it is under water: no further mistake.
  seconds(1.5);
  EXPECT_EQ(g->failCount, 1);
  EXPECT_FALSE(g->HasEnded());
}

TEST_F(StepJumpTest, PlacesOfLengthZeroCountAsOneAndTheFillEnds) {
  json scene = withProtos({"steps-stone"});
  (*named(scene["objects"], "stone"))["components"][0]["stepCount"] = 0;
  standIn(kScene, scene);
  GameStepJump* g = play<GameStepJump>(kScene);
  ASSERT_TRUE(g);
  ASSERT_GT(g->steps->children().size(), 4u);
  pressOnce(button(g, "button-step"));
  ASSERT_TRUE(idle(g));
  EXPECT_EQ(g->count, 1);
}

TEST_F(StepJumpTest, WhenNoPlaceQualifiesTheWalkerStays) {
  json scene = withProtos({"steps-stone"});
  (*named(scene["objects"], "stone"))["components"][0]["wayRateFrom"] = 0.5;
  standIn(kScene, scene);
  GameStepJump* g = play<GameStepJump>(kScene);
  ASSERT_TRUE(g);
  EXPECT_EQ(tw->logs().count("no place qualifies"), 1);
  pressOnce(button(g, "button-step"));
  input().pressKey(engine::Key::Left);
  seconds(1);
  EXPECT_FALSE(g->isMoving);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(g->count, 0);
}

}  // namespace
