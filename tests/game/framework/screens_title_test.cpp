// The title screen: where its start button leads for each state of the
// account, the "start" analytics events, one close for two taps, and the
// buttons to the indexes.
#include <gtest/gtest.h>

#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/GameStart.h"
#include "tests/game/framework/screens_fixture.h"

namespace {

using game::LEVELS;
using screens_test::ScreensWorld;

// Takes an index from zero. A wrong index, negative ones included, throws from at() rather than
// reading outside the list.
const std::string& mainVisual(int i) { return LEVELS::levels().at(static_cast<size_t>(i)).visual; }

// Gives each listed level three stars. It is called before "main" is loaded, so the results are in
// place whenever the title screen reads them.
void winMainLevels(const std::vector<int>& indexes) {
  for (int i : indexes) game::ACCOUNT::AddResults(LEVELS::levels().at(static_cast<size_t>(i)).id, 3);
}

// The indexes 0 to n - 1: range(5) marks the first five levels as won, which leaves index 5, the
// sixth level, as the one to open. For n = 0 the list is empty.
std::vector<int> range(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(i);
  return out;
}

TEST(TitleScreen, StartButtonOpensTheFirstLevelWithoutStarsOrTheIndex) {
  struct Case {
    const char* what;
    // Indexes from zero, while the case descriptions count levels from one.
    std::vector<int> won;   // main-line levels with stars
    std::string opens;
    bool startEvents;       // the "start" analytics events are sent
  };
  const Case cases[] = {
      {"nothing won: the first level", {}, mainVisual(0), true},
      {"levels 1 to 5 won: the sixth", range(5), mainVisual(5), false},
      {"a gap: the first level without stars, not the one after the last won", {0, 1, 2, 4}, mainVisual(3), false},
      {"all won: the index", range(static_cast<int>(LEVELS::levels().size())), "index", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so opened scenes and recorded events are counted for that case
    // alone.
    ScreensWorld w;
    winMainLevels(c.won);
    ASSERT_TRUE(w.world().loadScene("main"));
    w.step(2);
    w.tap("button-start");
    // Comparing the whole list also fails when a second scene opens along with the expected one.
    EXPECT_EQ(w.runUntilOpened(), std::vector<std::string>{c.opens});
    EXPECT_EQ(w.world().find("title-screen"), nullptr);  // the title's tree is gone

    // These counts match the full "name field=value" text, and the zero matters as much as the
    // one: the events belong only to a start with nothing won.
    EXPECT_EQ(w.countEvents("LevelComplete id=start"), c.startEvents ? 1 : 0);
    EXPECT_EQ(w.countEvents("start stars=1"), c.startEvents ? 1 : 0);
    EXPECT_EQ(w.countEvents("First-Pass id=start"), c.startEvents ? 1 : 0);
    EXPECT_EQ(w.countEventsNamed("StartLevel"), 0);  // the title starts no level
  }
}

TEST(TitleScreen, TwoTapsOnStartCloseTheScreenOnce) {
  ScreensWorld w;
  ASSERT_TRUE(w.world().loadScene("main"));
  w.step(2);
  w.tap("button-start");
  // Half a second is 16 frames. The title must still be there after it, since a tap on a missing
  // button fails the test.
  w.run(0.5);
  w.tap("button-start");
  // A different button must not redirect a close that has already begun.
  w.tap("button-index");
  // Runs the full three seconds instead of stopping at the first opened scene, so a late second
  // one would still show up in the list.
  w.run(3);
  EXPECT_EQ(w.opened(), std::vector<std::string>{mainVisual(0)});
  EXPECT_EQ(w.countEvents("LevelComplete id=start"), 1);
}

TEST(TitleScreen, OtherButtonsOpenTheIndexes) {
  const std::pair<const char*, const char*> cases[] = {
      {"button-index", "index"},
      {"button-puzzle", "index-puzzle"},
      {"button-tetris", "index-tetris"},
      {"button-memory", "index-memory"},
  };
  for (const auto& [button, scene] : cases) {
    SCOPED_TRACE(button);
    ScreensWorld w;
    ASSERT_TRUE(w.world().loadScene("main"));
    w.step(2);
    w.tap(button);
    EXPECT_EQ(w.runUntilOpened(), std::vector<std::string>{scene});
    // Counted by name alone, so an event with any field or value would fail this.
    EXPECT_EQ(w.countEventsNamed("LevelComplete"), 0);
  }
}

}  // namespace
