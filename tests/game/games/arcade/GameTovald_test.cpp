// The digging game on its demo scene: a digger that keeps the hills down wins
// once the growth is spent, hills left alone fail, the budget spent with every
// hill flat wins without a dig, a tap during a dig does nothing, and failed
// attempts allow more mistakes. The growth is logged at debug level only.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/GameTovald.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameTovald;

class TovaldTest : public testing_support::PlayFixture {
 protected:
  static constexpr const char* kButtons[] = {"button-left-down", "button-left-up", "button-right-up",
                                             "button-right-down"};
  // A point on the dig button of hill i, near its upper right edge.
  engine::Vec2 onButton(GameTovald* g, int i) {
    engine::Object* b = g->findWithNameDeep(kButtons[i]);
    auto* box = b->getComponent<engine::BoxCollider>();
    return {b->position().x + box->size.x * 0.3f, b->position().y + box->size.y * 0.3f};
  }
  // The oracle: digs the tallest hill whenever the digger is free.
  void dig(GameTovald* g) {
    if (!g->busy) {
      const auto tallest = std::max_element(g->heighs.begin(), g->heighs.end());
      if (*tallest > 0.5f) {
        tap(onButton(g, static_cast<int>(tallest - g->heighs.begin())));
        return;
      }
    }
    step();
  }
};

TEST_F(TovaldTest, DiggingTheTallestHillKeepsUpAndWinsOnceTheGrowthIsSpent) {
  GameTovald* g = play<GameTovald>("demo-tovald");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->inert);
  EXPECT_EQ(g->maxHillsHeight, 10);
  ASSERT_TRUE(stepUntil(
      [&] {
        dig(g);
        return g->HasEnded();
      },
      60));
  EXPECT_TRUE(g->filled);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, g->currStars());
  EXPECT_GE(lastMenu("MENU-WIN")->stars, 2);
  const std::string expected = "ошибки: " + (g->failCount == 0 ? std::string("нет") : std::to_string(g->failCount));
  EXPECT_EQ(*lastMenu("MENU-WIN")->result, expected);
}

TEST_F(TovaldTest, HillsLeftAloneFillUpAndTheThirdFullHillFails) {
  GameTovald* g = play<GameTovald>("demo-tovald");
  ASSERT_TRUE(g);
  engine::log::Capture log;
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 40));
  EXPECT_EQ(g->failCount, 3);
  // The growing height is for the developer only: a normal run prints none of it.
  EXPECT_GT(log.count(engine::log::Level::Debug), 100);
  EXPECT_LT(log.count(engine::log::Level::Info), 20);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  // Nothing grows or counts after the end.
  const float budget = g->totalValue;
  seconds(2);
  EXPECT_EQ(g->failCount, 3);
  EXPECT_FLOAT_EQ(g->totalValue, budget);
}

TEST_F(TovaldTest, BudgetSpentWithEveryHillFlatWinsWithoutADig) {
  GameTovald* g = play<GameTovald>("demo-tovald");
  ASSERT_TRUE(g);
  seconds(0.5);
  // The last of the growth with every hill dug flat.
  std::fill(g->heighs.begin(), g->heighs.end(), 0.0f);
  g->totalValue = 0.01f;
  step(2);
  EXPECT_TRUE(g->filled);
  EXPECT_TRUE(g->HasEnded());
  seconds(1.2);
  EXPECT_TRUE(menuOpened("MENU-WIN"));
}

TEST_F(TovaldTest, ATapDuringADigDoesNothingAndTheDigLandsAtTheClipsEnd) {
  GameTovald* g = play<GameTovald>("demo-tovald");
  ASSERT_TRUE(g);
  seconds(4);
  const float upperRight = g->heighs[2], lowerLeft = g->heighs[0];
  ASSERT_GT(upperRight, 2);
  tap(onButton(g, 2));
  ASSERT_TRUE(g->busy);
  tap(onButton(g, 0));  // ignored: the digger is busy
  ASSERT_TRUE(stepUntil([&] { return !g->busy; }, 2));
  // Dug by 0.2 of the height (2 units) after growing meanwhile; the other hill only grew.
  EXPECT_LT(g->heighs[2], upperRight - 1);
  EXPECT_GT(g->heighs[0], lowerLeft);
  EXPECT_FALSE(g->flipped) << "a right hill faces the digger right";
}

TEST_F(TovaldTest, FailedAttemptsAllowMoreMistakes) {
  const int allowed[] = {3, 4, 5, 6, 6};
  for (int fails = 0; fails < 5; ++fails) {
    SCOPED_TRACE(fails);
    freshAccount();
    for (int i = 0; i < fails; ++i) game::ACCOUNT::AddResults("demo-tovald", 0);
    newWorld();
    GameTovald* g = open<GameTovald>("demo-tovald");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->maxFailCount, allowed[fails]);
  }
}

}  // namespace
