// A menu template that cannot be built takes no way out with it: the back key
// does what the menu's buttons would, through the key path a player uses. A
// level is left for its index; the index quits the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/input/Input.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/GameIndex.h"
#include "tests/game/games/arcade/FromIndex.h"
#include "tests/support/PlayFixture.h"

namespace {

// The first level of the main line: a plain game under a camera.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
  {"name": "level", "components": [{"type": "Game"}]}]})";

// Valid JSON with a number past any number's range.
constexpr const char* kBrokenTemplate = R"({"object": {"name": "X", "position": [1e400, 0, 0]}})";

class BrokenMenus : public testing_support::PlayFixture {
 protected:
  void pressBack() {
    world().service<engine::Input>().pressKey(engine::Key::Back);
    step();
  }
  game::GameIndex* index() { return dynamic_cast<game::GameIndex*>(game::Game::currGame.get()); }
};

TEST_F(BrokenMenus, WithoutItsDisplayOrPauseMenuTheBackKeyLeavesALevelForItsIndex) {
  struct Case {
    const char* name;
    const char* broken;  // the template that cannot be built
    bool realDisplay;    // the content's heads-up display in place of the recording stand-in
  };
  const Case cases[] = {
      {"no heads-up display", "INTERFACE", false},
      {"no pause menu", "MENU-PAUSE", true},
  };
  const game::RecordLevel* level = game::LEVELS::GetLevel(game::GameType::MAIN, 0);
  ASSERT_TRUE(level);
  content.write("scenes/" + level->visual + ".json", kLevel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.realDisplay) {
      std::ifstream real(PROJECT_SOURCE_DIR "/content/templates/INTERFACE.json");
      content.write("templates/INTERFACE.json", std::string(std::istreambuf_iterator<char>(real), {}));
    }
    content.write(std::string("templates/") + c.broken + ".json", kBrokenTemplate);
    newWorld();
    engine::log::Capture logs;
    game::Game* g = arcade_test::openFromIndex<game::Game>(
        world(), level->id, [this](double s) { seconds(s); }, [this](engine::Vec2 p) { tap(p); });
    ASSERT_TRUE(g) << logs.all();
    ASSERT_FALSE(dynamic_cast<game::GameIndex*>(g));
    startLevel(g);

    pressBack();
    ASSERT_TRUE(stepUntil([&] { return index() != nullptr; }, 60)) << "the back key left no way out: " << logs.all();
    EXPECT_EQ(logs.count(std::string("templates/") + c.broken + ".json: not valid JSON: number overflow"), 1)
        << logs.all();
    EXPECT_EQ(logs.count("the back key leaves"), 1) << logs.all();
    EXPECT_FALSE(world().quitRequested());

    // The index answers: the level's tile opens it again.
    seconds(1.5);
    ASSERT_TRUE(arcade_test::tapTile(index(), level->id, [this](double s) { seconds(s); }, [this](engine::Vec2 p) { tap(p); }));
    EXPECT_TRUE(stepUntil([&] { return game::Game::currGame && !index(); }, 60));
    std::filesystem::remove(content.path() / "templates" / (std::string(c.broken) + ".json"));
  }
}

TEST_F(BrokenMenus, WithoutTheExitMenuTheBackKeyOnTheIndexQuits) {
  content.write("templates/MENU-EXIT.json", kBrokenTemplate);
  newWorld();
  engine::log::Capture logs;
  game::Game::SetCurrLevel(nullptr);
  ASSERT_TRUE(world().loadScene("index", engine::LoadMode::Additive));
  seconds(1.5);
  ASSERT_TRUE(index());
  EXPECT_FALSE(world().quitRequested());
  pressBack();
  EXPECT_TRUE(world().quitRequested()) << logs.all();
  EXPECT_EQ(logs.count("templates/MENU-EXIT.json: not valid JSON: number overflow"), 1) << logs.all();
}

}  // namespace
