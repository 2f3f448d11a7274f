// The demo scene "demo-puzzle" (a larger swap jigsaw that no level of the
// table uses) played through its own level record, over the real menus:
// from the intro's start button to the win and to the fail menu, with
// nothing written to the account, and the routes of its menus' buttons.
#include <gtest/gtest.h>

#include <string>

#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/DemoLevel.h"
#include "game/games/puzzles/GamePuzzle.h"
#include "tests/game/games/puzzles/JigsawOracle.h"
#include "tests/support/PlayFixture.h"

namespace puzzle_test {
namespace {

using game::ACCOUNT;
using game::GamePuzzle;

constexpr const char* kDemo = "demo-puzzle";

class DemoPuzzleTest : public WithJigsawOracle<testing_support::PlayFixture> {
 protected:
  // Opens the demo with no current level and starts it from its intro.
  GamePuzzle* start() {
    EXPECT_EQ(game::LEVELS::GetLevel(kDemo), nullptr) << "a demo is no level of the table";
    GamePuzzle* g = play<GamePuzzle>(kDemo);
    if (!g) return nullptr;
    tap({0, 330});  // the help hand
    step(2);
    return g;
  }
  // The account holds nothing of the demo, and no more than it did before.
  void expectNothingInTheAccount() {
    EXPECT_FALSE(ACCOUNT::GetResults(kDemo));
    EXPECT_EQ(ACCOUNT::GetSolvedNumber(), 0);
    EXPECT_FALSE(ACCOUNT::GetPuzzle().has_value() && !ACCOUNT::GetPuzzle()->empty()) << "no stored arrangement";
    ACCOUNT::Reset();  // and nothing in its file
    EXPECT_FALSE(ACCOUNT::GetResults(kDemo));
  }
  // Taps a button of the open menu and steps until the router opened `scene`.
  void expectRoute(const std::string& menu, const std::string& button, const std::string& scene) {
    SCOPED_TRACE(menu + " " + button);
    ASSERT_TRUE(tapButton(menu, button));
    EXPECT_TRUE(stepUntil([&] { return world().lastSceneName() == scene; }, 5)) << world().lastSceneName();
  }
};

TEST_F(DemoPuzzleTest, PlaysFromItsIntroToItsWinMenuAsALevel) {
  GamePuzzle* g = start();
  ASSERT_TRUE(g);
  const game::RecordLevel* level = game::Game::GetCurrLevel();
  ASSERT_TRUE(level);
  EXPECT_EQ(level->id, kDemo);
  EXPECT_TRUE(level->demo);
  const game::LevelMenuContent* intro = lastMenu("MENU-INTRO");
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->title, level->txt_title.getString());
  EXPECT_EQ(intro->text, level->txt_intro.getString());
  EXPECT_TRUE(intro->text.has_value());
  EXPECT_EQ(intro->audio, "demo-puzzle-intro");
  // Its thresholds drive the heads-up stars and the level timer.
  EXPECT_EQ(g->timeCopper, 240);
  ASSERT_TRUE(display(g));
  EXPECT_EQ(display(g)->dots, (std::vector<float>{240, 150, 90, 0}));
  EXPECT_EQ(display(g)->stars, 3);
  EXPECT_EQ(eventCount("StartLevel"), 2);

  ASSERT_EQ(g->items.size(), 30u);
  EXPECT_GT(solve(g), 0);
  ASSERT_TRUE(g->finish);
  engine::Object* button = g->findWithNameDeep("button-finish");
  ASSERT_TRUE(button && button->activeInHierarchy());
  tap(xy(button->position()));
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  const game::LevelMenuContent* win = lastMenu("MENU-WIN");
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(win->text, level->txt_finish.getString());
  EXPECT_EQ(win->audio, "demo-puzzle-finish");
  expectNothingInTheAccount();

  // "next" leads to the index: a demo belongs to no line.
  expectRoute("MENU-WIN", "button-next", "index");
}

TEST_F(DemoPuzzleTest, TheLevelTimerFailsItAndItsFailMenuLeadsBackOrToTheIndex) {
  struct Route {
    const char* button;
    const char* scene;
  };
  for (const Route& r : {Route{"button-replay", kDemo}, Route{"button-menu", "index"}}) {
    SCOPED_TRACE(r.button);
    newWorld();
    analytics->events.clear();
    game::Game::SetCurrLevel(nullptr);
    GamePuzzle* g = start();
    ASSERT_TRUE(g);
    wait(241);
    const game::LevelMenuContent* fail = lastMenu("MENU-FAIL");
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->text, game::Game::GetCurrLevel()->txt_fail.getString());
    EXPECT_EQ(fail->audio, "demo-puzzle-fail");
    EXPECT_EQ(eventCount("StartFailed"), 2) << "one pair (id and index)";
    expectNothingInTheAccount();
    expectRoute("MENU-FAIL", r.button, r.scene);
    if (std::string(r.scene) == kDemo) {
      // The replay plays the same record again: from its intro.
      ASSERT_TRUE(stepUntil([&] { return lastMenu("MENU-INTRO") && menus.size() > 2; }, 5));
      EXPECT_EQ(game::Game::GetCurrLevel()->id, kDemo);
    }
  }
}

// A record with thresholds out of order would show stars nobody can earn: it plays untimed.
TEST(DemoLevel, ARecordWithThresholdsOutOfOrderPlaysUntimed) {
  game::DemoLevel d;
  d.id = "demo-x";
  d.title = "Т";
  d.titleEn = "T";
  struct Case {
    float gold, silver, copper;
    bool timed;
  };
  for (const Case& c : {Case{20, 40, 60, true}, Case{20, 20, 20, true}, Case{40, 20, 60, false},
                        Case{0, 40, 60, false}, Case{0, 0, 0, false}}) {
    d.timeGold = c.gold;
    d.timeSilver = c.silver;
    d.timeCooper = c.copper;
    const game::RecordLevel r = d.record("demo-x");
    EXPECT_EQ(r.timeCooper > 0, c.timed) << c.gold << "/" << c.silver << "/" << c.copper;
    EXPECT_TRUE(r.demo);
    EXPECT_EQ(r.visual, "demo-x");
    EXPECT_EQ(r.txt_title.ru, "Т");
    EXPECT_EQ(r.txt_title.en, "T");
    EXPECT_FALSE(r.txt_intro.ru.has_value()) << "an empty text is absent";
  }
}

}  // namespace
}  // namespace puzzle_test
