// Skating to a pointer on its demo rink: pushed to each pointer by the arrow
// buttons it wins with three stars, left idle it fails after five time-outs;
// pushes count only while the level runs, the skater faces where it slides,
// and the round clock shows whole seconds.
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/games/arcade/GameSkating.h"
#include "tests/game/games/arcade/RinkOracle.h"

namespace {

using game::GameSkating;

// Holds the one steering routine shared by the win test and the replay test; the other tests push
// the skater directly or leave it idle.
class SkatingTest : public testing_support::RinkFixture {
 protected:
  bool pushToEachPointer(GameSkating* g, double limit) {
    // The goal is read afresh through the lambda, so it follows the pointer from round to round.
    // Between rounds it is the skater's own position, so a pointer left from the last round is not
    // chased.
    return skateWhile(
        g, [&] { return !g->HasEnded(); },
        [&] { return g->roundRunning() ? g->pointer->position() : g->player->object().position(); }, limit);
  }
};

TEST_F(SkatingTest, SkaterPushedToEachPointerWinsWithThreeStars) {
  GameSkating* g = play<GameSkating>("demo-skating");
  ASSERT_TRUE(g);
  ASSERT_TRUE(pushToEachPointer(g, 60)) << "rounds " << g->count << ", mistakes " << g->failCount;
  EXPECT_EQ(g->count, g->maxCount);
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(SkatingTest, IdleSkaterFailsAfterFiveTimeOuts) {
  GameSkating* g = play<GameSkating>("demo-skating");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 12));
  // The circle shows the mistakes still allowed, so the first time-out takes one off the maximum.
  EXPECT_EQ(display(g)->circleValue, g->maxFailCount - 1);
  wait(45);
  EXPECT_EQ(g->failCount, g->maxFailCount);
  // A timed-out round counts as a round too, so five mistakes leave the count at five; a higher
  // count would mean another round had begun.
  EXPECT_EQ(g->count, g->maxFailCount) << "a round after the fifth mistake";
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  // Nothing runs on after the end.
  wait(12);
  // The first time-out had to come within 12 seconds, so a round still running would have added a
  // mistake by now.
  EXPECT_EQ(g->failCount, g->maxFailCount);
  EXPECT_EQ(eventCount("StartFailed"), 2) << "one pair (id and index)";
}

TEST_F(SkatingTest, PushesCountOnlyWhileTheLevelRuns) {
  // Opened without being started, so that a push can be tried before startLevel.
  GameSkating* g = open<GameSkating>("demo-skating");
  ASSERT_TRUE(g);
  seconds(1.5);
  holdKey(engine::Key::Right, 0.2);
  EXPECT_FLOAT_EQ(g->player->velocity().length(), 0) << "a push before the start";
  startLevel(g);
  tapArrow(g, "button-up");
  EXPECT_GT(g->player->velocity().y, 100);
}

TEST_F(SkatingTest, SkaterFacesWhereItSlidesAndKeepsItGoingStraightUp) {
  GameSkating* g = play<GameSkating>("demo-skating");
  ASSERT_TRUE(g);
  // The order matters, as one skater goes through all four cases and keeps its speed: Up follows
  // Left and must stay flipped, Down follows Right and must stay unflipped.
  struct Case {
    engine::Key key;
    bool flipped;
  } cases[] = {{engine::Key::Left, true}, {engine::Key::Up, true}, {engine::Key::Right, false}, {engine::Key::Down, false}};
  for (const Case& c : cases) {
    input().pressKey(c.key);
    step(2);
    EXPECT_EQ(g->playerFlipped, c.flipped) << static_cast<int>(c.key) << " vx " << g->player->velocity().x;
  }
}

TEST_F(SkatingTest, ClockShowsWholeSecondsAndHidesAtTheEnd) {
  GameSkating* g = play<GameSkating>("demo-skating");
  ASSERT_TRUE(g);
  // Halves round to the even number: 2.5 shows 2 but 3.5 shows 4. So 0.5 rounds to 0, and the
  // clock hides at zero or below.
  struct Case {
    double left;
    const char* shown;  // null: hidden
  } cases[] = {{9.6, "10"}, {2.5, "2"}, {3.5, "4"}, {0.6, "1"}, {0.5, nullptr}, {-1, nullptr}};
  for (const Case& c : cases) {
    g->setTimeCounter(c.left);
    game::ObjectText* txt = g->txtTime.get();
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->object().activeSelf(), c.shown != nullptr) << c.left;
    if (c.shown) {
      EXPECT_EQ(txt->text, c.shown) << c.left;
    }
  }
}

TEST_F(SkatingTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    replayWorld(5);
    GameSkating* g = play<GameSkating>("demo-skating");
    ASSERT_TRUE(g);
    traceObjects({"PLAYER", "POINTER"});
    // The result is ignored, since only the recorded positions matter here.
    pushToEachPointer(g, 5);
    if (run == 0) first = trace("PLAYER");
    else EXPECT_EQ(trace("PLAYER"), first);
  }
  // Two empty traces would also compare equal, so this proves that frames were recorded.
  EXPECT_GT(first.size(), 100u);
}

}  // namespace
