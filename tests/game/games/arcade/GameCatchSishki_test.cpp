// Cone catching on its demo scene: the beaver stepping under each falling
// cone wins, standing still fails at the fifth missed cone, decoys cost
// nothing, and a scene without decoys drops only cones.
#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "game/behaviours/ObjectAnimator.h"
#include "game/games/arcade/GameCatchSishki.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameCatchSishki;
using testing_support::at;

class CatchSishkiTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 left(GameCatchSishki* g) { return at(g->findWithNameDeep("button-left")) + engine::Vec2{-40, 33}; }
  engine::Vec2 right(GameCatchSishki* g) { return at(g->findWithNameDeep("button-right")) + engine::Vec2{44, -27}; }
  float bagY(GameCatchSishki* g) { return g->findWithNameDeep("BAG")->position().y; }
  // The falling cone that will reach the bag first; null when none falls.
  engine::Object* nextCone(GameCatchSishki* g) {
    engine::Object* best = nullptr;
    for (auto& a : g->itemsTarget) {
      engine::Object* thing = &a->object();
      if (!thing->activeSelf()) continue;
      const float y = thing->children().front()->position().y;
      if (y < bagY(g) - 20) continue;
      if (!best || y < best->children().front()->position().y) best = thing;
    }
    return best;
  }
  // The oracle: a step toward the next cone whenever the beaver stands.
  void catchEveryCone(GameCatchSishki* g) {
    stepUntil(
        [&] {
          engine::Object* cone = nextCone(g);
          if (cone && !g->isMoving && g->IsRunning()) {
            const float dx = cone->position().x - g->walker->object().position().x;
            if (std::abs(dx) > 1) tap(dx > 0 ? right(g) : left(g));
          }
          return g->HasEnded();
        },
        60);
  }
};

TEST_F(CatchSishkiTest, SteppingUnderEachConeWins) {
  GameCatchSishki* g = play<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->itemsTarget.size(), 4u);
  ASSERT_EQ(g->items.size(), 4u);
  EXPECT_EQ(g->currPlaceIndex, 2);
  catchEveryCone(g);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->count, g->maxCount);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_GE(lastMenu("MENU-WIN")->stars, 2);
  // No more drops after the win.
  std::vector<double> starts;
  for (auto& a : g->itemsTarget) starts.push_back(a->lastStartTime);
  for (auto& a : g->items) starts.push_back(a->lastStartTime);
  seconds(3);
  size_t k = 0;
  for (auto& a : g->itemsTarget) EXPECT_EQ(a->lastStartTime, starts[k++]);
  for (auto& a : g->items) EXPECT_EQ(a->lastStartTime, starts[k++]);
}

TEST_F(CatchSishkiTest, StandingStillFailsAtTheFifthMissedCone) {
  GameCatchSishki* g = play<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 90));
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, g->maxFailCount);
  EXPECT_LT(g->count, g->maxCount);
  EXPECT_EQ(display(g)->circleValue, 0);
}

TEST_F(CatchSishkiTest, StepsStopAtTheEdgeButStillTakeTheirTime) {
  GameCatchSishki* g = play<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  for (int i = 0; i < 3; ++i) {
    tap(left(g));
    ASSERT_TRUE(stepUntil([&] { return !g->isMoving; }, 1));
  }
  EXPECT_EQ(g->currPlaceIndex, 0);
  // A step on the spot at the edge still takes moveTime.
  holdKey(engine::Key::Left, kDt);
  EXPECT_TRUE(g->isMoving);
  seconds(g->moveTime - 0.05);
  EXPECT_TRUE(g->isMoving);
  seconds(0.1);
  EXPECT_FALSE(g->isMoving);
  EXPECT_FLOAT_EQ(g->walker->object().position().x, g->walkerPlaces[0].x);
}

TEST_F(CatchSishkiTest, ASceneWithoutDecoysDropsOnlyCones) {
  GameCatchSishki* g = open<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  std::vector<engine::Object*> decoys;
  for (auto& a : g->items) decoys.push_back(&a->object());
  g->items.clear();
  startLevel(g);
  seconds(8);
  int dropped = 0;
  for (auto& a : g->itemsTarget) dropped += a->lastStartTime > 0 ? 1 : 0;
  EXPECT_GE(dropped, 2);
  for (engine::Object* d : decoys) EXPECT_FALSE(d->activeSelf()) << d->name();
}

}  // namespace
