// The swamp on its demo scene: hopped across by an oracle that holds the safe
// side's button, failed by hopping into gaps, the weighted pick of pads by
// their step windows, sinking pads, and a scene without its hopper.
#include <set>

#include "engine/core/Log.h"
#include "game/games/arcade/GameSwampJump.h"
#include "tests/game/games/arcade/HopFixture.h"

namespace {

using game::GameSwampJump;

// Runs the swamp game frame by frame on its demo scene or on an edited copy. An edited copy goes
// to standIn before play or open, since standIn writes the scene and starts a new world. The tests
// then read the pads round the hopper from the game's grid, press a button for one frame and step
// until the hopper's state or a counter changes. The random source is seeded afresh at set-up and
// again by standIn, so the draws of each test start from the same point.
class SwampTest : public testing_support::HopFixture {
 protected:
  static constexpr const char* kScene = "demo-swamp-jump";

  // A short course of plain and sinking pads only.
  json shortCourse(int steps) {
    json scene = demoScene(kScene);
    json& s = settings(scene, "GameSwampJump");
    s["gameStepsMax"] = steps;
    s["itemsProtos"] = json::array({"swamp-pad", "swamp-pad-sink"});
    // One triple per prototype, in the same order. A window from 0 to -1 has no end, so both pads
    // may come at every step.
    s["itemsProperties"] = json::array({json::array({0, 3, -1}), json::array({0, 1, -1})});
    return scene;
  }
  // A gap is a null object and counts as unsafe. The tag is read at the moment of the call, so a
  // pad that changes with time can give another answer later.
  static bool safe(engine::Object* o) { return o && o->tag() == "ITEM"; }
  // The side (-1, +1) whose next pad is safe, else 0.
  static int safeSide(GameSwampJump* g) {
    const int ix = static_cast<int>(g->indexJumper.x), iy = static_cast<int>(g->indexJumper.y);
    // The right side is tried first, so with two safe pads ahead the answer is 1.
    if (safe(g->getItem(ix + 1, iy + 1))) return 1;
    if (safe(g->getItem(ix - 1, iy + 1))) return -1;
    return 0;
  }
  bool landed(GameSwampJump* g) {
    // The end of the game also counts, so a last hop that finishes the level does not run into the
    // 3 s limit.
    return stepUntil([&] { return g->jumperState == GameSwampJump::JumperState::IDLE || g->HasEnded(); }, 3);
  }
  // Holds the button of the side for one frame.
  void hop(GameSwampJump* g, int side) { pressOnce(side < 0 ? g->buttonLeft.get() : g->buttonRight.get()); }
};

TEST_F(SwampTest, EveryHopOnTheSafeSideWinsWithThreeStars) {
  standIn(kScene, shortCourse(10));
  GameSwampJump* g = play<GameSwampJump>(kScene);
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  const float startY = g->jumperObj->position().y;
  for (int i = 0; i < 10 && !g->HasEnded(); ++i) {
    ASSERT_TRUE(landed(g));
    const int side = safeSide(g);
    ASSERT_NE(side, 0) << "a way always goes on, hop " << i;
    hop(g, side);
  }
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(g->gameSteps, 10);
  EXPECT_FLOAT_EQ(g->jumperObj->position().y, startY) << "the hopper keeps its height";
  // After the end the buttons hop no more.
  pressOnce(g->buttonRight.get());
  seconds(1);
  EXPECT_EQ(g->gameSteps, 10);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(SwampTest, HopsIntoGapsCarryTheHopperOnAndTheThirdFails) {
  json scene = shortCourse(20);
  // With one way and no empty prototypes, the side opposite the safe pad holds nothing to stand
  // on.
  settings(scene, "GameSwampJump")["waysCount"] = 1;
  settings(scene, "GameSwampJump")["emptyProtos"] = json::array();
  standIn(kScene, scene);
  GameSwampJump* g = play<GameSwampJump>(kScene);
  ASSERT_TRUE(g);
  for (int mistake = 1; mistake <= 3; ++mistake) {
    SCOPED_TRACE(mistake);
    ASSERT_TRUE(landed(g));
    const int side = safeSide(g);
    ASSERT_NE(side, 0);
    hop(g, -side);  // into the gap beside the way
    ASSERT_TRUE(stepUntil([&] { return g->failCount == mistake; }, 2));
    // The hop into the gap is itself a step, so after the second mistake both counters read 2.
    EXPECT_EQ(g->gameSteps, mistake) << "a rescue hop counts no step";
    EXPECT_EQ(display(g)->circleValue, 3 - mistake);
    // Carried on to a safe pad ahead.
    ASSERT_TRUE(stepUntil([&] { return g->jumperState == GameSwampJump::JumperState::IDLE; }, 2));
    // The third mistake ends the game, so the pad under the hopper matters only after the first
    // two.
    if (mistake < 3) {
      EXPECT_TRUE(safe(g->getItem(static_cast<int>(g->indexJumper.x), static_cast<int>(g->indexJumper.y))));
    }
  }
  seconds(0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  pressOnce(g->buttonLeft.get());
  seconds(1);
  EXPECT_EQ(g->failCount, 3);
  EXPECT_EQ(g->gameSteps, 3);
  EXPECT_EQ(eventCount("StartFailed"), 2);
}

TEST_F(SwampTest, PressesBeforeTheStartHopNot) {
  // The scene is opened but not played, so both presses below come before the start.
  GameSwampJump* g = open<GameSwampJump>(kScene);
  ASSERT_TRUE(g);
  seconds(1.5);
  pressOnce(g->buttonRight.get());
  input().pressKey(engine::Key::Left);
  seconds(1);
  EXPECT_EQ(g->gameSteps, 0);
  EXPECT_EQ(g->failCount, 0);
  // The field: 7 columns, 8 rows, the hopper in row 2, column 3, the rows below empty.
  EXPECT_EQ(g->NX, 7);
  EXPECT_EQ(g->NY, 8);
  EXPECT_EQ(g->indexJumper.x, 3);
  EXPECT_EQ(g->indexJumper.y, 2);
  EXPECT_FALSE(g->itemsField.hasRow(0));
  EXPECT_TRUE(safe(g->getItem(3, 2)));
}

TEST_F(SwampTest, StandingOnASinkingPadUntilItSinksIsAMistake) {
  json scene = shortCourse(10);
  settings(scene, "GameSwampJump")["itemsProtos"] = json::array({"swamp-pad-sink"});
  // The list of triples is cut along with the prototypes to keep one for each.
  settings(scene, "GameSwampJump")["itemsProperties"] = json::array({json::array({0, 1, -1})});
  standIn(kScene, scene);
  GameSwampJump* g = play<GameSwampJump>(kScene);
  ASSERT_TRUE(g);
  ASSERT_TRUE(landed(g));
  hop(g, safeSide(g));
  // Waiting for the landing first shows that the mistake below comes from standing still, not from
  // the hop.
  ASSERT_TRUE(stepUntil([&] { return g->gameSteps == 1 && g->jumperState == GameSwampJump::JumperState::IDLE; }, 2));
  EXPECT_EQ(g->failCount, 0);
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 3)) << "the pad never sank under the hopper";
  EXPECT_EQ(g->gameSteps, 1);
}

TEST_F(SwampTest, PadsComeOnlyInsideTheirStepWindows) {
  GameSwampJump* g = open<GameSwampJump>(kScene);
  ASSERT_TRUE(g);
  // With 100 steps a step number reads as a percentage of the course: step 25 is 0.25, between the
  // first window's end at 0.2 and the second's start at 0.3.
  g->gameStepsMax = 100;
  // Step 55 lies in the second and third windows. Step 70 is past the third's end at 0.6 and
  // leaves only the second, which has no end.
  const std::vector<engine::Vec3> props{{0, 1, 0.2f}, {0.3f, 1, -1}, {0.5f, 2, 0.6f}};
  struct Case {
    int step;
    // When true, -1 may be drawn too, and it replaces the fallback to prototype 0 if no window
    // admits the step.
    bool nullAvailable;
    std::set<int> allowed;
  } cases[] = {
      {0, false, {0}},        {20, false, {0}},      {25, false, {0}},  // nothing admitted: prototype 0
      {30, false, {1}},       {55, false, {1, 2}},   {70, false, {1}},
      {25, true, {-1}},       {55, true, {-1, 1, 2}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    // Many draws are needed because the sets must match exactly: each allowed index has to turn up
    // at least once, and no other.
    for (int i = 0; i < 200; ++i) seen.insert(g->getRandomIndex(props, c.step, c.nullAvailable));
    EXPECT_EQ(seen, c.allowed) << "step " << c.step << (c.nullAvailable ? " with nothing" : "");
  }
}

TEST_F(SwampTest, BridgesAreSafeWhileTheyShowAndVolcanoesWhileTheyRest) {
  GameSwampJump* g = open<GameSwampJump>(kScene);
  ASSERT_TRUE(g);
  // A live copy of the pad prototype, as a new row makes it.
  auto copy = [&](const char* name) {
    engine::Object* proto = nullptr;
    for (const auto& p : g->itemsProtos)
      if (p && p->name() == name) proto = p.get();
    // The empty handle makes the assertion on both copies stop the test.
    if (!proto) return engine::Handle<engine::Object>();
    engine::Object* o = world().clone(proto, proto->parent());
    o->setActive(true);
    return engine::Handle<engine::Object>(o);
  };
  auto bridge = copy("bridge");  // off 1.2 s, then on 2.4 s, and again
  auto volcano = copy("volcano");  // quiet 3 s, then erupting 1.2 s
  ASSERT_TRUE(bridge && volcano);
  step();
  // The sample times keep at least 0.2 s from a switch, which covers the frame already stepped. At
  // 3.4 s the bridge is on until 3.6 and the volcano erupts until 4.2; at 4.5 s the bridge is off
  // until 4.8 and the volcano is quiet again.
  const double t0 = now();
  struct At {
    double t;
    bool bridgeSafe, volcanoSafe;
  } times[] = {{0.5, false, true}, {1.5, true, true}, {3.4, true, false}, {4.0, false, false}, {4.5, false, true}};
  for (const At& a : times) {
    while (now() - t0 < a.t) step();
    EXPECT_EQ(safe(bridge.get()), a.bridgeSafe) << "bridge at " << a.t << " s";
    EXPECT_EQ(safe(volcano.get()), a.volcanoSafe) << "volcano at " << a.t << " s";
    // What the player sees has to agree with the tag: planks only while the bridge holds, fire
    // only while the volcano is unsafe.
    EXPECT_EQ(bridge->child("item")->activeSelf(), a.bridgeSafe) << "planks at " << a.t << " s";
    EXPECT_EQ(volcano->child("fire")->activeSelf(), !a.volcanoSafe) << "fire at " << a.t << " s";
  }
}

TEST_F(SwampTest, WithoutItsHopperTheSwampLogsOnceAndStaysStill) {
  json scene = demoScene(kScene);
  // This points into the scene itself, so the renaming must come before standIn writes the scene
  // out.
  json* jumper = named(scene["objects"], "JUMPER");
  ASSERT_TRUE(jumper);
  (*jumper)["name"] = "SOMEONE";
  standIn(kScene, scene);
  GameSwampJump* g = play<GameSwampJump>(kScene);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->isInert());
  // The count is taken after play has run, so a message repeated in each frame would show here.
  EXPECT_EQ(tw->logs().count("no hopper \"JUMPER\""), 1);
  pressOnce(g->buttonRight.get());
  input().pressKey(engine::Key::Right);
  seconds(1);
  EXPECT_EQ(g->gameSteps, 0);
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
