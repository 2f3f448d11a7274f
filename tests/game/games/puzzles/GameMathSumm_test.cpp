// Picture sums: fifteen answers with four wrong win one star with the text of
// four mistakes, the fifth wrong answer fails at once, no answer counts before
// the first sets are shown, and each set shows countable pictures.
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/games/puzzles/GameMathSumm.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameMathSumm;

class MathSummTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 onButton(GameMathSumm* g, const char* name) {
    engine::Object* b = g->findWithNameDeep(name);
    auto* box = b->getComponent<engine::BoxCollider>();
    return {b->position().x - box->size.x * 0.35f, b->position().y + box->size.y * 0.3f};
  }
  // Answers the round on show, rightly or wrongly.
  void answer(GameMathSumm* g, bool right) {
    ASSERT_TRUE(stepUntil([&] { return g->roundStarted; }, 5));
    const bool yes = (g->currCorrectState > 0) == right;
    tap(onButton(g, yes ? "button-yes" : "button-no"));
  }
  static int shown(engine::Object* place) {
    return place->children().empty() ? 0 : static_cast<int>(place->children().front()->children().size());
  }
};

TEST_F(MathSummTest, FifteenAnswersWithFourWrongWinOneStarWithTheMistakes) {
  GameMathSumm* g = play<GameMathSumm>("demo-math-summ");
  ASSERT_TRUE(g);
  for (int i = 0; i < 15; ++i) {
    answer(g, i % 4 != 1);
    EXPECT_EQ(g->currCount, i + 1);
  }
  EXPECT_EQ(g->failCount, 4);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 1);
  EXPECT_EQ(*lastMenu("MENU-WIN")->result, "ошибки: 4");
  EXPECT_EQ(display(g)->circleValue, 1);
}

TEST_F(MathSummTest, TheFifthWrongAnswerFailsAtOnce) {
  GameMathSumm* g = play<GameMathSumm>("demo-math-summ");
  ASSERT_TRUE(g);
  for (int i = 0; i < 5; ++i) answer(g, false);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, 5);
  // A later answer counts nothing.
  seconds(1);
  tap(onButton(g, "button-yes"));
  EXPECT_EQ(g->currCount, 5);
}

TEST_F(MathSummTest, NoAnswerCountsBeforeTheFirstSetsAreShown) {
  GameMathSumm* g = play<GameMathSumm>("demo-math-summ");
  ASSERT_TRUE(g);
  // The sets come nextRoundDelay after the start; a tap on "no" before them is no answer.
  if (g->places[0]->children().empty()) {
    tap(onButton(g, "button-no"));
    EXPECT_EQ(g->currCount, 0);
    EXPECT_EQ(g->failCount, 0);
  }
  ASSERT_TRUE(stepUntil([&] { return g->roundStarted; }, 2));
  EXPECT_FALSE(g->places[0]->children().empty());
}

TEST_F(MathSummTest, EachRoundShowsCountablePicturesAndARightOrWrongSum) {
  GameMathSumm* g = play<GameMathSumm>("demo-math-summ");
  ASSERT_TRUE(g);
  int right = 0, wrong = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(stepUntil([&] { return g->roundStarted; }, 5));
    const int a = shown(g->places[0].get()), b = shown(g->places[1].get()), sum = shown(g->places[2].get());
    EXPECT_EQ(a, g->lastA);
    EXPECT_EQ(b, g->lastB);
    EXPECT_GE(a + b, 2);
    EXPECT_LE(a + b, 5);
    EXPECT_LE(sum, 6);
    // A right sum holds the first group's pictures, then the second's.
    if (g->currCorrectState > 0) {
      ++right;
      EXPECT_EQ(sum, a + b);
      auto* first = g->places[0]->children().front()->children().front()->getComponent<game::SpriteTextureMap2D>();
      auto* inSum = g->places[2]->children().front()->children().front()->getComponent<game::SpriteTextureMap2D>();
      EXPECT_EQ(first->pictureName, inSum->pictureName);
    } else {
      ++wrong;
    }
    answer(g, true);
  }
  EXPECT_GT(right, 0);
  EXPECT_GT(wrong, 0);
}

}  // namespace
