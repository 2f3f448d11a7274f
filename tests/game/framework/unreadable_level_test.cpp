// A level whose scene file is broken, opened from its index tile as a player
// opens it: the player comes back to a working index and the log names the
// file and where in it the error lies.
#include <gtest/gtest.h>

#include "game/framework/root/Darkness.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/screens/GameIndex.h"
#include "tests/game/games/arcade/FromIndex.h"
#include "tests/support/PlayFixture.h"

namespace {

// Opens levels through the index tile, handing this fixture's own clock and tap to the shared
// helper so that both act on the current world.
class UnreadableLevel : public testing_support::PlayFixture {
 protected:
  game::GameIndex* openFromIndex(const std::string& level) {
    return arcade_test::openFromIndex<game::GameIndex>(
        world(), level, [this](double s) { seconds(s); }, [this](engine::Vec2 p) { tap(p); });
  }
};

// Each broken file is tried in a fresh world and must end the same way: one line with the reason,
// one about going back, and a single live index on a lit screen.
TEST_F(UnreadableLevel, ItsTileLeadsBackToTheIndex) {
  struct Case {
    const char* name;
    std::string json;
    const char* expected;  // the line that names the file and the reason
  };
  std::string deep;
  // Each round opens an object and a list, 200,000 levels in all, and none is closed. The expected
  // reason is still the depth, so reading must stop before the end of the text.
  for (int i = 0; i < 100000; ++i) deep += R"({"name": "o", "children": [)";
  // The reasons point into the file. The first text is 13 characters long, so its error is at
  // column 14, where the input ends.
  const Case cases[] = {
      {"a syntax error", "{\"objects\": [", "scenes/scene-0A.json: not valid JSON: parse error at line 1, column 14"},
      {"a number past any number", R"({"objects": [{"name": "a", "position": [-1e3003, 0, 0]}]})",
       "scenes/scene-0A.json: not valid JSON: number overflow parsing '-1e3003'"},
      {"objects not a list", R"({"objects": 5})", "scenes/scene-0A.json: /objects: expected a list; not loaded"},
      {"a list, not a scene", R"([{"name": "a"}])", "scenes/scene-0A.json: /: expected a JSON object"},
      {"an object that is no object", R"({"objects": [{"name": "a"}, "b"]})",
       "scenes/scene-0A.json: /objects/1: expected an object; not loaded"},
      {"a scene with no game", R"({"objects": [{"name": "a"}]})",
       "scenes/scene-0A.json: no game in the scene; not loaded"},
      {"an empty scene", R"({"objects": []})", "scenes/scene-0A.json: no game in the scene; not loaded"},
      {"objects nested 100,000 deep", deep, "scenes/scene-0A.json: not readable: lists and objects nested deeper than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written before the world is made, so the new world meets this case's text.
    content.write("scenes/scene-0A.json", c.json);
    newWorld();
    engine::log::Capture logs;
    ASSERT_TRUE(openFromIndex("scene-0A"));
    seconds(1);

    EXPECT_EQ(logs.count(c.expected), 1) << logs.all();
    EXPECT_EQ(logs.count("ROOT: the scene \"scene-0A\" of level \"scene-0A\" is unreadable; opening index"), 1)
        << logs.all();
    auto* index = dynamic_cast<game::GameIndex*>(game::Game::currGame.get());
    ASSERT_TRUE(index) << "no index after the broken level";
    EXPECT_EQ(world().findComponents<game::GameIndex>(true).size(), 1u) << "the index the tile was tapped on stays";
    EXPECT_FALSE(index->frozen);
    ASSERT_TRUE(game::PUBLIC::DARKNESS);
    EXPECT_EQ(game::PUBLIC::DARKNESS->getAlpha(), 0.0f) << "the screen stays dark";
    // Several cases hold a well-formed "a", one of them ahead of the bad entry, so this rules out
    // a half-built level.
    EXPECT_FALSE(world().find("a")) << "nothing of the level was built";

    // The new index takes taps: its tile leads back to it once more.
    logs.clear();
    // A handle tests false once its target is destroyed, which the raw pointer could not show
    // after the second trip replaces this index.
    engine::Handle<game::GameIndex> second(index);
    game::GameIndexItem* tile = nullptr;
    for (auto& t : index->items)
      if (t && t->recordLevel && t->recordLevel->id == "scene-0A") tile = t.get();
    ASSERT_TRUE(tile);
    tap(testing_support::at(&tile->object()) + engine::Vec2{-45, 30});
    seconds(3);
    EXPECT_FALSE(second);
    EXPECT_TRUE(dynamic_cast<game::GameIndex*>(game::Game::currGame.get()));
    EXPECT_EQ(world().findComponents<game::GameIndex>(true).size(), 1u);
    EXPECT_EQ(logs.count("is unreadable; opening index"), 1);
  }
}

}  // namespace
