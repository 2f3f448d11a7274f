// The hockey flick game on its demo rink: flicking Pufik at each puck sends
// the pucks into the gates and wins by the level time; left idle the level
// timer fails it. A short drag throws nothing, a long one throws at full
// speed, and nothing is thrown or scored before the start.
#include <cmath>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/arcade/GameHockey.h"
#include "game/games/arcade/GameHockey_Item.h"
#include "tests/game/games/arcade/ArcadeFixture.h"

namespace {

using game::GameHockey;
using testing_support::at;

class HockeyTest : public testing_support::ArcadeFixture {
 protected:
  game::GameHockey_Item* mine(GameHockey* g) { return g->itemsMy.front().get(); }
  engine::Rigidbody* myBody(GameHockey* g) { return mine(g)->getRigidBody(); }
  // Presses Pufik off his centre and pulls the finger back by `pull`.
  void flick(GameHockey* g, engine::Vec2 pull) {
    const engine::Vec2 grip = at(&mine(g)->object()) + engine::Vec2{14, -16};
    press(grip);
    step(2);  // a finger rests on Pufik before it pulls
    for (int i = 1; i <= 4; ++i) moveTo(grip + pull * (static_cast<float>(i) / 4));
    release();
  }
  // The oracle: Pufik is flicked straight at the first puck left, once he has stopped.
  bool scoreAll(GameHockey* g, int throwsMax) {
    for (int n = 0; n < throwsMax && !g->HasEnded(); ++n) {
      if (!stepUntil([&] { return g->throwItemIndex < 0 || g->HasEnded(); }, 5)) return false;
      if (g->HasEnded()) break;
      game::GameHockey_Item* target = nullptr;
      for (const auto& h : g->itemsEnemy)
        if (h.get()) {
          target = h.get();
          break;
        }
      if (!target) break;
      const engine::Vec2 d = at(&target->object()) - at(&mine(g)->object());
      flick(g, d * (-200 / d.length()));
      stepUntil([&] { return g->throwItemIndex < 0 || g->HasEnded(); }, 4);
    }
    return g->HasEnded();
  }
};

TEST_F(HockeyTest, FlickingAtEachPuckScoresThemAllAndWinsByTime) {
  GameHockey* g = play<GameHockey>("demo-hockey");
  ASSERT_TRUE(g);
  ASSERT_TRUE(scoreAll(g, 12)) << "pucks left " << GameHockey::getItemsCount(g->itemsEnemy);
  EXPECT_EQ(GameHockey::getItemsCount(g->itemsEnemy), 0);
  EXPECT_TRUE(g->findWithNameDeep("my-1")) << "Pufik stays in play";
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_GE(lastMenu("MENU-WIN")->stars, 1);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(HockeyTest, LevelTimerAloneFailsTheIdlePlayer) {
  GameHockey* g = play<GameHockey>("demo-hockey");
  ASSERT_TRUE(g);
  wait(g->timeCopper + 1);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(GameHockey::getItemsCount(g->itemsEnemy), 3);
  // A flick after the end throws nothing.
  flick(g, {0, -150});
  EXPECT_LT(g->throwItemIndex, 0);
}

TEST_F(HockeyTest, DragLengthSetsTheThrowSpeed) {
  struct Case {
    float pull;
    bool thrown;
    float speed;
  } cases[] = {{40, false, 0}, {100, true, 300}, {300, true, 900}, {450, true, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pull);
    newWorld();
    GameHockey* g = play<GameHockey>("demo-hockey");
    ASSERT_TRUE(g);
    // Pulled down: thrown up, between the pucks, at the gates.
    flick(g, {0, -c.pull});
    EXPECT_EQ(g->throwItemIndex >= 0, c.thrown);
    if (c.thrown) {
      // The throw as the game logs it: a velocity change against the drag.
      float fx = 0, fy = 0;
      for (const auto& e : tw->logs().entries())
        if (e.text.rfind("throw my-1 force=", 0) == 0) std::sscanf(e.text.c_str(), "throw my-1 force=(%f, %f", &fx, &fy);
      EXPECT_NEAR(std::hypot(fx, fy), c.speed, 0.5f);
      EXPECT_NEAR(fx, 0, 0.5f);
      EXPECT_GT(fy, 0) << "thrown against the drag";
    } else {
      EXPECT_LT(myBody(g)->velocity().length(), 1);
    }
  }
}

TEST_F(HockeyTest, NothingIsThrownBeforeTheStart) {
  GameHockey* g = open<GameHockey>("demo-hockey");
  ASSERT_TRUE(g);
  seconds(1.5);
  flick(g, {0, -200});
  EXPECT_LT(g->throwItemIndex, 0);
  EXPECT_LT(myBody(g)->velocity().length(), 1);
}

TEST_F(HockeyTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    replayWorld(4);
    GameHockey* g = play<GameHockey>("demo-hockey");
    ASSERT_TRUE(g);
    traceObjects({"my-1", "enemy-1"});
    scoreAll(g, 2);
    if (run == 0) first = trace("my-1");
    else EXPECT_EQ(trace("my-1"), first);
  }
  EXPECT_GT(first.size(), 60u);
}

}  // namespace
