// Falling stones on their demo scene: Pufik led out of every stone's way
// wins, led under every stone fails at the fifth hit, held buttons walk him
// place by place, and the explosions outlive every landing.
#include <cmath>

#include "engine/core/Object.h"
#include "game/behaviours/ObjectExplosion.h"
#include "game/games/arcade/GameStonefall.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameStonefall;
using testing_support::at;

class StonefallTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 button(GameStonefall* g, const char* name, float dx) {
    return at(g->findWithNameDeep(name)) + engine::Vec2{dx, 30};
  }
  engine::Object* falling(GameStonefall* g) {
    for (auto& s : g->items)
      if (s && s->activeSelf()) return s.get();
    return nullptr;
  }
  int placeUnder(GameStonefall* g, float x) {
    int best = 0;
    for (int k = 0; k < static_cast<int>(g->placePoints.size()); ++k)
      if (std::abs(g->placePoints[k].x - x) < std::abs(g->placePoints[best].x - x)) best = k;
    return best;
  }
  // Walks Pufik toward place `target` one tap at a time.
  void walkTo(GameStonefall* g, int target) {
    while (g->IsRunning() && g->walkerPlaceIndex != target) {
      tap(g->walkerPlaceIndex < target ? button(g, "button-right", 45) : button(g, "button-left", -45));
      stepUntil([&] { return !g->walkerIsMove; }, 1);
    }
  }
  // The oracle: for each stone, away from its place (dodge) or onto it.
  void playEveryStone(GameStonefall* g, bool dodge) {
    int seen = -1;
    stepUntil(
        [&] {
          engine::Object* s = falling(g);
          if (s && g->countRound != seen) {
            seen = g->countRound;
            const int under = placeUnder(g, s->position().x);
            walkTo(g, dodge ? (under == 0 ? 1 : under - 1) : under);
          }
          return g->HasEnded();
        },
        90);
  }
};

TEST_F(StonefallTest, DodgingEveryStoneWinsWithThreeStars) {
  GameStonefall* g = play<GameStonefall>("demo-stonefall");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->walkerPlaceIndex, 2) << "starts in the middle";
  playEveryStone(g, true);
  ASSERT_TRUE(g->HasEnded());
  EXPECT_EQ(g->countRound, g->countMax);
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  // Every explosion is still there to go off again.
  for (auto& e : g->explosions) EXPECT_TRUE(e.get());
}

TEST_F(StonefallTest, StandingUnderEveryStoneFailsAtTheFifthHit) {
  GameStonefall* g = play<GameStonefall>("demo-stonefall");
  ASSERT_TRUE(g);
  playEveryStone(g, false);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, g->failCountMax);
  EXPECT_EQ(g->countRound, g->failCountMax);
  EXPECT_EQ(display(g)->circleValue, 0);
  // No stone falls after the end.
  seconds(4);
  EXPECT_EQ(g->countRound, g->failCountMax);
  EXPECT_FALSE(falling(g) && g->IsRunning());
}

TEST_F(StonefallTest, HeldButtonWalksPlaceByPlaceAndStopsAtTheEdge) {
  GameStonefall* g = play<GameStonefall>("demo-stonefall");
  ASSERT_TRUE(g);
  // 0.3 s a place: two places left in 0.6 s, then it keeps to place 0.
  holdButton(button(g, "button-left", -45), 1.0);
  stepUntil([&] { return !g->walkerIsMove; }, 1);
  EXPECT_EQ(g->walkerPlaceIndex, 0);
  EXPECT_FLOAT_EQ(g->findWithNameDeep("WALKER")->position().x, g->placePoints[0].x);
  holdKey(engine::Key::Right, 0.05);
  stepUntil([&] { return !g->walkerIsMove; }, 1);
  EXPECT_EQ(g->walkerPlaceIndex, 1);
}

TEST_F(StonefallTest, FallsShortenWithEveryStoneAndAMissingExplosionIsLoggedNotFatal) {
  GameStonefall* g = play<GameStonefall>("demo-stonefall");
  ASSERT_TRUE(g);
  struct Case {
    int round;
    float time;
  };
  // The scene falls from 2.5 s to 1.2 s over 25 stones.
  for (const Case c : {Case{0, 2.5f}, Case{10, 1.98f}, Case{24, 1.252f}, Case{30, 1.2f}}) {
    g->countRound = c.round;
    EXPECT_NEAR(g->getFlyTime(), c.time, 1e-4) << c.round;
  }
  g->countRound = 0;
  // An explosion deleted by someone else: its stone still lands and counts.
  for (auto& e : g->explosions) world().destroy(&e->object());
  const int before = g->countRound;
  ASSERT_TRUE(stepUntil([&] { return g->countRound > before; }, 4));
  step();
  EXPECT_TRUE(falling(g)) << "the next stone falls";
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
