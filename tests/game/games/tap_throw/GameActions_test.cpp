// The ordered buttons of the flower demo: tapped in order they win two
// seconds after the last, each wrong tap costs a star, and the third fails.
#include "game/games/tap_throw/GameActions.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace {

using game::GameActions;

class ActionsTest : public testing_support::TapChooseFixture {
 protected:
  engine::Object* button(GameActions* g, int k) { return &g->buttons[static_cast<size_t>(k)]->object(); }
  // A tap near a different corner each time, on the k-th step's button.
  void tapStep(GameActions* g, int k) {
    tapNear(button(g, k), k % 2 ? 1.f : -1.f, k % 3 ? 1.f : -1.f);
    step();
  }
};

TEST_F(ActionsTest, StepsTappedInOrderWinTwoSecondsAfterTheLastAndWrongTapsCostStars) {
  struct Case {
    int wrong, stars;
    const char* result;
  };
  for (const Case& c : {Case{0, 3, "ошибки: нет"}, Case{1, 2, "ошибки: 1"}, Case{2, 1, "ошибки: 2"}}) {
    SCOPED_TRACE(c.wrong);
    newWorld(static_cast<uint32_t>(c.wrong + 1));
    menus.clear();
    GameActions* g = play<GameActions>("demo-actions");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->buttons.size(), 6u);
    EXPECT_EQ(display(g)->dots, (std::vector<float>{3, 2, 1, 0}));
    for (int k = 0; k < 6; ++k) {
      // The wrong taps go to a later step, before the right one.
      if (k < c.wrong) tapStep(g, 5);
      tapStep(g, k);
      EXPECT_EQ(g->curr_n, k + 1);
    }
    EXPECT_EQ(g->failCount, c.wrong);
    EXPECT_EQ(display(g)->circleValue, 3 - c.wrong);
    tapStep(g, 0);  // after the last step taps are ignored
    EXPECT_EQ(g->failCount, c.wrong);
    seconds(1.7);
    EXPECT_FALSE(g->HasEnded());
    seconds(0.4);
    EXPECT_TRUE(g->HasEnded());
    seconds(1.1);
    const auto* win = lastMenu("MENU-WIN");
    ASSERT_TRUE(win);
    EXPECT_EQ(win->stars, c.stars);
    EXPECT_EQ(win->result.value_or(""), c.result);
    EXPECT_EQ(g->findWithNameDeep("pot")->getComponent<engine::Animator>()->state(), "butterfly");
  }
}

TEST_F(ActionsTest, TheThirdWrongTapFailsAtOnceAndTheStepJustTappedCountsAsWrong) {
  GameActions* g = play<GameActions>("demo-actions");
  ASSERT_TRUE(g);
  tapStep(g, 0);
  tapStep(g, 0);  // still shrinking: wrong
  EXPECT_EQ(g->failCount, 1);
  tapStep(g, 2);
  EXPECT_EQ(g->failCount, 2);
  EXPECT_FALSE(g->HasEnded());
  tapStep(g, 3);
  EXPECT_TRUE(g->HasEnded());
  seconds(0.2);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  tapStep(g, 1);
  EXPECT_EQ(g->curr_n, 1);
}

TEST_F(ActionsTest, TheButtonsChangePlacesButKeepTheirOrder) {
  // Each seed deals the six places anew; the steps keep their order in the list.
  std::set<std::vector<std::pair<float, float>>> deals;
  const std::vector<std::pair<float, float>> places = {{-200, 100}, {-200, 265}, {0, 100},
                                                       {0, 265},    {200, 100},  {200, 265}};
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    newWorld(seed);
    GameActions* g = open<GameActions>("demo-actions");
    ASSERT_TRUE(g);
    std::vector<std::pair<float, float>> at;
    for (int k = 0; k < 6; ++k) {
      const engine::Vec3 p = button(g, k)->localPosition();
      at.emplace_back(p.x, p.y);
    }
    std::vector<std::pair<float, float>> sorted = at;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, places);
    deals.insert(at);
  }
  EXPECT_GE(deals.size(), 3u) << "the places were not shuffled";
}

}  // namespace
