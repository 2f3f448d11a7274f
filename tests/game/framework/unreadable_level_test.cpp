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

class UnreadableLevel : public testing_support::PlayFixture {
 protected:
  game::GameIndex* openFromIndex(const std::string& level) {
    return arcade_test::openFromIndex<game::GameIndex>(
        world(), level, [this](double s) { seconds(s); }, [this](engine::Vec2 p) { tap(p); });
  }
};

TEST_F(UnreadableLevel, ItsTileLeadsBackToTheIndex) {
  content.write("scenes/scene-0A.json", "{\"objects\": [");
  engine::log::Capture logs;
  ASSERT_TRUE(openFromIndex("scene-0A"));
  seconds(1);

  EXPECT_TRUE(logs.contains("scenes/scene-0A.json: not valid JSON: parse error at line 1, column 14")) << logs.all();
  EXPECT_TRUE(logs.contains("ROOT: the scene \"scene-0A\" of level \"scene-0A\" is unreadable; opening index"))
      << logs.all();
  auto* index = dynamic_cast<game::GameIndex*>(game::Game::currGame.get());
  ASSERT_TRUE(index) << "no index after the broken level";
  EXPECT_EQ(world().findComponents<game::GameIndex>(true).size(), 1u) << "the index the tile was tapped on stays";
  EXPECT_FALSE(index->frozen);
  ASSERT_TRUE(game::PUBLIC::DARKNESS);
  EXPECT_EQ(game::PUBLIC::DARKNESS->getAlpha(), 0.0f) << "the screen stays dark";

  // The new index takes taps: its tile leads back to it once more.
  logs.clear();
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

}  // namespace
