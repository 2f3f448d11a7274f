// The heads-up display under a running screen: the level timer on the
// circle, the time stars, the star dots at the thresholds, and the pause
// button and back key pausing through the pause menu.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/Game.h"
#include "game/framework/menus/Interface.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/sprites/ObjectText.h"
#include "tests/game/framework/game_fixture.h"

namespace hud_test {

// Stands in for the pause menu: an open (enabled) menu holds the pause counter.
class HudTestPauseMenu : public engine::Component {
 public:
  int activations = 0;
  void OnEnabled() override { ++game::Game::pauseCount; }
  void OnDisabled() override {
    if (game::Game::pauseCount > 0) --game::Game::pauseCount;
  }
  void Activate() {
    ++activations;
    object().setActive(true);
  }
};

}  // namespace hud_test

ENGINE_COMPONENT_NAMED(hud_test::HudTestPauseMenu, engine::Component, "HudTestPauseMenu") {
  t.call("Activate", &hud_test::HudTestPauseMenu::Activate);
}

namespace hud_test {
namespace {

using shell_test::TestPuzzleGame;

class HudGameTest : public shell_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    menuRoot.write("templates/MENU-PAUSE.json",
                   R"({"object": {"name": "MENU-PAUSE", "components": [{"type": "HudTestPauseMenu"}]}})");
    // The stand-in pause menu comes first, before the game's real one.
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        menuRoot.path(), PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
    // A level of the table with time thresholds; the screen's settings make them 10/20/30 s.
    game::Game::SetCurrLevel(game::LEVELS::GetLevelByVisual("scene-puzzle-2"));
  }

  game::Interface* hudOf(TestPuzzleGame* g) { return dynamic_cast<game::Interface*>(g->interFace.get()); }
  std::string text(game::Interface* hud) { return hud->progressCircle->txt->text; }
  float fill(game::Interface* hud) { return hud->progressCircle->circle->fillAmount; }
  int pauseMenus() {
    int n = 0;
    for (auto* m : world().findComponents<HudTestPauseMenu>()) n += m ? 1 : 0;
    return n;
  }

  testing_support::TempDir menuRoot;
};

TEST_F(HudGameTest, LevelTimerRunsOnTheCircleAndTheStarsFollow) {
  TestPuzzleGame* g = play("hud-game");
  ASSERT_TRUE(g);
  game::Interface* hud = hudOf(g);
  ASSERT_NE(hud, nullptr) << "made from the template under the screen";
  EXPECT_EQ(hud->object().parent(), &g->object());
  EXPECT_EQ(text(hud), "30");
  EXPECT_EQ(hud->progressCircle->maxCount, 30);
  EXPECT_NEAR(fill(hud), 0, 1e-6);
  // Dots at the copper (top), silver and gold shares of the copper time.
  const float angles[3] = {90, 90 - 240, 90 - 120};
  for (size_t k = 0; k < 3; ++k) {
    const engine::Vec3 p = hud->starDots[k]->localPosition();
    const float a = std::atan2(p.y, p.x) * engine::kRadToDeg;
    EXPECT_NEAR(std::remainder(a - angles[k], 360.0f), 0, 1e-3) << "dot " << k + 1;
  }

  const double start = g->startTime;
  stepTo(start + 5.25);
  // 24.75 s left: the value rounds to 25, the text shows the whole seconds.
  EXPECT_EQ(text(hud), "24");
  EXPECT_NEAR(fill(hud), 1 - 25.0f / 30, 1e-6);
  EXPECT_EQ(hud->sprStars[2]->getPictureName(), "star-full.png");

  stepTo(start + 12);
  EXPECT_EQ(text(hud), "18");
  EXPECT_EQ(hud->sprStars[1]->getPictureName(), "star-full.png");
  EXPECT_EQ(hud->sprStars[2]->getPictureName(), "star-empty.png");

  stepTo(start + 30.5);
  EXPECT_FALSE(g->started) << "the level timer ran out";
  EXPECT_EQ(text(hud), "0");
  EXPECT_NEAR(fill(hud), 0.98f, 1e-6);
}

TEST_F(HudGameTest, PauseButtonOpensOnePauseMenuThatPausesTheGame) {
  TestPuzzleGame* g = play("hud-game");
  ASSERT_TRUE(g);
  game::Interface* hud = hudOf(g);
  ASSERT_NE(hud, nullptr);
  step();
  // A tap on the round button in the top left corner (one world unit a pixel).
  engine::Object* button = hud->findWithNameDeep("button-pause");
  const engine::Vec3 at = button->position();
  auto& input = world().service<engine::Input>();
  engine::log::Capture logs;
  input.fingerDown(0, {at.x + 512, at.y + 384});
  step();
  input.fingerUp(0);
  step(2);
  EXPECT_TRUE(logs.contains("-- pause --"));
  ASSERT_EQ(pauseMenus(), 1);
  ASSERT_TRUE(hud->menuPause);
  EXPECT_EQ(hud->menuPause->name(), "MENU-PAUSE");
  EXPECT_EQ(hud->menuPause->parent(), &hud->object()) << "placed under the display";
  EXPECT_EQ(hud->menuPause->getComponent<HudTestPauseMenu>()->activations, 2);
  step();
  EXPECT_EQ(game::Game::pauseCount, 1);
  EXPECT_TRUE(g->IsPaused());
  const std::string frozenText = text(hud);
  step(64);
  EXPECT_EQ(text(hud), frozenText) << "the level time stands still";

  // The back key while it is open opens no second one.
  input.pressKey(engine::Key::Back);
  step();
  EXPECT_EQ(pauseMenus(), 1);
  EXPECT_EQ(hud->menuPause->getComponent<HudTestPauseMenu>()->activations, 2);

  // Closed (deleted), the game runs on; the back key opens it again.
  game::ObjBase::Delete(hud->menuPause.get());
  step();
  EXPECT_EQ(game::Game::pauseCount, 0);
  EXPECT_FALSE(g->IsPaused());
  input.pressKey(engine::Key::Back);
  step();
  EXPECT_EQ(pauseMenus(), 1);
  EXPECT_TRUE(hud->isPauseOpen());
  hud->onPauseClosed();
  EXPECT_FALSE(hud->menuPause);
}

TEST_F(HudGameTest, WithoutPauseButtonTheBackKeyStillPauses) {
  // A display template of its own, without "button-pause".
  menuRoot.write("templates/INTERFACE.json",
                 R"({"object": {"name": "INTERFACE", "components": [{"type": "Interface"}]}})");
  tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
      menuRoot.path(), PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
  TestPuzzleGame* g = play("hud-game");
  ASSERT_TRUE(g);
  game::Interface* hud = hudOf(g);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->findWithNameDeep("button-pause"), nullptr);
  world().service<engine::Input>().pressKey(engine::Key::Back);
  step();
  EXPECT_EQ(pauseMenus(), 1);
  step();
  EXPECT_TRUE(g->IsPaused());
}

TEST_F(HudGameTest, TheRealPauseMenuPausesAndItsCloseLetsTheDisplayOpenItAgain) {
  tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
      PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
  TestPuzzleGame* g = play("hud-game");
  ASSERT_TRUE(g);
  game::Interface* hud = hudOf(g);
  ASSERT_NE(hud, nullptr);
  hud->onPause();
  ASSERT_TRUE(hud->menuPause);
  auto* menu = hud->menuPause->getComponent<game::Menu>();
  ASSERT_NE(menu, nullptr) << "the game's own pause menu";
  step(40);
  EXPECT_TRUE(g->IsPaused());
  menu->Close();
  step(60);
  EXPECT_FALSE(hud->menuPause) << "the menu's close told the display";
  EXPECT_EQ(game::Game::pauseCount, 0);
  EXPECT_FALSE(g->IsPaused());
  hud->onPause();
  EXPECT_TRUE(hud->menuPause) << "and the button opens it again";
}

TEST_F(HudGameTest, MissingPauseMenuIsLoggedAndNothingOpens) {
  // The game's display template alone, without any pause menu.
  std::ifstream file(PROJECT_SOURCE_DIR "/content/templates/INTERFACE.json");
  const std::string display((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  testing_support::TempDir bare;
  bare.write("templates/INTERFACE.json", display);
  tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
      bare.path(), PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
  TestPuzzleGame* g = play("hud-game");
  ASSERT_TRUE(g);
  game::Interface* hud = hudOf(g);
  ASSERT_NE(hud, nullptr);
  engine::log::Capture logs;
  hud->onPause();
  EXPECT_FALSE(hud->menuPause);
  EXPECT_TRUE(logs.contains("could not be opened"));
  step();
  EXPECT_FALSE(g->IsPaused());
}

}  // namespace
}  // namespace hud_test
