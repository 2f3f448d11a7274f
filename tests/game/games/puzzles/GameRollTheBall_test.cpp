// The roll-the-ball level played as a child does: the oracle reads the mixed
// board and slides the tiles back until the path joins; the friend then walks
// it home. And the level timer's fail, after which the board is dead.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/games/puzzles/GameRollTheBall.h"
#include "tests/game/games/puzzles/RollTheBallOracle.h"

namespace roll_test {
namespace {

using game::GameRollTheBall;

class RollTheBallTest : public RollFixture {
 protected:
  bool atRest(GameRollTheBall* g) { return roll_test::atRest(g); }
  std::function<bool(const RollModel::Layout&)> joined(GameRollTheBall* g, const RollModel& m) {
    return roll_test::joined(g, m);
  }
};

TEST_F(RollTheBallTest, TheMixedBoardSlidBackIsWalkedHomeAndWonOnThePlayersTime) {
  GameRollTheBall* g = play<GameRollTheBall>("scene-2A");
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->boardReady);
  traceObjects({"timosha"});
  RollModel::Layout layout;
  const RollModel m = RollModel::read(g->board, layout);
  const auto moves = m.plan(layout, joined(g, m));
  ASSERT_TRUE(moves);
  ASSERT_FALSE(moves->empty()) << "the mix left the path whole";

  // A third of a cell is not enough: the tile glides back and the board stays.
  {
    GameRollTheBall_Item* t = tileOn(m, moves->front().first);
    const Vec2 a = m.cells[moves->front().first], b = m.cells[moves->front().second];
    drag(a, a + (b - a) * 0.25f);
    ASSERT_TRUE(stepUntil([&] { return !t->IsBack() && atRest(g); }));
    RollModel::Layout again;
    RollModel::read(g->board, again);
    EXPECT_EQ(again, layout);
  }
  for (const auto& mv : *moves) {
    ASSERT_FALSE(g->HasEnded());
    slide(m, mv, [&] { return atRest(g) || g->routeWalk.has_value(); });
    std::swap(layout[mv.first], layout[mv.second]);
  }
  ASSERT_TRUE(g->routeWalk) << "the joined path starts the walk";
  const double solvedAt = now();
  EXPECT_TRUE(g->Finished());
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 20));
  seconds(1.2);

  // The walk took its time, but the player's time ended with the last slide.
  EXPECT_NEAR(g->elapsedTime(), solvedAt - g->startTime, 0.05);
  EXPECT_GT(now() - solvedAt, g->walkSegTime * 4);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-2A"), 3);
  EXPECT_EQ(g->walker->state(), "idle");

  // The friend walked along the road, tile after tile, whichever way each was laid:
  // never a jump from one edge of a tile to the other.
  const auto& path = trace("timosha");
  float jump = 0;
  for (size_t i = 1; i < path.size(); ++i) jump = std::max(jump, engine::Vec3::distance(path[i], path[i - 1]));
  EXPECT_LT(jump, m.width / 4);
  EXPECT_NEAR(path.back().x, g->pointExit.x + m.width / 2, 2);
}

TEST_F(RollTheBallTest, AfterTheTimersFailTheBoardNeitherMovesNorWins) {
  GameRollTheBall* g = play<GameRollTheBall>("scene-2A");
  ASSERT_TRUE(g);
  RollModel::Layout layout;
  const RollModel m = RollModel::read(g->board, layout);
  const auto moves = m.plan(layout, joined(g, m));
  ASSERT_TRUE(moves && !moves->empty());
  wait(g->timeCopper + 1);
  ASSERT_TRUE(g->HasEnded());
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  for (const auto& mv : *moves) {
    drag(m.cells[mv.first], m.cells[mv.second]);
    seconds(1);
  }
  RollModel::Layout after;
  RollModel::read(g->board, after);
  EXPECT_EQ(after, layout) << "a dead board takes no slides";
  seconds(5);
  EXPECT_FALSE(g->routeWalk);
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-2A"), 0);
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow("scene-2A"), 1);
}

// Locking round a point reaches the tiles at most the radius away on the
// screen plane, the edge included, whatever their depth.
TEST_F(RollTheBallTest, TilesWithinTheRadiusOfAPointAreLocked) {
  GameRollTheBall* g = play<GameRollTheBall>("scene-2A");
  ASSERT_TRUE(g && g->boardReady);
  auto& items = g->board.items;
  ASSERT_GE(items.size(), 3u);
  auto locked = [](game::GameRollTheBall_Item* t) {
    for (auto* c : t->object().getComponents<engine::Collider>())
      if (c->enabled()) return false;
    return true;
  };
  const engine::Vec2 at = game::RollTheBallBoard::xy(items[0]->object().position());
  const float next = (game::RollTheBallBoard::xy(items[1]->object().position()) - at).length();
  struct Case {
    const char* what;
    engine::Vec2 pos;
    float radius;
    size_t least, most;  // how many tiles lock
  } cases[] = {{"nothing within a negative radius", at, -1, 0, 0},
               {"the tile on the point", at, 0, 1, 1},
               {"out to a second tile exactly", at, next, 2, items.size()},
               {"every tile", at, 1e6f, items.size(), items.size()},
               {"a point beside the board", at + engine::Vec2{1e5f, 0}, next, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g->board.UnLockItems(0);
    g->board.LockItems(c.pos, c.radius);
    size_t count = 0;
    for (const auto& h : items) {
      const float d = (game::RollTheBallBoard::xy(h->object().position()) - c.pos).length();
      EXPECT_EQ(locked(h.get()), d <= c.radius) << h->object().name() << " at " << d;
      count += locked(h.get());
    }
    EXPECT_GE(count, c.least);
    EXPECT_LE(count, c.most);
  }
}

}  // namespace
}  // namespace roll_test

namespace roll_test {
namespace {

// A board whose scene lacks what the game needs is logged and stays still.
TEST_F(RollTheBallTest, AMissingWalkerOrTileLeavesTheGameInert) {
  struct Case {
    const char* what;
    const char* settings;
    const char* log;
  } cases[] = {
      {"no walker", R"("items": ["t1"])", "has no walker"},
      {"a tile missing", R"("walker": "w", "items": ["t1", "nowhere"])", "tile 1 of \"items\" is missing"},
      {"no tiles", R"("walker": "w")", "the board has no tiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content.write("scenes/demo-roll-broken.json",
                  std::string(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
        "components": [{"type": "Camera", "orthographicSize": 384}]},
      {"name": "game", "components": [{"type": "GameRollTheBall", )") + c.settings + R"(}], "children": [
        {"name": "w", "id": "w", "components": [{"type": "Animator", "controller": "roll-walker"}]},
        {"name": "t1", "id": "t1", "components": [{"type": "BoxCollider", "size": [100, 100, 1]},
                                                 {"type": "GameRollTheBall_Item", "gate1": "left", "gate2": "right"}]}]}]})");
    tw->logs().clear();
    GameRollTheBall* g = play<GameRollTheBall>("demo-roll-broken");
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->boardReady);
    EXPECT_EQ(tw->logs().count(c.log), 1) << tw->logs().all();
    drag({0, 0}, {100, 0});
    seconds(1);
    EXPECT_FALSE(g->HasEnded());
    newWorld();
  }
}

}  // namespace
}  // namespace roll_test
