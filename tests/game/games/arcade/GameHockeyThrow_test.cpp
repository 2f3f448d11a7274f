// Puck shots on their demo rink: ten shots aimed through the clear lane win
// with three stars; with the gates blocked the puck comes back and is shot
// on, yet every shot is decided within its five seconds, and three misses
// fail. The slider does nothing during a shot, before the start or after the end.
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/arcade/GameHockeyThrow.h"
#include "game/games/arcade/GameHockey_Item.h"
#include "tests/game/games/arcade/ArcadeFixture.h"

namespace {

using game::GameHockeyThrow;
using testing_support::at;

class HockeyThrowTest : public testing_support::ArcadeFixture {
 protected:
  engine::Object* sliderOf(GameHockeyThrow* g) { return &g->slider->object(); }
  bool decided(GameHockeyThrow* g) {
    return !g->shaibaIsGlide && !g->toUpdateProgress && g->shaiba->object().parent() == g->shaibaParent.get();
  }
  // Holds the stick off its centre, slides it to x, lets go; true once the shot is decided.
  bool shootFrom(GameHockeyThrow* g, float x) {
    const engine::Vec2 grip = at(sliderOf(g)) + engine::Vec2{60, -12};
    press(grip);
    const float dx = x - sliderOf(g)->position().x;
    for (int i = 1; i <= 4; ++i) moveTo(grip + engine::Vec2{dx * static_cast<float>(i) / 4, 0});
    release();
    return stepUntil([&] { return decided(g) || g->HasEnded(); }, 8);
  }
  // A wall across the gates' mouth.
  void blockGates(GameHockeyThrow* g) {
    engine::Object* wall = world().createObject("blocker", &g->object());
    wall->setPosition({0, 230, -2});
    wall->addComponent<engine::BoxCollider>()->size = {300, 24, 200};
  }
};

TEST_F(HockeyThrowTest, TenAimedShotsWinWithThreeStars) {
  GameHockeyThrow* g = play<GameHockeyThrow>("demo-hockey-throw");
  ASSERT_TRUE(g);
  for (int shot = 0; shot < 10; ++shot) {
    SCOPED_TRACE(shot);
    // Through the gaps beside the snowman in the middle, on either side.
    ASSERT_TRUE(shootFrom(g, (shot % 2 == 0 ? 1.0f : -1.0f) * (150.0f + 15.0f * static_cast<float>(shot % 3))));
    EXPECT_EQ(g->count, shot + 1);
  }
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(g->shots, 10);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // The stick after the end shoots nothing.
  shootFrom(g, 0);
  EXPECT_EQ(g->shots, 10);
}

TEST_F(HockeyThrowTest, BlockedGatesFailAfterThreeMissesEachWithinItsShotTime) {
  GameHockeyThrow* g = play<GameHockeyThrow>("demo-hockey-throw");
  ASSERT_TRUE(g);
  blockGates(g);
  for (int miss = 1; miss <= 3; ++miss) {
    SCOPED_TRACE(miss);
    const engine::Vec2 grip = at(sliderOf(g)) + engine::Vec2{60, -12};
    tap(grip);
    const double shotAt = g->throwShaibaTime;
    ASSERT_GT(shotAt, 0);
    // Back at the start the puck is shot on, but the shot's clock keeps running.
    ASSERT_TRUE(stepUntil([&] { return g->failCount == miss; }, 6.5)) << "never decided";
    EXPECT_LE(now() - shotAt, GameHockeyThrow::kMoveTime + 0.2);
    stepUntil([&] { return decided(g) || g->HasEnded(); }, 1);
  }
  EXPECT_EQ(g->count, 0);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(display(g)->circleValue, 0);
}

TEST_F(HockeyThrowTest, TouchingTheStickDuringAShotDoesNothing) {
  GameHockeyThrow* g = play<GameHockeyThrow>("demo-hockey-throw");
  ASSERT_TRUE(g);
  tap(at(sliderOf(g)) + engine::Vec2{-60, -12});
  ASSERT_TRUE(g->shaibaIsGlide);
  step(4);
  tap(at(sliderOf(g)) + engine::Vec2{-60, -12});
  EXPECT_EQ(g->shots, 1);
  ASSERT_TRUE(stepUntil([&] { return decided(g); }, 6));
  EXPECT_EQ(g->count + g->failCount, 1);
}

TEST_F(HockeyThrowTest, StickBeforeTheStartShootsNothing) {
  GameHockeyThrow* g = open<GameHockeyThrow>("demo-hockey-throw");
  ASSERT_TRUE(g);
  seconds(1.5);
  tap(at(sliderOf(g)) + engine::Vec2{60, -12});
  seconds(1);
  EXPECT_EQ(g->shots, 0);
  EXPECT_FALSE(g->shaibaIsGlide);
}

TEST_F(HockeyThrowTest, SamePlayTwiceGivesTheSameFrames) {
  std::vector<engine::Vec3> first;
  for (int run = 0; run < 2; ++run) {
    replayWorld(9);
    GameHockeyThrow* g = play<GameHockeyThrow>("demo-hockey-throw");
    ASSERT_TRUE(g);
    traceObjects({"shaiba"});
    shootFrom(g, 30);
    shootFrom(g, -200);
    if (run == 0) first = trace("shaiba");
    else EXPECT_EQ(trace("shaiba"), first);
  }
  EXPECT_GT(first.size(), 60u);
}

}  // namespace
