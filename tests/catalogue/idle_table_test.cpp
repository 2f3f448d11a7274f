// A child who taps the intro's start and then nothing wins nothing: every
// scene of the catalogue left alone for 90 s of play, or until it ends, has
// no win menu and no stars. A game that ends only by the child's doing simply
// runs on; a fail is fine.
//
// Ninety seconds of every game at the frame rate is too slow under the
// sanitizers; that build leaves this table out.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IDLE_TABLE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define IDLE_TABLE_SANITIZED 1
#endif

#ifndef IDLE_TABLE_SANITIZED
#include <gtest/gtest.h>

#include "game/data/ACCOUNT.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

constexpr double kIdleSeconds = 90;

class CatalogueIdle : public PlayFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(CatalogueIdle, NoWinForAChildWhoDoesNothing) {
  const std::string scene = GetParam();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  // Frame by frame, as a device runs it: coarser steps would let a runner
  // pass through the items it would have met.
  const double end = now() + kIdleSeconds;
  while (now() < end && g && !g->HasEnded()) step();
  // An ending under way (a win delay, a menu coming in) shows itself.
  seconds(2);
  EXPECT_FALSE(menuOpened("MENU-WIN")) << scene << " was won with " << lastMenu("MENU-WIN")->stars
                                       << " stars after " << now() << " s of nothing";
  EXPECT_EQ(eventCount("LevelComplete"), 0) << scene;
  EXPECT_EQ(game::ACCOUNT::GetStars(scene), 0) << scene;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CatalogueIdle, ::testing::ValuesIn(gameSceneNames()),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
#endif
