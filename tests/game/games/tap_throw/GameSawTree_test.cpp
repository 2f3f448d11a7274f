// Sawing on its demo scene: strokes that start on the saw drive the work to
// its end and the log's end clip wins; a stroke that starts beside the saw
// does nothing; a log without an end clip still lets the level be won; the
// timer fails a player who does not saw.
#include <nlohmann/json.hpp>

#include "engine/anim/ClipAnimation.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/behaviours/Particles.h"
#include "game/games/tap_throw/GameSawTree.h"
#include "tests/game/games/tap_throw/TapChooseFixture.h"

namespace {

using engine::Vec2;
using game::GameSawTree;

class SawTreeTest : public testing_support::TapChooseFixture {
 protected:
  engine::Object* worker(GameSawTree* g) { return &g->worker->object(); }
  // Strokes right and left from a point of the worker, `strokes` times, each
  // the full saw length, without lifting the finger.
  void saw(GameSawTree* g, Vec2 from, int strokes) {
    press(from);
    Vec2 p = from;
    for (int s = 0; s < strokes && !g->HasEnded(); ++s) {
      const float dir = s % 2 ? -1.f : 1.f;
      for (int i = 0; i < 8; ++i) {
        p = p + Vec2{dir * g->slideToSaw / 8, 0};
        moveTo(p);
      }
    }
    release();
  }
  Vec2 onSaw(GameSawTree* g) { return nearCorner(worker(g), -1, 1); }
};

TEST_F(SawTreeTest, StrokesOnTheSawCutTheLogAndTheEndClipWins) {
  GameSawTree* g = play<GameSawTree>("demo-saw-tree");
  ASSERT_TRUE(g);
  // Three strokes: the first runs the clip from its start to its end, which
  // counts only the part inside the clip; the next two count in full.
  saw(g, onSaw(g), 3);
  EXPECT_GT(g->countRate, 0.0f);
  EXPECT_LT(g->countRate, 1.0f);
  EXPECT_EQ(g->countWorkSound, 1) << "one sound per change of direction, wrapping round";
  EXPECT_FALSE(g->opilki->started) << "the sawdust stops when the finger lifts";
  saw(g, onSaw(g), 30);
  EXPECT_GE(g->countRate, 1.0f);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  seconds(1.1);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(SawTreeTest, AStrokeBesideTheSawDoesNothingAndTheTimerFails) {
  GameSawTree* g = play<GameSawTree>("demo-saw-tree");
  ASSERT_TRUE(g);
  saw(g, nearCorner(worker(g), 1, 1) + Vec2{0, 80}, 4);
  EXPECT_EQ(g->countRate, 0.0f);
  EXPECT_EQ(g->workerTime(), 0.0);
  wait(g->timeCopper + 0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(SawTreeTest, ALogWithoutAnEndClipStillLetsTheLevelBeWon) {
  nlohmann::json doc = nlohmann::json::parse(sceneText("demo-saw-tree"));
  for (auto& child : doc["objects"][2]["children"])
    if (child["name"] == "LOG") child["components"][0]["clips"] = {"log-cut"};
  content.write("scenes/demo-saw-tree.json", doc.dump());
  newWorld();
  GameSawTree* g = play<GameSawTree>("demo-saw-tree");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->reactors.size(), 1u);
  ASSERT_EQ(g->reactors[0]->clips.size(), 1u);
  saw(g, onSaw(g), 30);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  seconds(1.1);
  EXPECT_TRUE(menuOpened("MENU-WIN"));
}

TEST_F(SawTreeTest, NoWorkSoundsLeaveTheGameInert) {
  nlohmann::json doc = nlohmann::json::parse(sceneText("demo-saw-tree"));
  doc["objects"][2]["components"][0]["workSounds"] = nlohmann::json::array();
  content.write("scenes/demo-saw-tree.json", doc.dump());
  newWorld();
  GameSawTree* g = play<GameSawTree>("demo-saw-tree");
  ASSERT_TRUE(g);
  saw(g, onSaw(g), 4);
  EXPECT_EQ(g->countRate, 0.0f);
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
