// The drag games on scenes that lack what they need: each says once what is
// missing and stays still, through a few seconds of taps.
#include <functional>
#include <string>

#include "game/games/puzzles/GameBallanceLoad.h"
#include "game/games/puzzles/GameCollectionQueue.h"
#include "game/games/puzzles/GameDragTo.h"
#include "game/games/puzzles/GamePaint.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {
namespace {

// Builds a scene of just a camera and a bare game component for each drag game, then checks that
// the game starts, reports itself inert and does not end under input. The type text of a case goes
// into the scene, so it must name the same class its predicate casts to.
class DragGamesContentTest : public PictureFixture {};

TEST_F(DragGamesContentTest, AGameWithoutItsContentSaysSoOnceAndStaysStill) {
  struct Case {
    const char* type;
    const char* missing;
    std::function<bool(game::Game*)> inert;
  } cases[] = {
      {"GameDragTo", "progress", [](game::Game* g) { return dynamic_cast<game::GameDragTo*>(g)->inert(); }},
      {"GamePaint", "paintItems", [](game::Game* g) { return dynamic_cast<game::GamePaint*>(g)->inert(); }},
      {"GameBallanceLoad", "pan", [](game::Game* g) { return dynamic_cast<game::GameBallanceLoad*>(g)->inert(); }},
      {"GameCollectionQueue", "ITEMS", [](game::Game* g) { return dynamic_cast<game::GameCollectionQueue*>(g)->inert(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    newWorld();
    tw->load(std::string(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
       "components": [{"type": "Camera", "orthographicSize": 384}]},
      {"name": "game", "components": [{"type": ")") + c.type + R"(", "interfaceOn": false}]}]})");
    game::Game* g = game::Game::currGame.get();
    ASSERT_TRUE(g);
    // The inert state is asked for only once the game has started.
    ASSERT_TRUE(stepUntil([&] { return g->started; }, 3));
    EXPECT_TRUE(c.inert(g));
    for (int i = 0; i < 4; ++i) {
      // The taps land at x = -300, -100, 100 and 300, each followed by a drag up the middle.
      tap({-300.0f + 200 * i, -200});
      drag({0, -250}, {0, 100});
    }
    seconds(1);
    // Counted after all the input and a further second, so a message repeated on each frame or tap
    // would give more than 1.
    EXPECT_EQ(tw->logs().count("cannot be played"), 1) << tw->logs().all();
    EXPECT_TRUE(tw->logs().contains(c.missing)) << tw->logs().all();
    EXPECT_FALSE(g->HasEnded());
  }
}

}  // namespace
}  // namespace puzzle_test
