// The crane maze on its demo scene: the boxes taken in their order and
// carried to the lorry win; takes that miss the asked box fail on the third.
#include "game/games/paths/GameLabirinthCrane.h"

#include "tests/game/games/paths/MazeFixture.h"

namespace {

using game::GameLabirinthCrane;
using State = game::GameLabirinthCrane::WalkerState;

class CraneTest : public testing_support::MazeFixture {
 protected:
  // Taps the hand and waits until the crane is free again (or the level ends).
  bool take(GameLabirinthCrane* g, double limit = 30) {
    tapButton(g, "button-take");
    if (!stepUntil([&] { return g->walkerState == State::TAKE || g->HasEnded(); }, 1)) return false;
    return stepUntil([&] { return (g->walkerState == State::MOVE && !g->isWalking) || g->HasEnded(); }, limit);
  }
};

TEST_F(CraneTest, OrderedTakesCarryEveryBoxToTheLorryAndWinOnce) {
  GameLabirinthCrane* g = play<GameLabirinthCrane>("demo-labirinth-crane");
  ASSERT_TRUE(g && g->HasMaze());
  ASSERT_EQ(g->items.size(), 3u);
  EXPECT_EQ(display(g)->circleValue, 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::string box = "box-" + std::to_string(k + 1);
    // The help dots lead to the asked box, fading with every delivery: 1, 1/3, 0.
    EXPECT_FLOAT_EQ(g->helpAlpha(), std::max(0.0f, 1 - 2.0f * k / 3));
    if (k == 0) {
      EXPECT_GT(g->helpDots().shown(), 0);
    }
    ASSERT_TRUE(walkTo(g, nodeAt(g, box)));
    EXPECT_FLOAT_EQ(game::ObjBase::GetAlpha(g->findWithNameDeep("button-take")), 1);
    ASSERT_TRUE(take(g));
    EXPECT_EQ(g->currItemIndex, k + 1);
    EXPECT_EQ(g->findWithNameDeep(box), nullptr) << "the delivered box is gone";
  }
  EXPECT_TRUE(g->HasEnded());
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
  tapButton(g, "button-take");
  seconds(2);
  EXPECT_EQ(eventCount("LevelComplete"), 2);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(CraneTest, ThreeWrongTakesFail) {
  GameLabirinthCrane* g = play<GameLabirinthCrane>("demo-labirinth-crane");
  ASSERT_TRUE(g);
  // The second box is not the one asked for.
  ASSERT_TRUE(walkTo(g, nodeAt(g, "box-2")));
  for (int wrong = 1; wrong <= 3; ++wrong) {
    SCOPED_TRACE(wrong);
    ASSERT_TRUE(take(g));
    EXPECT_EQ(g->failCount, wrong);
    EXPECT_EQ(display(g)->circleValue, 3 - wrong);
    EXPECT_EQ(g->currStars(), wrong < 3 ? 3 - wrong : 0);
  }
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->currItemIndex, 0);
  EXPECT_NE(g->findWithNameDeep("box-2"), nullptr);
}

TEST_F(CraneTest, ATakeBeforeTheStartIsIgnored) {
  GameLabirinthCrane* g = open<GameLabirinthCrane>("demo-labirinth-crane");
  ASSERT_TRUE(g);
  seconds(2);
  tapButton(g, "button-take");
  seconds(2);
  EXPECT_EQ(g->walkerState, State::MOVE);
  EXPECT_EQ(g->failCount, 0);
}

}  // namespace
