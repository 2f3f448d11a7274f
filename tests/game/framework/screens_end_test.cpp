// The end screen: opened with the last main-line level still current, it
// records no fail for that level however long it stays, sends that level's
// start event once, and its buttons and back key lead on.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/Game.h"
#include "game/framework/screens/GameEnd.h"
#include "tests/game/framework/screens_fixture.h"

namespace {

using game::LEVELS;
using screens_test::ScreensWorld;

// As the router opens it after the last main-line level.
game::GameEnd* openEnd(ScreensWorld& w) {
  game::Game::SetCurrLevel(&LEVELS::levels().back());
  EXPECT_TRUE(w.world().loadScene("end", engine::LoadMode::Additive));
  return w.world().findComponent<game::GameEnd>();
}

TEST(EndScreen, RunsNoLevelTimerForTheLevelThatLedHere) {
  ScreensWorld w;
  const game::RecordLevel& last = LEVELS::levels().back();
  ASSERT_GT(last.timeCooper, 0) << "the case needs a timed last level";
  engine::Handle<game::GameEnd> end = openEnd(w);
  ASSERT_TRUE(end);
  w.run(2);
  ASSERT_TRUE(end->started);  // faded in and started through the base start

  w.run(last.timeCooper + 10);
  EXPECT_EQ(w.countEventsNamed("StartFailed"), 0);
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow(last.id), 0);
  EXPECT_FALSE(game::ACCOUNT::GetResults(last.id).has_value());
  EXPECT_TRUE(end);  // no fail menu, no close: the screen is still there
  EXPECT_TRUE(end->started);

  // The base start's event for the level that is still current, once.
  EXPECT_EQ(w.countEvents("StartLevel id=" + last.id), 1);
  EXPECT_EQ(w.countEventsNamed("StartLevel"), 2);  // id and index
}

TEST(EndScreen, ButtonsAndBackKeyLeadOn) {
  struct Case {
    const char* what;
    std::string button;  // empty: the back key
    std::string opens;
  };
  const Case cases[] = {
      {"restart: the first level even with every level won", "button-restart", LEVELS::levels().front().visual},
      {"others: the other-apps screen", "button-others", "other-apps"},
      {"close: the index", "button-close", "index"},
      {"back key: the index", "", "index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreensWorld w;
    for (const auto& level : LEVELS::levels()) game::ACCOUNT::AddResults(level.id, 3);
    ASSERT_TRUE(openEnd(w));
    w.run(2);
    if (c.button.empty())
      w.world().service<engine::Input>().pressKey(engine::Key::Back);
    else
      w.tap(c.button);
    EXPECT_EQ(w.runUntilOpened(), std::vector<std::string>{c.opens});
    EXPECT_EQ(w.world().find("end-screen"), nullptr);
  }
}

}  // namespace
