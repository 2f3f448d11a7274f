// Every level that carries a movie goes on with "next" as it does without one
// while no content server is set: its movie (on that server) is not tried, the
// run says so once at the most, and the level closes for the next scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/video/MoviePlayer.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/Game.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

std::vector<std::string> levelsWithAMovie() {
  const std::vector<std::string> scenes = gameSceneNames();
  std::vector<std::string> out;
  for (const auto& level : game::LEVELS::levels())
    if (level.video && !level.video->empty() &&
        std::find(scenes.begin(), scenes.end(), level.visual) != scenes.end())
      out.push_back(level.visual);
  return out;
}

TEST(LevelMovies, TheMainLineCarriesThem) { EXPECT_GE(levelsWithAMovie().size(), 10u); }

class LevelMovie : public PlayFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelMovie, NextWithNoContentServerTriesNoMovie) {
  game::Game* g = play<game::Game>(GetParam());
  ASSERT_NE(g, nullptr);
  engine::log::Capture log;
  engine::Handle<game::Game> level(g);
  g->CatchMessage(game::Game::MENU_MESSAGE_NEXT);
  ASSERT_TRUE(stepUntil([&] { return !level.get(); }, 5)) << "the level did not close";
  step(3);
  EXPECT_FALSE(world().service<engine::MoviePlayer>().isPlaying());
  EXPECT_EQ(log.count("video:"), 0) << log.all();
  EXPECT_EQ(log.count("cannot open"), 0) << log.all();
  EXPECT_LE(log.count("no content server"), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMovie, ::testing::ValuesIn(levelsWithAMovie()),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
