// The quest demo played with taps on its items: an errand that needs another
// first answers with the panel's text, the right order wins, the level timer
// fails it; a character without a speed still gets there; two errands at one
// standing point are both done.
#include "engine/render/Canvas.h"
#include "game/data/ACCOUNT.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/menus/PanelMessage.h"
#include "game/games/puzzles/GameQuest.h"
#include "game/games/puzzles/GameQuest_Item.h"
#include "game/games/puzzles/GameQuest_Person.h"
#include "tests/game/games/puzzles/StoryPuzzleFixture.h"

namespace story_puzzle_test {
namespace {

using game::GameQuest;
using game::GameQuest_Item;

class QuestTest : public StoryPuzzleFixture {
 protected:
  GameQuest_Item* item(GameQuest* g, const std::string& name) {
    for (const auto& h : g->items)
      if (h && h->object().name() == name) return h.get();
    return nullptr;
  }
  // Taps the item and waits until its character has walked there and stopped.
  void errand(GameQuest* g, const std::string& name) {
    GameQuest_Item* it = item(g, name);
    ASSERT_TRUE(it) << name;
    tap(at(&it->object()));
    ASSERT_TRUE(stepUntil([&] { return it->person->IsWalking(); }, 1)) << name << ": no walk";
    ASSERT_TRUE(stepUntil([&] { return !it->person->IsWalking(); }, 10)) << name;
    step();
  }
};

TEST_F(QuestTest, AnErrandTooEarlyIsAnsweredAndTheRightOrderWins) {
  GameQuest* g = play<GameQuest>("demo-quest");
  ASSERT_TRUE(g && g->questReady);
  GameQuest_Item* table = item(g, "table");
  ASSERT_TRUE(table);
  errand(g, "table");
  EXPECT_FALSE(table->IsDone());
  EXPECT_EQ(table->person->lastTrigger(), "notready");
  ASSERT_TRUE(g->panelMessage->IsOn());
  EXPECT_EQ(g->panelMessage->text->text,
            game::RecordLocalization::getStringLoc(table->message_notready_key).getString().value_or(""));
  // A touch puts the panel away.
  seconds(1);
  tap({0, 350});
  step(2);
  EXPECT_FALSE(g->panelMessage->IsOn());

  errand(g, "oven");
  seconds(1.2);
  EXPECT_TRUE(item(g, "oven")->IsDone());
  EXPECT_EQ(g->Count(), 1);
  errand(g, "table");
  EXPECT_TRUE(table->IsDone());
  // Pufik sets off while Timosha is still busy with the cake.
  errand(g, "tree");
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  seconds(1.2);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  // A demo level writes nothing to the account.
  EXPECT_EQ(game::ACCOUNT::GetStars("demo-quest"), 0);
  EXPECT_FALSE(game::ACCOUNT::GetResults("demo-quest"));
}

TEST_F(QuestTest, TheLevelTimerFailsItAndTapsAfterwardsSendNobody) {
  GameQuest* g = play<GameQuest>("demo-quest");
  ASSERT_TRUE(g && g->questReady);
  wait(g->timeCopper + 1);
  ASSERT_TRUE(g->HasEnded());
  seconds(1.2);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  GameQuest_Item* oven = item(g, "oven");
  tap(at(&oven->object()));
  step(3);
  EXPECT_FALSE(oven->person->IsWalking());
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(QuestTest, ACharacterWithoutSpeedIsPutThereAtOnceAndStillTakesErrands) {
  GameQuest* g = play<GameQuest>("demo-quest");
  ASSERT_TRUE(g && g->questReady);
  GameQuest_Item* oven = item(g, "oven");
  oven->person->speed = 0;
  tap(at(&oven->object()));
  ASSERT_TRUE(stepUntil([&] { return oven->IsDone(); }, 1));
  EXPECT_NEAR(engine::Vec3::distance(oven->person->object().position(), oven->point->position()), 0, 30);
  errand(g, "table");
  EXPECT_TRUE(item(g, "table")->IsDone());
}

TEST_F(QuestTest, TwoErrandsAtOneStandingPointAreBothDoneAndWin) {
  GameQuest* g = play<GameQuest>("demo-quest");
  ASSERT_TRUE(g && g->questReady);
  GameQuest_Item* oven = item(g, "oven");
  GameQuest_Item* table = item(g, "table");
  ASSERT_TRUE(oven && table);
  table->point = oven->point;
  errand(g, "oven");
  seconds(1.2);
  ASSERT_TRUE(oven->IsDone());
  // Timosha stands there already: the walk is over at once.
  tap(at(&table->object()));
  EXPECT_TRUE(stepUntil([&] { return table->IsDone(); }, 2)) << "the errand tapped, not the first one at its point";
  errand(g, "tree");
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 3));
  seconds(1.2);
  EXPECT_TRUE(menuOpened("MENU-WIN"));
}

}  // namespace
}  // namespace story_puzzle_test
