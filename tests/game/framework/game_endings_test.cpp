// Level time, stars and endings: the star table, what a win and a fail send
// to analytics and record in the account, the end menus and their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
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
  auto* display = g->object().find("INTERFACE")->getComponent<testing_support::RecordingDisplay>();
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

// ---- A level ends once ---------------------------------------------------------------

// What a level shows after a sequence of endings: the first ending counts,
// every later one changes nothing, whoever calls it.
struct EndingCase {
  const char* what;
  std::function<void(GameTest&, TestPuzzleGame&)> play;
  int stars, failsInRow;              // the account afterwards
  std::vector<std::string> menus;     // the level menus after the intro
  std::vector<std::string> events;    // analytics after "StartLevel"
};

class EndingsTable : public GameTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingsTable, TheFirstEndingCounts) {
  const EndingCase& c = GetParam();
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  engine::Handle<TestPuzzleGame> h(g);
  c.play(*this, *g);
  step(100);
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->HasEnded());
  EXPECT_FALSE(h->IsRunning());
  auto r = ACCOUNT::GetResults("scene-puzzle-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->stars, c.stars);
  EXPECT_EQ(r->fails_inrow, c.failsInRow);
  std::vector<std::string> shown;
  for (const auto& m : menus)
    if (m.content.menuName != "MENU-INTRO") shown.push_back(m.content.menuName);
  EXPECT_EQ(shown, c.menus);
  std::vector<std::string> ev = eventNames();
  ASSERT_FALSE(ev.empty());
  EXPECT_EQ(ev.front(), "StartLevel");
  ev.erase(ev.begin());
  EXPECT_EQ(ev, c.events);
}

void win(GameTest&, TestPuzzleGame& g) { g.GameWin(); }

INSTANTIATE_TEST_SUITE_P(
    Sequences, EndingsTable,
    ::testing::Values(
        // The timer fails the level (and sets finished); a finish tap after it wins nothing.
        EndingCase{"timer fail then a finish tap",
                   [](GameTest& t, TestPuzzleGame& g) {
                     t.stepTo(g.startTime + 31);
                     EXPECT_TRUE(g.finished) << "the timer fail stops the level";
                     g.GameWin(3, 5.0f);
                   },
                   0, 1, {"MENU-FAIL"}, {"StartFailed"}},
        EndingCase{"a second win",
                   [](GameTest& t, TestPuzzleGame& g) {
                     t.stepTo(g.startTime + 15);
                     win(t, g);
                     g.GameWin(3, 1.0f);
                   },
                   2, 0, {"MENU-WIN"}, {"LevelComplete", "scene-puzzle-1", "First-Pass"}},
        EndingCase{"a fail after a win",
                   [](GameTest& t, TestPuzzleGame& g) {
                     t.stepTo(g.startTime + 5);
                     win(t, g);
                     g.GameFail();
                   },
                   3, 0, {"MENU-WIN"}, {"LevelComplete", "scene-puzzle-1", "First-Pass"}},
        // A game that ends itself stops the clock first; the win 3 s later is the first ending.
        EndingCase{"StopGame at 12 s, then a win 3 s later",
                   [](GameTest& t, TestPuzzleGame& g) {
                     t.stepTo(g.startTime + 12);
                     g.StopGame();
                     t.stepTo(g.startTime + 15);
                     EXPECT_DOUBLE_EQ(g.elapsedTime(), 12);
                     win(t, g);
                   },
                   2, 0, {"MENU-WIN"}, {"LevelComplete", "scene-puzzle-1", "First-Pass"}}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(GameTest, WithoutACurrentLevelTheEndingsRecordNothing) {
  TestPuzzleGame* g = open("game-test-no-level");
  ASSERT_TRUE(g);
  EXPECT_EQ(Game::GetCurrLevel(), nullptr);
  EXPECT_EQ(g->simplifyCalls, 0);
  EXPECT_EQ(g->timeCopper, -1);
  ASSERT_TRUE(stepUntil([&] { return g->started; }));
  EXPECT_EQ(g->currStars(), 0);

  send("TEST_PUZZLE_WIN");
  g->GameFail();  // a second ending: nothing
  ASSERT_TRUE(stepUntil([&] { return menus.size() == 1; }, 2));
  step(100);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].content.menuName, "MENU-WIN");
  EXPECT_EQ(menus[0].content.stars, 1);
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
  struct Case {
    const char* what;
    std::function<void(TestPuzzleGame&)> win;
    std::optional<std::string> result;
    int stars;
  };
  const Case cases[] = {
      {"the time win", [](TestPuzzleGame& g) { g.GameWin(); }, "time: 12 sec", 2},
      {"no mistakes", [](TestPuzzleGame& g) { g.GameWin(2, "mistakes", 0); }, "mistakes: no", 2},
      {"four mistakes", [](TestPuzzleGame& g) { g.GameWin(1, "mistakes", 4); }, "mistakes: 4", 1},
      {"a given time", [](TestPuzzleGame& g) { g.GameWin(3, 75.0f); }, "time: 1min 15 sec", 3},
      // An untimed level wins one star without a text.
      {"untimed",
       [](TestPuzzleGame& g) {
         g.timeCopper = 0;
         EXPECT_EQ(g.currStars(), 0);
         g.GameWin();
       },
       std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menus.clear();
    TestPuzzleGame* g = play("scene-puzzle-1");
    ASSERT_TRUE(g);
    game::PUBLIC::language = game::Language::English;
    // Stopped at 12 s, won 3 s later: the win uses 12 s.
    stepTo(g->startTime + 12);
    g->StopGame();
    stepTo(now() + 3);
    EXPECT_EQ(g->currStars(), 2);
    c.win(*g);
    ASSERT_TRUE(stepUntil([&] { return !menus.empty(); }, 2));
    EXPECT_EQ(menus.back().content.result, c.result);
    EXPECT_EQ(menus.back().content.stars, c.stars);
    g->Delete();
    step();
    Game::SetCurrLevel(nullptr);
  }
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
