// Catching the treats on the demo sky: the basket stepped under each treat
// wins, stepped away from them it fails; each launched treat is judged once
// and nothing else counts; the basket steps within its range, one step at a time.
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/arcade/GameItemsCatch.h"
#include "game/games/arcade/GameItemsCatch_Jumper.h"
#include "tests/game/games/arcade/ArcadeFixture.h"

namespace {

using game::GameItemsCatch;
using testing_support::at;

class ItemsCatchTest : public testing_support::ArcadeFixture {
 protected:
  engine::Object* basket(GameItemsCatch* g) { return g->findWithNameDeep("CATCHER"); }
  game::GameItemsCatch_Jumper* walker(GameItemsCatch* g) {
    return g->findWithNameDeep("TIMOSHA")->getComponent<game::GameItemsCatch_Jumper>();
  }
  void tapArrow(GameItemsCatch* g, const char* name) { tap(at(g->findWithNameDeep(name)) + engine::Vec2{-30, 28}); }
  // The treat that reaches the basket first, or null.
  engine::Object* nextTreat(GameItemsCatch* g) {
    engine::Object* best = nullptr;
    const float y = basket(g)->position().y;
    for (const auto& h : g->flying)
      if (engine::Object* o = h.get(); o && o->position().y > y - 10 && (!best || o->position().y < best->position().y))
        best = o;
    return best;
  }
  // Steps the basket under each treat (toward = true) or away from it.
  bool play(GameItemsCatch* g, bool toward, double limit) {
    return stepUntil(
        [&] {
          if (g->HasEnded()) return true;
          engine::Object* t = nextTreat(g);
          if (!t || walker(g)->isMoving()) return false;
          const float dx = t->position().x - basket(g)->position().x;
          if (toward && std::fabs(dx) > 50) tapArrow(g, dx > 0 ? "button-right" : "button-left");
          if (!toward && std::fabs(dx) < 130) {
            // The step that leaves the treat farthest away.
            const float x = basket(g)->position().x, tx = t->position().x;
            const float left = x - 120 >= -360 ? std::fabs(tx - (x - 120)) : -1;
            const float right = x + 120 <= 360 ? std::fabs(tx - (x + 120)) : -1;
            tapArrow(g, right > left ? "button-right" : "button-left");
          }
          return g->HasEnded();
        },
        limit);
  }
};

TEST_F(ItemsCatchTest, BasketUnderEachTreatWins) {
  GameItemsCatch* g = PlayFixture::play<GameItemsCatch>("demo-items-catch");
  ASSERT_TRUE(g);
  ASSERT_TRUE(play(g, true, 60)) << "caught " << g->count << ", lost " << g->failCount;
  EXPECT_EQ(g->count, g->countMax);
  EXPECT_LT(g->failCount, g->failCountMax);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, g->currStars());
  // Treats still in flight after the win count nothing.
  const int caught = g->count, lost = g->failCount;
  seconds(5);
  EXPECT_EQ(g->count, caught);
  EXPECT_EQ(g->failCount, lost);
}

TEST_F(ItemsCatchTest, BasketAwayFromTheTreatsFails) {
  GameItemsCatch* g = PlayFixture::play<GameItemsCatch>("demo-items-catch");
  ASSERT_TRUE(g);
  // A level never won allows one more loss.
  EXPECT_EQ(g->failCountMax, 4);
  ASSERT_TRUE(play(g, false, 60)) << "caught " << g->count << ", lost " << g->failCount;
  EXPECT_EQ(g->failCount, g->failCountMax);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(ItemsCatchTest, EachLaunchedTreatIsJudgedOnceAndNothingElseCounts) {
  GameItemsCatch* g = PlayFixture::play<GameItemsCatch>("demo-items-catch");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->flying.size() >= 2; }, 8));
  engine::Object* a = g->flying[0].get();
  engine::Object* b = g->flying[1].get();
  engine::Object* stranger = world().createObject("stranger", &g->object());
  // The reports the physics and the flights may give within one frame.
  struct Case {
    engine::Object* item;
    int catches, losses;
  } reports[] = {{a, 2, 0}, {b, 1, 1}, {stranger, 1, 0}};
  for (const Case& c : reports) {
    for (int i = 0; i < c.catches; ++i) g->onCollide(c.item);
    for (int i = 0; i < c.losses; ++i) g->onFlyComplete(c.item);
  }
  step();
  EXPECT_EQ(g->count, 2) << "a and b once each";
  EXPECT_EQ(g->failCount, 0) << "b was caught first";
  EXPECT_TRUE(world().find("stranger")) << "what the game did not launch stays";
}

TEST_F(ItemsCatchTest, BasketStepsWithinItsRangeOneStepAtATime) {
  GameItemsCatch* g = PlayFixture::play<GameItemsCatch>("demo-items-catch");
  ASSERT_TRUE(g);
  auto* w = walker(g);
  const float x0 = w->object().localPosition().x;
  // Two quick taps while the first step runs: one step.
  tapArrow(g, "button-right");
  tapArrow(g, "button-right");
  seconds(0.4);
  EXPECT_NEAR(w->object().localPosition().x, x0 + 120, 0.01);
  // Up to the right edge (360 exactly is allowed) and no further.
  for (int i = 0; i < 4; ++i) {
    input().pressKey(engine::Key::Right);
    seconds(0.3);
  }
  EXPECT_NEAR(w->object().localPosition().x, 360, 0.01);
}

}  // namespace
