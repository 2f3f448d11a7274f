// A fail shows no lit star: every scene with a level clock, left alone until
// the clock runs out, opens its fail menu beside a heads-up display whose
// three stars are all empty (the display of the content pack, read from its
// star pictures). The runner that fails by its own count of hits does the
// same when it is left to its obstacles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/data/LEVELS.h"
#include "game/framework/menus/Interface.h"
#include "tests/support/PlayFixture.h"
#include "tests/catalogue/SceneGames.h"
#include "tests/support/SceneCatalogue.h"

namespace testing_support {
namespace {

// The copper time of a demo scene's level record (0 without one).
float demoClock(const std::string& scene) {
  float clock = 0;
  forEachSceneComponent(scene, [&](const nlohmann::json& comp) {
    if (comp.value("type", "") == "DemoLevel") clock = comp.value("timeCooper", 0.0f);
  });
  return clock;
}

// The catalogue scenes whose level has a clock that fails it.
std::vector<std::string> timedScenes() {
  std::vector<std::string> out;
  for (const CatalogueScene& s : gameScenes()) {
    const game::RecordLevel* level = s.demo ? nullptr : game::LEVELS::GetLevel(s.name);
    if ((s.demo ? demoClock(s.name) : level ? level->timeCooper : 0) > 0) out.push_back(s.name);
  }
  return out;
}

class FailStars : public PlayFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    useRealDisplay();
    newWorld(firstSeed);
  }
  // Full stars on the display; -1 without the content pack's display.
  static int litStars(game::Game& g) {
    auto* hud = dynamic_cast<game::Interface*>(g.interFace.get());
    if (!hud) return -1;
    int lit = 0;
    for (const auto& star : hud->sprStars) lit += star && star->getPictureName() == game::Interface::kStarFull;
    return lit;
  }
  // Plays until the level ends (frame by frame, as a device runs it), then
  // lets the fail menu come in. The level time at its end in `endedAt`.
  bool playToTheEnd(engine::Handle<game::Game>& g, double limit, double* endedAt = nullptr) {
    const bool ended = stepUntil([&] { return !g || g->HasEnded(); }, limit);
    if (ended && g && endedAt) *endedAt = g->elapsedTime();
    seconds(2);
    return ended && g;
  }
};

TEST_P(FailStars, TheClockRunsOutAndNoStarIsLit) {
  const std::string scene = GetParam();
  engine::Handle<game::Game> g(play<game::Game>(scene));
  ASSERT_TRUE(g) << scene << " has no game";
  ASSERT_GT(g->timeCopper, 0) << scene << " has no clock";
  // Coarse steps to the last seconds (nothing is done meanwhile), frame by frame over the clock's end.
  wait(std::max(0.0, g->timeCopper - g->elapsedTime() - 3));
  ASSERT_TRUE(g);
  ASSERT_TRUE(playToTheEnd(g, 10)) << scene << " did not end when its clock ran out";
  ASSERT_TRUE(menuOpened("MENU-FAIL")) << scene << " ended without its fail menu";
  EXPECT_EQ(lastMenu("MENU-FAIL")->stars, 0) << scene;
  EXPECT_EQ(litStars(*g), 0) << scene << ": lit stars beside the fail menu";
}

INSTANTIATE_TEST_SUITE_P(Scenes, FailStars, ::testing::ValuesIn(timedScenes()),
                         [](const auto& info) { return paramName(info.param); });

using FailStarsOwnRule = FailStars;

TEST_F(FailStarsOwnRule, TheRunnerHitByEveryObstacleFailsWithNoStarLit) {
  engine::Handle<game::Game> g(play<game::Game>("demo-run"));
  ASSERT_TRUE(g);
  const double clock = g->timeCopper;
  double endedAt = 0;
  ASSERT_TRUE(playToTheEnd(g, clock + 10, &endedAt)) << "demo-run never ended";
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_LT(endedAt, clock) << "the runner failed by its clock, not by its hits";
  EXPECT_EQ(litStars(*g), 0) << "lit stars beside the fail menu";
}

}  // namespace
}  // namespace testing_support
