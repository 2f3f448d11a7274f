// The catch and pick games on a scene that holds nothing but the game: each
// says once what it is missing, keeps still through taps, keys and time, and
// ends nothing by itself (only the rope and the claw have a level timer).
#include <string>

#include "engine/core/Log.h"
#include "tests/support/PlayFixture.h"

namespace {

class ArcadeInertTest : public testing_support::PlayFixture {};

TEST_F(ArcadeInertTest, AGameWithoutItsSceneObjectsSaysSoOnceAndStaysStill) {
  const char* games[] = {"GameCatchRope",   "GameCraneCatch",  "GameStonefall",   "GameFallSorting",
                         "GameItemsCollect", "GameToySorting", "GameCatchMulti", "GameCatchSishki"};
  for (const std::string type : games) {
    SCOPED_TRACE(type);
    newWorld();
    engine::log::forgetWarningsOnce();
    const std::string scene = "inert-" + type;
    content.write("scenes/" + scene + ".json",
                  R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
                      "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
                     {"name": "game", "components": [{"type": ")" + type + R"("}]}]})");
    engine::log::Capture log;
    game::Game* g = play<game::Game>(scene);
    ASSERT_TRUE(g);
    for (engine::Key k : {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down}) holdKey(k, 0.1);
    tap({0, 0});
    seconds(20);
    EXPECT_FALSE(g->HasEnded());
    int warnings = 0;
    for (const auto& e : log.entries())
      if (e.level == engine::log::Level::Warning && e.text.find(type) != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
  }
}

}  // namespace
