// Picking the toy with the star on its demo scene: Timosha walked to the
// marked toy and taking it wins, standing idle fails at the third missed
// round, a wrong pick costs only time, and a take cannot be doubled.
#include <cmath>

#include "engine/core/Object.h"
#include "game/games/arcade/GameToySorting.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameToySorting;
using State = game::GameToySorting::StateType;
using testing_support::at;

class ToySortingTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 button(GameToySorting* g, const char* name) {
    return at(g->findWithNameDeep(name)) + engine::Vec2{-40, 32};
  }
  engine::Object* walkerObj(GameToySorting* g) { return &g->walker->object(); }
  engine::Object* marked(GameToySorting* g) {
    engine::Object* block = g->itemBlocks[g->currIndex].get();
    for (engine::Object* k : block->children())
      if (k->tag() == g->itemTag) return k;
    return nullptr;
  }
  // Walks one toy at a time toward x.
  void walkTo(GameToySorting* g, float x) {
    for (int guard = 0; guard < 8 && std::abs(walkerObj(g)->position().x - x) > 1; ++guard) {
      tap(walkerObj(g)->position().x < x ? button(g, "button-right") : button(g, "button-left"));
      stepUntil([&] { return g->walkerState == State::IDLE; }, 2);
    }
  }
  // The oracle: to the marked toy of each round, and take it.
  void pickEveryMarkedToy(GameToySorting* g) {
    while (!g->HasEnded()) {
      const int scored = g->count;
      walkTo(g, marked(g)->position().x);
      tap(button(g, "button-take"));
      ASSERT_TRUE(stepUntil([&] { return g->count > scored && g->walkerState == State::IDLE; }, 3));
      if (g->count >= g->maxCount) stepUntil([&] { return g->HasEnded(); }, 3);
    }
  }
};

TEST_F(ToySortingTest, TakingEveryMarkedToyWinsWithThreeStars) {
  GameToySorting* g = play<GameToySorting>("demo-toy-sorting");
  ASSERT_TRUE(g);
  pickEveryMarkedToy(g);
  EXPECT_EQ(g->count, g->maxCount);
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(ToySortingTest, IdleRoundsRunOutAndTheThirdMissFails) {
  GameToySorting* g = play<GameToySorting>("demo-toy-sorting");
  ASSERT_TRUE(g);
  // The first round is 0.5 s of fade-in and 8 s of show.
  seconds(8.2);
  EXPECT_EQ(g->failCount, 0);
  ASSERT_TRUE(stepUntil([&] { return g->failCount == 1; }, 0.5));
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 30));
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, 3);
  for (auto& b : g->itemBlocks) EXPECT_EQ(b->activeSelf(), b.get() == g->itemBlocks[g->currIndex].get());
}

TEST_F(ToySortingTest, AWrongPickCostsOnlyTimeAndTheMarkIsNeverFarFromItsRow) {
  GameToySorting* g = play<GameToySorting>("demo-toy-sorting");
  ASSERT_TRUE(g);
  // Stand in front of some toy that is not the marked one and take it.
  const float target = marked(g)->position().x;
  walkTo(g, target < 0 ? 300.0f : -300.0f);
  tap(button(g, "button-take"));
  ASSERT_TRUE(stepUntil([&] { return g->walkerState == State::IDLE; }, 2));
  EXPECT_EQ(g->count, 0);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_FALSE(g->roundComplete);
  // Every shuffle keeps the marked toy in the row at the row's height.
  for (int round = 0; round < 12; ++round) {
    g->mixChilds(g->itemBlocks[g->currIndex].get());
    EXPECT_FLOAT_EQ(marked(g)->localPosition().y, 0);
  }
}

TEST_F(ToySortingTest, ASecondTakeDuringATakeIsRefusedAndTheToyScoresOnce) {
  GameToySorting* g = play<GameToySorting>("demo-toy-sorting");
  ASSERT_TRUE(g);
  walkTo(g, marked(g)->position().x);
  // Two quick presses: the fingers lift three frames (0.05 s) apart.
  const engine::Vec2 b = button(g, "button-take");
  for (int press = 0; press < 2; ++press) {
    input().fingerDown(0, {b.x + 512, b.y + 384});
    step();
    input().fingerUp(0);
    step(2);
  }
  ASSERT_TRUE(stepUntil([&] { return g->count > 0 && g->walkerState == State::IDLE; }, 3));
  // One judgement: the right sound, and no wrong one after it.
  ASSERT_TRUE(g->audioSource);
  EXPECT_EQ(g->audioSource->clip.name, g->correctAudio.name);
  seconds(0.5);
  EXPECT_EQ(g->count, 1);
}

TEST_F(ToySortingTest, TheShowTimeShrinksWithTheScoreAndStandsStillForASinglePick) {
  GameToySorting* g = open<GameToySorting>("demo-toy-sorting");
  ASSERT_TRUE(g);
  struct Case {
    int maxCount, count;
    float show;
  };
  // The scene: 0.5 s of fade-in, then 8 s shrinking to 4 s.
  for (const Case c : {Case{6, 0, 8.5f}, Case{6, 5, 4.5f}, Case{6, 9, 4.5f}, Case{1, 0, 8.5f}, Case{1, 1, 8.5f}}) {
    g->maxCount = c.maxCount;
    g->count = c.count;
    EXPECT_FLOAT_EQ(g->getShowTime(), c.show) << c.maxCount << "/" << c.count;
  }
}

}  // namespace
