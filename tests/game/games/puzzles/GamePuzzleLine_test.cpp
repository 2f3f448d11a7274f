// The shifted strips, played on the real level scene: aligned by an oracle
// that turns the row back and steps every strip home, and the rules of
// steps, wrapping, row turns, the finger hint and the OK button.
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/puzzles/GamePuzzleLine.h"
#include "tests/game/games/puzzles/ShiftOracle.h"
#include "tests/game/games/puzzles/StoryPuzzleFixture.h"

namespace story_puzzle_test {
namespace {

using engine::Object;
using game::GamePuzzleLine;

class ShiftTest : public StoryPuzzleFixture {
 protected:
  void tapAndWait(GamePuzzleLine* g, game::TouchObject* button) { shift_oracle::tapAndWait(*this, g, button); }
  int placeOf(GamePuzzleLine* g, int seg) { return shift_oracle::placeOf(g, seg); }
  void align(GamePuzzleLine* g) { shift_oracle::align(*this, g); }
  bool fingerOn(GamePuzzleLine* g, size_t button) {
    Object* f = game::ObjBase::findWithNameDeep(&g->buttons[button]->object(), "finger");
    return f && f->activeSelf();
  }
};

TEST_F(ShiftTest, SetUpShiftsEveryStripAndTurnsTheRow) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    newWorld(seed);
    GamePuzzleLine* g = play<GamePuzzleLine>("scene-7A");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->segs.size(), 5u);
    EXPECT_FLOAT_EQ(g->segHeight, 400);
    for (size_t i = 0; i < g->segs.size(); ++i) {
      EXPECT_NE(g->segsStep[i], 0) << "strip " << i << " starts at home height";
      EXPECT_FALSE(g->SegOnPlace(static_cast<int>(i)));
    }
    // Turned 1 to n - 2 places to the right.
    const int turned = placeOf(g, 0);
    EXPECT_GE(turned, 1);
    EXPECT_LE(turned, 3);
    EXPECT_FALSE(g->buttonOk->object().activeSelf());
  }
}

TEST_F(ShiftTest, TheAlignedPictureWinsAfterTheOkButtonAndTheOkScreenDoesNotCount) {
  GamePuzzleLine* g = play<GamePuzzleLine>("scene-7A");
  ASSERT_TRUE(g);
  const double t0 = now();
  align(g);
  ASSERT_TRUE(g->finished);
  EXPECT_TRUE(g->AllOnPlace());
  EXPECT_LT(now() - t0, 25) << "slower than the fastest time";
  // The OK screen: the game paused, the controls gone.
  game::TouchObject* ok = g->buttonOk.get();
  EXPECT_TRUE(ok->object().activeSelf());
  EXPECT_TRUE(g->IsPaused());
  for (const auto& b : g->buttons) EXPECT_FALSE(b->object().activeSelf());
  EXPECT_FALSE(g->buttonLeft->object().activeSelf());
  EXPECT_FALSE(g->buttonRight->object().activeSelf());
  EXPECT_FALSE(lastMenu("MENU-WIN"));
  wait(40);
  tap(at(&ok->object()));
  seconds(1.2);
  EXPECT_FALSE(ok->object().activeSelf());
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-7A"), 3);
  EXPECT_EQ(game::Game::pauseCount, 0);
}

TEST_F(ShiftTest, StepsWrapRoundAtTheEndOfTheCycle) {
  struct Case {
    int start, dir;
    float farthest;  // the extreme height of the slide, in strip heights from home
    int end;
  } cases[] = {{3, +1, 1.0f, 0}, {0, -1, -0.25f, 3}, {1, +1, 0.5f, 2}, {2, -1, 0.25f, 1}};
  GamePuzzleLine* g = play<GamePuzzleLine>("scene-7A");
  ASSERT_TRUE(g);
  Object* seg = g->segObject(0);
  const float home = g->segsBasePos[0].y, h = g->segHeight;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.dir);
    g->SetStep(0, c.start, 0);
    ASSERT_FALSE(g->busy);
    g->AddStep(0, c.dir);
    float extreme = seg->localPosition().y;
    while (g->busy) {
      step();
      const float y = seg->localPosition().y;
      if (std::fabs(y - home - c.farthest * h) < std::fabs(extreme - home - c.farthest * h)) extreme = y;
    }
    // Within a frame of the end (the last one lands and wraps at once).
    EXPECT_NEAR(extreme, home + c.farthest * h, 8) << "the slide goes the short way";
    EXPECT_EQ(g->segsStep[0], c.end);
    EXPECT_NEAR(seg->localPosition().y, home + h * c.end / 4, 1e-3);
  }
}

TEST_F(ShiftTest, InputDuringAMoveIsIgnoredAndAButtonMovesTheStripAboveIt) {
  GamePuzzleLine* g = play<GamePuzzleLine>("scene-7A");
  ASSERT_TRUE(g);
  // Two taps inside one step make one step.
  const int under = g->SearchNearestSegIndex(g->buttons[0]->instanceId());
  const int before = g->segsStep[under];
  tap(at(&g->buttons[0]->object()));
  tap(at(&g->buttons[0]->object()));
  tap(at(&g->buttonRight->object()));
  ASSERT_TRUE(stepUntil([&] { return !g->busy; }, 2));
  EXPECT_EQ(g->segsStep[under], (before + 1) % 4);
  EXPECT_EQ(g->segsList[0].get(), g->segObject(under)) << "the row turned during the step";
  // After a turn of the row the same button moves the next strip.
  tapAndWait(g, g->buttonRight.get());
  const int now = g->SearchNearestSegIndex(g->buttons[0]->instanceId());
  EXPECT_NE(now, under);
  EXPECT_EQ(g->segsList[0].get(), g->segObject(now));
  const int steps = g->segsStep[now];
  tapAndWait(g, g->buttons[0].get());
  EXPECT_EQ(g->segsStep[now], (steps + 1) % 4);
  // The copy that slid in is gone, and every strip stands on a place of the row.
  int strips = 0;
  for (Object* o : game::ObjBase::GetChildsList(g->segObject(0)->parent())) strips += o->name().rfind("strip-", 0) == 0;
  EXPECT_EQ(strips, 5);
  for (size_t k = 0; k < g->segsList.size(); ++k)
    EXPECT_NEAR(g->segsList[k]->localPosition().x, g->segsBasePos[k].x, 1e-3);
}

TEST_F(ShiftTest, TheFingerHintIsForNewcomersAndForThoseWhoFailed) {
  struct Case {
    std::vector<int> results;  // stars of earlier plays, in order
    bool hint;
  } cases[] = {{{}, true}, {{2}, false}, {{2, 0}, true}, {{0, 3}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.results.size());
    freshAccount();
    for (int stars : c.results) game::ACCOUNT::AddResults("scene-7A", stars);
    newWorld();
    GamePuzzleLine* g = play<GamePuzzleLine>("scene-7A");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->helpActive, c.hint);
    for (size_t b = 0; b < g->buttons.size(); ++b) EXPECT_EQ(fingerOn(g, b), c.hint && b == 0) << b;
    if (!c.hint) continue;
    // The hint follows the first strip that is not home, wherever it stands.
    for (int k = placeOf(g, 0); k > 0; --k) tapAndWait(g, g->buttonLeft.get());
    while (g->segsStep[0] != 0) tapAndWait(g, g->buttons[0].get());
    for (size_t b = 0; b < g->buttons.size(); ++b) EXPECT_EQ(fingerOn(g, b), b == 1) << b;
  }
}

TEST_F(ShiftTest, AShuffleThatLeavesThePictureWholeIsDoneAgain) {
  auto scene = [](int dir) {
    return std::string(R"({"objects": [{"name": "game", "components": [{"type": "GamePuzzleLine", "interfaceOn": false,
        "segs": ["strip"], "buttonsDir": [)") +
           std::to_string(dir) + R"(]}],
      "children": [{"name": "strip", "id": "strip", "components": [{"type": "MeshRenderer", "material": "story-pictures"},
                    {"type": "SpriteTextureMap2D", "pictureName": "story-7A-strip-1.png"}]}]}]})";
  };
  // A step of two from four positions is home once in three shuffles.
  content.write("scenes/shift-test-even.json", scene(2));
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    newWorld(seed);
    GamePuzzleLine* g = open<GamePuzzleLine>("shift-test-even");
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->AllOnPlace());
  }
  // A whole cycle per step can never leave home: said once, no endless retry.
  content.write("scenes/shift-test-cycle.json", scene(4));
  newWorld();
  GamePuzzleLine* g = open<GamePuzzleLine>("shift-test-cycle");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->AllOnPlace());
  EXPECT_TRUE(tw->logs().contains("cannot be shuffled away from home"));
}

}  // namespace
}  // namespace story_puzzle_test
