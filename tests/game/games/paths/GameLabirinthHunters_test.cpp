// The maze with hunters on its demo scene, seeded: stepping towards a wolf
// with one try fails; keeping away from the wolves reaches the house.
#include "game/games/paths/GameLabirinthHunters.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/game/games/paths/MazeFixture.h"

namespace {

using game::GameLabirinthHunters;
using game::Node;

class HuntersTest : public testing_support::MazeFixture {
 protected:
  // No wolf on or heading for the corridor to `next`, nor near it.
  static bool safeStep(GameLabirinthHunters* g, Node* next) {
    for (const auto& h : g->hunters) {
      if (h.next_node == next || h.curr_node == next) return false;
      if (h.next_node == g->currNode) return false;
      const engine::Vec3 p = h.obj->position();
      if (std::hypot(p.x - next->point.x, p.y - next->point.y) < 200) return false;
    }
    return true;
  }
  // The demo scene with one try only, as a stand-in under the same name.
  void oneTry() {
    std::string file = CONTENT_SOURCE_DIR;
    file += "/scenes/demo-labirinth-hunters.json";
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const std::string from = "\"failCountMax\": 3";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"failCountMax\": 1");
    content.write("scenes/demo-labirinth-hunters.json", text);
  }
};

TEST_F(HuntersTest, KeepingAwayFromTheWolvesReachesTheHouse) {
  GameLabirinthHunters* g = play<GameLabirinthHunters>("demo-labirinth-hunters");
  ASSERT_TRUE(g && g->Playable());
  ASSERT_EQ(g->hunters.size(), 2u);
  EXPECT_NE(g->hunters[0].curr_node, g->currNode);
  ASSERT_TRUE(walkTo(g, g->lastNode(), false, [&](Node* next) { return safeStep(g, next); }, 30));
  EXPECT_TRUE(g->HasEnded());
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(HuntersTest, WithOneTryWalkingIntoAWolfFailsOnce) {
  oneTry();
  GameLabirinthHunters* g = play<GameLabirinthHunters>("demo-labirinth-hunters");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->failCountMax, 1);
  // A first step makes the walker catchable; then it waits on its junction
  // for a wolf coming along a corridor towards it and walks to meet it.
  auto stepTowards = [&](Node* next) {
    Dir d;
    ASSERT_TRUE(dirTo(g->currNode, next, d));
    tapArrow(g, d);
    stepUntil([&] { return g->isWalking || g->HasEnded(); }, 1);
    stepUntil([&] { return !g->isWalking || g->HasEnded(); }, 10);
  };
  stepTowards((*g->currNode->nodes)[0]);
  for (int tries = 0; tries < 20 && !g->HasEnded(); ++tries) {
    const GameLabirinthHunters::Hunter* coming = nullptr;
    stepUntil([&] {
      for (const auto& h : g->hunters)
        if (h.next_node == g->currNode && h.curr_node != g->currNode) coming = &h;
      return coming || g->HasEnded();
    }, 30);
    if (coming && !g->HasEnded()) stepTowards(coming->curr_node);
  }
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->failCount, 1);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  seconds(3);
  EXPECT_EQ(g->failCount, 1) << "no catch after the end";
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

}  // namespace

namespace {

class SmallHuntersTest : public testing_support::MazeFixture {};

TEST_F(SmallHuntersTest, AMazeTooSmallForEveryHunterLeavesTheRestOut) {
  // Three junctions in a row: the first wolf takes the middle one, none is left for the second.
  content.write("scenes/maze-small-hunters.json", R"({"objects": [
 {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
 {"name": "maze", "components": [
   {"type": "GameLabirinthHunters", "linesNames": ["1-2", "2-3"], "hunterProtos": ["wolf", "wolf"]},
   {"type": "DemoLevel", "id": "maze-small-hunters"}],
  "children": [
   {"name": "nodes", "children": [{"name": "node-1", "position": [-200, 0, 0]}, {"name": "node-2", "position": [0, 0, 0]},
                                  {"name": "node-3", "position": [200, 0, 0]}]},
   {"name": "wolf", "id": "wolf", "active": false}]}]})");
  GameLabirinthHunters* g = play<GameLabirinthHunters>("maze-small-hunters");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->hunters.size(), 1u);
  EXPECT_EQ(g->hunters[0].curr_node->name, "node-2");
  EXPECT_EQ(tw->logs().count("too few free junctions"), 1);
  seconds(3);  // the wolf roams; nothing breaks
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
