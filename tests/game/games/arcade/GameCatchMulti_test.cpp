// Toy catching with the row of friends on its demo scene: the row shifted so
// that each toy's own friend is under it wins, idling fails at the fifth
// miss, the hint on the toy's friend fades as the catches add up, the row
// wraps over at its ends, and the landing draw always ends.
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/games/arcade/GameCatchMulti.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameCatchMulti;
using testing_support::at;

class CatchMultiTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 left(GameCatchMulti* g) { return at(g->findWithNameDeep("button-left")) + engine::Vec2{-40, 33}; }
  engine::Vec2 right(GameCatchMulti* g) { return at(g->findWithNameDeep("button-right")) + engine::Vec2{44, -27}; }
  engine::Object* catcher(GameCatchMulti* g, int i) { return &g->catchers[i]->object(); }
  int underLanding(GameCatchMulti* g) { return g->getNearCatcherIndex(g->points[g->currPointIndex]); }
  // The oracle: shifts the row right until the falling toy's own friend stands where it lands.
  void catchEveryToy(GameCatchMulti* g) {
    stepUntil(
        [&] {
          if (g->IsRunning() && !g->isMoving && underLanding(g) != g->currToyIndex) tap(right(g));
          return g->HasEnded();
        },
        60);
  }
};

TEST_F(CatchMultiTest, ShiftingEachToysFriendUnderItWinsWithThreeStars) {
  GameCatchMulti* g = play<GameCatchMulti>("demo-catch-multi");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->maxCount, 8) << "two slots on each friend's bar";
  EXPECT_NE(underLanding(g), g->currToyIndex) << "a toy never falls onto its own friend";
  catchEveryToy(g);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->count, 8);
  EXPECT_EQ(g->failCount, 0);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(CatchMultiTest, TheCatcherHintShowsOnTheToysFriendAndFadesOverTheSecondRound) {
  GameCatchMulti* g = play<GameCatchMulti>("demo-catch-multi");
  ASSERT_TRUE(g);
  const int n = static_cast<int>(g->catchers.size());
  ASSERT_EQ(g->maxCount, 2 * n);
  // At each toy's start: on its friend, whole while fewer than n are caught, then fading by a share a catch.
  bool wasFalling = false;
  int rounds = 0;
  stepUntil(
      [&] {
        engine::Object* toy = g->toys[static_cast<size_t>(g->currToyIndex)].get();
        const bool falling = toy && engine::anim::of(toy).isRunning(toy, engine::AnimKind::Move);
        if (g->IsRunning() && falling && !wasFalling) {
          engine::Object* hint = g->catcherPointer.get();
          EXPECT_TRUE(hint && hint->activeSelf()) << g->count;
          if (hint) {
            EXPECT_EQ(hint->parent(), catcher(g, g->currToyIndex)) << g->count;
            const float want = g->count < n ? 1.0f : static_cast<float>(2 * n - g->count) / static_cast<float>(n);
            EXPECT_NEAR(game::ObjBase::GetAlpha(hint), want, 1e-5) << g->count;
          }
          ++rounds;
        }
        wasFalling = falling;
        if (g->IsRunning() && !g->isMoving && underLanding(g) != g->currToyIndex) tap(right(g));
        return g->HasEnded();
      },
      60);
  EXPECT_EQ(rounds, 2 * n);
  EXPECT_EQ(g->count, 2 * n);
}

TEST_F(CatchMultiTest, IdlingFailsAtTheFifthMissAndAMissingSoundDoesNotHoldTheEnd) {
  GameCatchMulti* g = play<GameCatchMulti>("demo-catch-multi");
  ASSERT_TRUE(g);
  g->onLostAudio = {};
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 5; }, 40));
  EXPECT_EQ(g->count, 5) << "the fifth miss ends the drops though toys remain";
  step(3);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  // Shifts after the end move nobody.
  const float x = catcher(g, 0)->position().x;
  tap(right(g));
  seconds(1);
  EXPECT_FLOAT_EQ(catcher(g, 0)->position().x, x);
}

TEST_F(CatchMultiTest, TheRowWrapsOverItsEndsAndTurnsOnlyWhenTheDirectionChanges) {
  GameCatchMulti* g = play<GameCatchMulti>("demo-catch-multi");
  ASSERT_TRUE(g);
  auto place = [&](int i) { return g->getNearPointIndex(catcher(g, i)->position()); };
  // A turned friend faces the other way: half a turn about the vertical.
  auto flipped = [&](int i) { return std::abs(catcher(g, i)->localRotation().w) < 0.5f; };
  // Right twice: the last friend goes round to point 0; nobody turns.
  tap(right(g));
  ASSERT_TRUE(stepUntil([&] { return !g->isMoving; }, 1));
  tap(right(g));
  ASSERT_TRUE(stepUntil([&] { return !g->isMoving; }, 1));
  EXPECT_EQ(place(0), 2);
  EXPECT_EQ(place(2), 0);
  EXPECT_FALSE(flipped(0));
  // Left: everyone turns once, and the one on point 0 goes round to the last point.
  tap(left(g));
  ASSERT_TRUE(stepUntil([&] { return !g->isMoving; }, 1));
  EXPECT_EQ(place(2), 3);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(flipped(i)) << i;
}

TEST_F(CatchMultiTest, TheLandingDrawEndsAndTheRampsStandStillWithOneToy) {
  GameCatchMulti* g = open<GameCatchMulti>("demo-catch-multi");
  ASSERT_TRUE(g);
  for (int toy = 0; toy < 4; ++toy) {
    const int p = g->getRandomPointIndex(toy);
    EXPECT_NE(g->getNearCatcherIndex(g->points[p]), toy) << toy;
  }
  // Toy 1's friend nearest to every point: the draw still ends, on some point.
  for (int i : {0, 2, 3}) catcher(g, i)->setPosition({5000, 5000, 0});
  const int p = g->getRandomPointIndex(1);
  EXPECT_GE(p, 0);
  EXPECT_LT(p, 4);
  struct Case {
    int maxCount, count;
    float value;
  };
  for (const Case c : {Case{8, 0, 5}, Case{8, 7, 3}, Case{8, 9, 3}, Case{1, 0, 5}, Case{1, 1, 5}}) {
    g->maxCount = c.maxCount;
    g->count = c.count;
    EXPECT_FLOAT_EQ(g->getValue(5, 3), c.value) << c.maxCount << "/" << c.count;
  }
}

}  // namespace
