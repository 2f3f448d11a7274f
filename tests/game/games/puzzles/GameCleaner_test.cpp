// The muddy car: rubbing every spot clean wins after the last clean sound, a
// spot fades by the distance rubbed against its size, and a spot whose finish
// alpha is 1 or more is clean once, so it cannot win the game alone.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Tintable.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/puzzles/GameCleaner.h"
#include "game/games/puzzles/GameCleaner_Item.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameCleaner;
using game::GameCleaner_Item;
using nlohmann::json;

class CleanerTest : public testing_support::PlayFixture {
 protected:
  // A back-and-forth rub across the spot's box, inside its edges.
  void rub(GameCleaner_Item& spot, int strokes) {
    const engine::Vec3 p = spot.object().position();
    auto* box = spot.object().getComponent<engine::BoxCollider>();
    const float dx = box->size.x * 0.4f, y = p.y - box->size.y * 0.3f;
    press({p.x - dx, y});
    for (int i = 0; i < strokes; ++i)
      for (int k = 1; k <= 8; ++k) {
        const float t = static_cast<float>(k) / 8;
        moveTo({p.x + (i % 2 == 0 ? -dx + 2 * dx * t : dx - 2 * dx * t), y});
      }
    release();
  }
  static float alphaOf(GameCleaner_Item& spot) {
    return spot.object().getComponents<engine::Tintable>().front()->color().a;
  }
  void standIn(float finishAlpha, bool cleanSounds = true) {
    std::ifstream in(PROJECT_SOURCE_DIR "/content/scenes/demo-cleaner.json");
    json scene = json::parse(in);
    scene["objects"][1]["components"][0]["finishAlpha"] = finishAlpha;
    if (!cleanSounds) scene["objects"][1]["components"][0]["onCleanSounds"] = json::array();
    content.write("scenes/demo-cleaner.json", scene.dump());
  }
};

TEST_F(CleanerTest, EverySpotRubbedCleanWinsAfterTheLastCleanSound) {
  GameCleaner* g = play<GameCleaner>("demo-cleaner");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->items.size(), 6u);
  for (const auto& spot : g->items) {
    rub(*spot, 3);
    EXPECT_TRUE(spot->completed) << spot->object().name() << " rubbed " << spot->s << " of " << spot->sMax;
    EXPECT_FLOAT_EQ(alphaOf(*spot), 0);
  }
  EXPECT_EQ(g->count, 6);
  EXPECT_FALSE(menuOpened("MENU-WIN")) << "won before the clean sound ended";
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // The flies over a clean spot have flown up.
  engine::Object* fly = g->items.front()->object().children().front();
  EXPECT_GT(fly->position().y, g->items.front()->object().position().y + 100);
}

TEST_F(CleanerTest, ASpotFadesByTheDistanceRubbedAgainstItsSize) {
  standIn(0);
  GameCleaner* g = play<GameCleaner>("demo-cleaner");
  ASSERT_TRUE(g);
  GameCleaner_Item& spot = *g->items[0];
  const engine::Vec3 p = spot.object().position();
  // Half its size, in the screen pixels that the camera maps one to one.
  press({p.x - 50, p.y});
  for (int k = 1; k <= 13; ++k) moveTo({p.x - 50 + 5.0f * k, p.y});
  release();
  ASSERT_FLOAT_EQ(spot.sMax, 130);
  EXPECT_NEAR(spot.s, 65, 1);
  EXPECT_NEAR(alphaOf(spot), 0.5f, 0.01f);
  EXPECT_FALSE(spot.completed);
}

TEST_F(CleanerTest, ASpotWithAFinishAlphaOfOneIsCleanOnceAndDoesNotWinAlone) {
  standIn(1.0f);
  GameCleaner* g = play<GameCleaner>("demo-cleaner");
  ASSERT_TRUE(g);
  rub(*g->items[2], 4);
  rub(*g->items[2], 4);
  EXPECT_EQ(g->count, 1);
  seconds(2);
  EXPECT_FALSE(g->HasEnded());
  EXPECT_FALSE(menuOpened("MENU-WIN"));
}

TEST_F(CleanerTest, WithoutCleanSoundsTheLastSpotWinsAtOnce) {
  standIn(0.1f, false);
  GameCleaner* g = play<GameCleaner>("demo-cleaner");
  ASSERT_TRUE(g);
  for (const auto& spot : g->items) rub(*spot, 3);
  EXPECT_EQ(g->count, 6);
  seconds(1.2);
  EXPECT_TRUE(menuOpened("MENU-WIN"));
}

}  // namespace
