// Ice figures: the penguin carried to each figure's stand and OK pressed wins
// with three stars, the third wrong stand fails, right at the start does
// nothing, and a second OK while a placed figure leaves counts it once.
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/games/puzzles/GameIceFigures.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameIceFigures;

class IceFiguresTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 onButton(GameIceFigures* g, const char* name) {
    engine::Object* b = g->findWithNameDeep(name);
    auto* box = b->getComponent<engine::BoxCollider>();
    return {b->position().x + box->size.x * 0.35f, b->position().y - box->size.y * 0.3f};
  }
  // The stand that holds a slot named like the carried figure.
  static int home(GameIceFigures* g) {
    const std::string& figure = g->items[static_cast<size_t>(g->currItemIndex)]->name();
    for (size_t i = 0; i < g->targets.size(); ++i)
      for (engine::Object* slot : g->targets[i]->children())
        if (slot->name() == figure) return static_cast<int>(i);
    return -1;
  }
  // The oracle: walks one stand at a time toward `to` with the buttons.
  void walkTo(GameIceFigures* g, int to) {
    while (g->currIndex != to) {
      tap(onButton(g, g->currIndex > to ? "button-left" : "button-right"));
      stepUntil([&] { return !g->isMoving; }, 3);
    }
  }
};

TEST_F(IceFiguresTest, EachFigureCarriedToItsStandWinsWithThreeStars) {
  GameIceFigures* g = play<GameIceFigures>("demo-ice-figures");
  ASSERT_TRUE(g);
  const size_t n = g->items.size();
  for (size_t k = 0; k < n; ++k) {
    ASSERT_TRUE(stepUntil([&] { return !g->leaving && g->currItemIndex >= 0; }, 4));
    const int to = home(g);
    ASSERT_GE(to, 0);
    walkTo(g, to);
    tap(onButton(g, "button-ok"));
    tap(onButton(g, "button-ok"));  // a second OK while the figure leaves
    EXPECT_EQ(g->currCount, static_cast<int>(k + 1));
  }
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(g->failCount, 0);
}

TEST_F(IceFiguresTest, TheThirdWrongStandFailsAndRightAtTheStartDoesNothing) {
  GameIceFigures* g = play<GameIceFigures>("demo-ice-figures");
  ASSERT_TRUE(g);
  const int last = static_cast<int>(g->targets.size()) - 1;
  EXPECT_EQ(g->currIndex, last);
  tap(onButton(g, "button-right"));
  EXPECT_FALSE(g->isMoving);
  EXPECT_EQ(g->currIndex, last);
  // A wrong stand: any but the figure's home.
  walkTo(g, home(g) == 0 ? 1 : 0);
  for (int i = 0; i < 3; ++i) tap(onButton(g, "button-ok"));
  EXPECT_EQ(g->failCount, 3);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  tap(onButton(g, "button-ok"));
  EXPECT_EQ(g->failCount, 3);
}

TEST_F(IceFiguresTest, OkBeforeTheFirstFigureIsShownIsIgnored) {
  GameIceFigures* g = open<GameIceFigures>("demo-ice-figures");
  ASSERT_TRUE(g);
  seconds(2);
  input().pressKey(engine::Key::Up);
  step(2);
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(g->currItemIndex, -1);
}

TEST_F(IceFiguresTest, AWalkTakesTheSameTimeWhateverTheGap) {
  GameIceFigures* g = play<GameIceFigures>("demo-ice-figures");
  ASSERT_TRUE(g);
  holdKey(engine::Key::Left, 0.05);
  const double start = now();
  ASSERT_TRUE(stepUntil([&] { return !g->isMoving; }, 3));
  EXPECT_NEAR(now() - start, g->walkerMoveTime, 0.1);
}

}  // namespace
