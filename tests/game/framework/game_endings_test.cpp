// Level time, stars and endings: the star table, what a win and a fail send
// to analytics and record in the account, the end menus and their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/PUBLIC.h"
#include "tests/game/framework/game_fixture.h"

namespace shell_test {
namespace {

using game::ACCOUNT;
using game::Game;

int count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// ---- Stars at the 10/20/30 s thresholds ---------------------------------------

struct StarCase {
  double elapsed;
  int shown;  // on the display during play
  int won;    // by a win at that moment; 0: the level timer has already failed it
};

void PrintTo(const StarCase& c, std::ostream* os) { *os << "elapsed " << c.elapsed << " s"; }

class StarTable : public GameTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTable, DisplayRoundsDownAndAcceptsEqualityWhileTheWinComparesExactly) {
  const StarCase c = GetParam();
  TestPuzzleGame* g = play("scene-puzzle-2");
  ASSERT_TRUE(g);
  auto* display = g->object().find("INTERFACE")->getComponent<TestDisplay>();
  stepTo(g->startTime + c.elapsed);

  if (c.won == 0) {
    // Just past the slowest threshold the timer fails the level, once.
    EXPECT_FALSE(g->started);
    EXPECT_TRUE(g->finished);
    EXPECT_EQ(display->circleValue, 0);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1].content.menuName, "MENU-FAIL");
    EXPECT_EQ(menus[1].time, now());
    auto r = ACCOUNT::GetResults("scene-puzzle-2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->stars, 0);
    EXPECT_EQ(r->fails_inrow, 1);
    step(120);
    EXPECT_EQ(ACCOUNT::GetResults("scene-puzzle-2")->fails_inrow, 1);
    return;
  }
  EXPECT_TRUE(g->started);
  EXPECT_EQ(display->stars, c.shown);
  EXPECT_EQ(display->circleValue, static_cast<int>(std::nearbyint(30 - c.elapsed)));
  send("TEST_PUZZLE_WIN");
  EXPECT_EQ(ACCOUNT::GetStars("scene-puzzle-2"), c.won);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, StarTable,
                         ::testing::Values(StarCase{9.9, 3, 3}, StarCase{10.0, 3, 2}, StarCase{20.5, 2, 1},
                                           StarCase{30.0, 1, 1}, StarCase{30.0 + GameTest::kDt, 0, 0}));

// ---- The win and the fail --------------------------------------------------------

TEST_F(GameTest, WinSendsItsMessagesAndOpensItsMenuOneSecondLater) {
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  game::PUBLIC::language = game::Language::English;
  stepTo(g->startTime + 12.25);
  send("TEST_PUZZLE_WIN");
  const double won = now();
  EXPECT_FALSE(g->started);
  EXPECT_TRUE(g->finished);
  // The win's messages went up to the router and came back down, win first.
  auto at = std::find(g->caught.begin(), g->caught.end(), "TEST_PUZZLE_WON");
  ASSERT_NE(at, g->caught.end());
  ASSERT_NE(at + 1, g->caught.end());
  EXPECT_EQ(*(at + 1), "TEST_PUZZLE_FINISHED");

  EXPECT_TRUE(menus.empty());
  ASSERT_TRUE(stepUntil([&] { return !menus.empty(); }, 2));
  EXPECT_DOUBLE_EQ(menus[0].time - won, Game::kWinMenuDelay);
  const auto& m = menus[0].content;
  EXPECT_EQ(m.menuName, "MENU-WIN");
  EXPECT_EQ(m.stars, 2);
  EXPECT_EQ(m.result, "time: 12 sec");
  // The level texts are Russian only: every language shows them.
  EXPECT_EQ(m.text, game::LEVELS::GetLevel("scene-puzzle-1")->txt_finish.ru);
  EXPECT_EQ(m.audio, "scene-puzzle-win");

  // A second win message, or a fail after the win, changes nothing.
  send("TEST_PUZZLE_WIN");
  send("TEST_PUZZLE_FAIL");
  step(100);
  EXPECT_EQ(menus.size(), 1u);
  EXPECT_EQ(ACCOUNT::GetResults("scene-puzzle-1")->fails_inrow, 0);
  EXPECT_EQ(count(eventNames(), "LevelComplete"), 1);
  EXPECT_EQ(count(eventNames(), "StartFailed"), 0);
}

TEST_F(GameTest, WinFailWinOverReplaysInTheAccountAndAnalytics) {
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  stepTo(g->startTime + 15);
  send("TEST_PUZZLE_WIN");
  EXPECT_EQ(ACCOUNT::GetStars("scene-puzzle-1"), 2);

  // Replay: the screen closes and the router opens the level again.
  auto replay = [&] {
    engine::Handle<TestPuzzleGame> old(g);
    send(Game::MENU_MESSAGE_REPLAY);
    EXPECT_TRUE(stepUntil([&] { return !old; }, 3));
    g = static_cast<TestPuzzleGame*>(Game::GetPage());
    EXPECT_TRUE(g && g != old.get());
    EXPECT_TRUE(stepUntil([&] { return g->started; }));
  };
  replay();
  send("TEST_PUZZLE_FAIL");
  auto r = ACCOUNT::GetResults("scene-puzzle-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stars, 2);
  EXPECT_EQ(r->fails_inrow, 1);

  replay();
  stepTo(g->startTime + 5);
  send("TEST_PUZZLE_WIN");

  // Saved at once: a fresh load of the file holds the best result.
  ACCOUNT::Reset();
  r = ACCOUNT::GetResults("scene-puzzle-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stars, 3);
  EXPECT_EQ(r->fails_inrow, 0);

  // Analytics before the account: the first win alone is a first pass.
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"StartLevel", "LevelComplete", "scene-puzzle-1", "First-Pass",
                                                    "StartLevel", "StartFailed", "StartLevel", "LevelComplete",
                                                    "scene-puzzle-1"}));
  const auto all = events();
  EXPECT_EQ(count(all, "scene-puzzle-1 stars=2"), 1);
  EXPECT_EQ(count(all, "scene-puzzle-1 stars=3"), 1);
  EXPECT_EQ(count(all, "First-Pass time=15"), 1);
}

TEST_F(GameTest, ATimerFailThenAWinRecordsOneResult) {
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  stepTo(g->startTime + 31);
  ASSERT_TRUE(g->finished);
  send("TEST_PUZZLE_WIN");
  send("TEST_PUZZLE_FAIL");
  step(100);
  auto r = ACCOUNT::GetResults("scene-puzzle-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stars, 0);
  EXPECT_EQ(r->fails_inrow, 1);
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"StartLevel", "StartFailed"}));
  EXPECT_EQ(menus.size(), 1u);
}

TEST_F(GameTest, WithoutACurrentLevelTheEndingsRecordNothing) {
  TestPuzzleGame* g = open("game-test-no-level");
  ASSERT_TRUE(g);
  EXPECT_EQ(Game::GetCurrLevel(), nullptr);
  EXPECT_EQ(g->simplifyCalls, 0);
  EXPECT_EQ(g->timeCopper, -1);
  ASSERT_TRUE(stepUntil([&] { return g->started; }));
  EXPECT_EQ(g->currStars(), 0);

  send("TEST_PUZZLE_WIN");
  g->GameFail();
  ASSERT_TRUE(stepUntil([&] { return menus.size() == 2; }, 2));
  EXPECT_EQ(menus[0].content.menuName, "MENU-FAIL");
  EXPECT_EQ(menus[1].content.menuName, "MENU-WIN");
  EXPECT_EQ(menus[1].content.stars, 1);
  for (const auto& m : menus) {
    EXPECT_FALSE(m.content.text);
    EXPECT_TRUE(m.content.audio.empty());
  }
  for (const auto& e : analytics->events) {
    EXPECT_NE(e.name, "LevelComplete");
    EXPECT_NE(e.name, "StartFailed");
  }
  EXPECT_EQ(ACCOUNT::GetSolvedNumber(), 0);
  EXPECT_FALSE(ACCOUNT::GetResults(""));
}

// ---- Result texts, stopped time and easing ---------------------------------------

TEST(GameTimeText, DigitsAndWords) {
  game::PUBLIC::language = game::Language::English;
  const struct {
    double time;
    bool dig;
    const char* text;
  } cases[] = {
      {45.7, true, "45"},   {59.9, true, "59"},       {60, true, "1:00"},          {65, true, "1:05"},
      {45, false, "45 sec"}, {85, false, "1min 25 sec"}, {65, false, "1min 05 sec"}, {600, false, "10min 00 sec"},
  };
  for (const auto& c : cases) EXPECT_EQ(Game::getTimeMinSec(c.time, c.dig), c.text) << c.time;
  game::PUBLIC::language = game::Language::Unknown;
}

TEST_F(GameTest, WinFormsBuildTheirResultTexts) {
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  game::PUBLIC::language = game::Language::English;
  // Stopped at 12 s, won 3 s later: the win uses 12 s.
  stepTo(g->startTime + 12);
  g->StopGame();
  stepTo(now() + 3);
  EXPECT_EQ(g->currStars(), 2);
  g->GameWin();
  g->GameWin(2, "mistakes", 0);
  g->GameWin(1, "mistakes", 4);
  g->GameWin(3, 75.0f);
  // An untimed level wins one star without a text.
  g->timeCopper = 0;
  EXPECT_EQ(g->currStars(), 0);
  g->GameWin();
  ASSERT_TRUE(stepUntil([&] { return menus.size() == 5; }, 2));
  EXPECT_EQ(menus[0].content.result, "time: 12 sec");
  EXPECT_EQ(menus[0].content.stars, 2);
  EXPECT_EQ(menus[1].content.result, "mistakes: no");
  EXPECT_EQ(menus[2].content.result, "mistakes: 4");
  EXPECT_EQ(menus[3].content.result, "time: 1min 15 sec");
  EXPECT_EQ(menus[4].content.result, std::nullopt);
  EXPECT_EQ(menus[4].content.stars, 1);
}

TEST_F(GameTest, EasingRatesFollowTheAccount) {
  TestPuzzleGame* g = open("scene-puzzle-1");
  ASSERT_TRUE(g);
  EXPECT_FLOAT_EQ(g->simpleRate(), 0);
  EXPECT_FLOAT_EQ(g->simpleRateStars(), 1);
  ACCOUNT::AddResults("scene-puzzle-1", 0);
  ACCOUNT::AddResults("scene-puzzle-1", 0);
  EXPECT_FLOAT_EQ(g->simpleRate(), 0.4f);
  EXPECT_FLOAT_EQ(g->simpleRate(1), 1);
  ACCOUNT::AddResults("scene-puzzle-1", 1);
  EXPECT_FLOAT_EQ(g->simpleRate(), 0);
  EXPECT_FLOAT_EQ(g->simpleRateStars(), 2.0f / 3);
  ACCOUNT::AddResults("scene-puzzle-1", 3);
  EXPECT_FLOAT_EQ(g->simpleRateStars(), 0);
  Game::SetCurrLevel(nullptr);
  EXPECT_FLOAT_EQ(g->simpleRate(), 0);
  EXPECT_FLOAT_EQ(g->simpleRateStars(), 1);
}

}  // namespace
}  // namespace shell_test
