// The hot sand on its demo scene: running from correct shadow to correct
// shadow wins without a mistake; running to the far shadows costs mistakes
// until the level fails; taps during a run do nothing.
#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "game/games/arcade/GameSandWalk.h"
#include "tests/game/games/arcade/HopFixture.h"

namespace {

using game::GameSandWalk;

class SandWalkTest : public testing_support::HopFixture {
 protected:
  static constexpr const char* kScene = "demo-sand-walk";

  bool standing(GameSandWalk* g) { return stepUntil([&] { return g->startRunTime < 0 || g->HasEnded(); }, 10); }
  // A tap on the road just beside the shadow's middle.
  void tapShadow(engine::Object* shadow) { tap(testing_support::at(shadow) + engine::Vec2{30, -15}); }
  engine::Object* shadow(GameSandWalk* g, size_t i) { return i < g->shadows.size() ? g->shadows[i].get() : nullptr; }
};

TEST_F(SandWalkTest, RunningFromShadowToShadowWins) {
  GameSandWalk* g = play<GameSandWalk>(kScene);
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->isInert());
  ASSERT_GE(g->shadows.size(), 4u);
  const float walkerY = g->walker->object().position().y;
  for (size_t i = 0; i < g->shadows.size() && !g->HasEnded(); i += 2) {
    SCOPED_TRACE(i);
    engine::Object* s = shadow(g, i);
    ASSERT_EQ(s->name().rfind("correct-", 0), 0u);
    EXPECT_LT(std::fabs(s->position().y), 384) << "the next shadow is on the screen";
    tapShadow(s);
    ASSERT_GE(g->startRunTime, 0) << "the tap started no run";
    // A tap during the run does nothing.
    step(4);
    tapShadow(shadow(g, i + 1));
    ASSERT_TRUE(standing(g));
    EXPECT_NEAR(g->walker->object().position().x, s->position().x, 1);
  }
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->failCount, 0);
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_GE(g->WayLen(), g->roadLength);
  EXPECT_NEAR(g->walker->object().position().y, walkerY, 1) << "the walker keeps its height";
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

// The depth of the farthest picture of the heads-up display ("INTERFACE", made under the game).
float farthestDisplayPicture(const nlohmann::json& o, float z = 0) {
  float far = -1e9f;
  const auto& p = o.value("position", nlohmann::json::array({0, 0, 0}));
  z += p.size() > 2 ? p[2].get<float>() : 0;
  for (const auto& c : o.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "MeshRenderer") far = std::max(far, z);
  for (const auto& child : o.value("children", nlohmann::json::array()))
    far = std::max(far, farthestDisplayPicture(child, z));
  return far;
}

TEST_F(SandWalkTest, ShadowsLieBehindTheWalkerAndTheHeadsUpDisplay) {
  GameSandWalk* g = play<GameSandWalk>(kScene);
  ASSERT_TRUE(g);
  std::ifstream in(PROJECT_SOURCE_DIR "/content/templates/INTERFACE.json");
  const float hudFarthest = g->object().position().z + farthestDisplayPicture(nlohmann::json::parse(in)["object"]);
  ASSERT_GT(hudFarthest, -100) << "the display has pictures";
  const float walkerZ = g->walker->object().getComponentsInChildren<engine::MeshRenderer>().front()->object().position().z;
  ASSERT_GE(g->shadows.size(), 4u);
  // Drawn far to near: a shadow farther than the display and the walker passes under both.
  for (const auto& s : g->shadows) {
    EXPECT_GT(s->position().z, hudFarthest) << s->name();
    EXPECT_GT(s->position().z, walkerZ) << s->name();
  }
}

TEST_F(SandWalkTest, RunningToTheWrongShadowsFails) {
  GameSandWalk* g = play<GameSandWalk>(kScene);
  ASSERT_TRUE(g);
  for (size_t i = 1; i < g->shadows.size() && !g->HasEnded(); i += 2) {
    SCOPED_TRACE(i);
    tapShadow(shadow(g, i));
    ASSERT_TRUE(standing(g));
    if (i == 1) {
      EXPECT_EQ(g->failCount, 1) << "a run of 1.5 reach costs one mistake";
    }
  }
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->failCount, 3);
  seconds(0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  const float y = g->walker->object().localPosition().y;
  seconds(2);
  EXPECT_FLOAT_EQ(g->walker->object().localPosition().y, y) << "the walker stops at the fail";
  EXPECT_EQ(g->failCount, 3);
}

}  // namespace
