// Every scene of the catalogue opens a game and starts as a child starts it,
// by a tap on the intro's start button: the footing of the other tables.
#include <gtest/gtest.h>

#include "tests/support/PlayFixture.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

TEST(SceneCatalogue, HoldsTheLevelsAndTheDemos) {
  int levels = 0, demos = 0;
  for (const CatalogueScene& s : gameScenes()) (s.demo ? demos : levels)++;
  EXPECT_GE(levels, 32);
  EXPECT_GE(demos, 50);
}

class CatalogueOpen : public PlayFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(CatalogueOpen, StartsThroughTheIntro) {
  game::Game* g = play<game::Game>(GetParam());
  ASSERT_NE(g, nullptr) << GetParam() << " has no game";
  seconds(0.5);
  EXPECT_TRUE(g->IsRunning() || g->HasEnded()) << GetParam() << " did not start from its intro";
}

INSTANTIATE_TEST_SUITE_P(Scenes, CatalogueOpen, ::testing::ValuesIn(gameSceneNames()),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
