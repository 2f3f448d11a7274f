// Cone catching on its demo scene: the beaver stepping under each falling
// cone wins, standing still fails at the fifth missed cone, decoys cost
// nothing, the arrow and the cross help a new player, and a scene without
// decoys drops only cones.
#include <cmath>
#include <map>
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
      // A cone more than 20 units below the bag is past catching: with the bag at -200, one at
      // -215 still counts and one at -225 is skipped, so the beaver turns to the next.
      if (y < bagY(g) - 20) continue;
      if (!best || y < best->children().front()->position().y) best = thing;
    }
    return best;
  }
  // One frame of the oracle: a step toward the next cone whenever the beaver stands.
  void towardTheNextCone(GameCatchSishki* g) {
    engine::Object* cone = nextCone(g);
    // Taps wait until the last step is over, so each one is decided from where the beaver really
    // stands.
    if (cone && !g->isMoving && g->IsRunning()) {
      const float dx = cone->position().x - g->walker->object().position().x;
      // The 1 unit of slack keeps rounding in the positions from causing a needless step away from
      // the right place.
      if (std::abs(dx) > 1) tap(dx > 0 ? right(g) : left(g));
    }
  }
  void catchEveryCone(GameCatchSishki* g) {
    // The result of the wait is dropped, so callers have to check HasEnded themselves to tell a
    // finished game from a timeout.
    stepUntil(
        [&] {
          towardTheNextCone(g);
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
  // Cones first, then decoys: the checks below walk both lists in this same order with one running
  // index.
  for (auto& a : g->itemsTarget) starts.push_back(a->lastStartTime);
  for (auto& a : g->items) starts.push_back(a->lastStartTime);
  seconds(3);
  size_t k = 0;
  for (auto& a : g->itemsTarget) EXPECT_EQ(a->lastStartTime, starts[k++]);
  for (auto& a : g->items) EXPECT_EQ(a->lastStartTime, starts[k++]);
}

TEST_F(CatchSishkiTest, WhileTheBeaverIsNewAnArrowShowsForEachConeAndACrossOnEachDecoy) {
  GameCatchSishki* g = play<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  engine::Object* arrow = g->arrow.get();
  engine::Object* cross = g->cross.get();
  ASSERT_TRUE(arrow && cross);
  // Holds the last start time seen for each animator. Filling it before play goes on means that
  // only a later change counts as a drop.
  std::map<game::ObjectAnimator*, double> started;
  for (auto* list : {&g->itemsTarget, &g->items})
    for (auto& a : *list) started[a.get()] = a->lastStartTime;
  int helped[2] = {0, 0}, plain[2] = {0, 0};  // cones, decoys
  double crossShown = -1;
  stepUntil(
      [&] {
        towardTheNextCone(g);
        for (auto* list : {&g->itemsTarget, &g->items})
          for (auto& a : *list) {
            // A changed start time marks the frame of a new drop, so the help is checked once per
            // drop and not on every frame of the fall.
            if (a->lastStartTime == started[a.get()]) continue;
            started[a.get()] = a->lastStartTime;
            const bool cone = list == &g->itemsTarget;
            // Asked in the frame of the drop, because the answer can change as the game goes on.
            const bool help = g->helpRequired();
            (help ? helped : plain)[cone ? 0 : 1]++;
            if (cone) {
              // Once help no longer applies the arrow keeps its state until a decoy hides it.
              if (help) {
                EXPECT_TRUE(arrow->activeSelf()) << "cone at " << g->count << " caught";
              }
              EXPECT_FALSE(cross->activeSelf());
            } else {
              EXPECT_FALSE(arrow->activeSelf());
              if (help) {
                EXPECT_TRUE(cross->activeSelf());
                EXPECT_EQ(cross->parent(), a->object().children().front()) << "the cross rides on the decoy";
                crossShown = now();
              }
            }
          }
        // Two frames of slack, since both the showing and the hiding are only noticed on whole
        // frames. Setting the time back to -1 stops the check until the next cross.
        if (crossShown >= 0 && now() - crossShown > g->crossShowTime + 2 * kDt) {
          EXPECT_FALSE(cross->activeSelf()) << "the cross outstayed its time";
          crossShown = -1;
        }
        return g->HasEnded();
      },
      60);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_GT(helped[0], 0);
  EXPECT_GT(helped[1], 0);
  // Without drops after the help has stopped, the branches for an experienced player would go
  // untested.
  EXPECT_GT(plain[0] + plain[1], 0) << "the player stopped being new";
}

TEST_F(CatchSishkiTest, StandingStillFailsAtTheFifthMissedCone) {
  GameCatchSishki* g = play<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  // No taps at all: the cones that happen to fall on the starting place may be caught, hence the
  // check that count stays below maxCount rather than at zero.
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 90));
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, g->maxFailCount);
  EXPECT_LT(g->count, g->maxCount);
  EXPECT_EQ(display(g)->circleValue, 0);
}

TEST_F(CatchSishkiTest, StepsStopAtTheEdgeButStillTakeTheirTime) {
  GameCatchSishki* g = play<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  // From the starting place 2 the taps lead to 1, then 0, and the third one stays at 0.
  for (int i = 0; i < 3; ++i) {
    tap(left(g));
    ASSERT_TRUE(stepUntil([&] { return !g->isMoving; }, 1));
  }
  EXPECT_EQ(g->currPlaceIndex, 0);
  // A step on the spot at the edge still takes moveTime.
  holdKey(engine::Key::Left, kDt);
  EXPECT_TRUE(g->isMoving);
  // The two waits bracket the end of the step: still moving 0.05 s before moveTime, done 0.05 s
  // after it.
  seconds(g->moveTime - 0.05);
  EXPECT_TRUE(g->isMoving);
  seconds(0.1);
  EXPECT_FALSE(g->isMoving);
  EXPECT_FLOAT_EQ(g->walker->object().position().x, g->walkerPlaces[0].x);
}

TEST_F(CatchSishkiTest, ASceneWithoutDecoysDropsOnlyCones) {
  // Opened without starting, so that the decoy list is already empty when the level begins.
  GameCatchSishki* g = open<GameCatchSishki>("demo-catch-sishki");
  ASSERT_TRUE(g);
  std::vector<engine::Object*> decoys;
  // The objects are noted before the list is cleared, as they stay in the scene and are looked at
  // again at the end.
  for (auto& a : g->items) decoys.push_back(&a->object());
  g->items.clear();
  startLevel(g);
  seconds(8);
  int dropped = 0;
  // Counts the cones that have started at least once, not the drops: one cone falling twice adds
  // 1.
  for (auto& a : g->itemsTarget) dropped += a->lastStartTime > 0 ? 1 : 0;
  EXPECT_GE(dropped, 2);
  for (engine::Object* d : decoys) EXPECT_FALSE(d->activeSelf()) << d->name();
}

}  // namespace
