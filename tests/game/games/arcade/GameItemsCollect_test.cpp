// Ripe apples on their demo scene: tapping each apple once it is red wins,
// leaving them to fall fails at the third lost one, and taps before the
// start or on a green apple collect nothing.
#include "engine/core/Object.h"
#include "game/games/arcade/GameItemsCollect.h"
#include "game/games/arcade/GameItemsCollect_Item.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameItemsCollect;
using State = game::GameItemsCollect_Item::State;
using testing_support::at;

class ItemsCollectTest : public testing_support::PlayFixture {
 protected:
  // A point inside the apple, off its centre toward the lower left.
  engine::Vec2 onApple(game::GameItemsCollect_Item* item) { return at(&item->object()) + engine::Vec2{-22, -20}; }
};

TEST_F(ItemsCollectTest, TappingEveryRipeAppleWinsWithThreeStars) {
  GameItemsCollect* g = play<GameItemsCollect>("demo-items-collect");
  ASSERT_TRUE(g);
  const size_t total = g->items.size();
  ASSERT_EQ(total, 8u);
  // The oracle: each apple that has turned ready is tapped.
  ASSERT_TRUE(stepUntil(
      [&] {
        for (auto& h : g->items)
          if (h && h->state == State::READY) {
            tap(onApple(h.get()));
            break;
          }
        return g->HasEnded();
      },
      20));
  EXPECT_EQ(g->count, static_cast<int>(total));
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(ItemsCollectTest, ApplesLeftToFallFailAtTheThirdLost) {
  GameItemsCollect* g = play<GameItemsCollect>("demo-items-collect");
  ASSERT_TRUE(g);
  // The first apple ripens a second after the start and falls after its life.
  seconds(0.9);
  EXPECT_EQ(g->items.front()->state, State::SLEEP);
  seconds(0.2);
  EXPECT_EQ(g->items.front()->state, State::READY);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 20));
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->failCount, 3);
  // Taps after the end collect nothing.
  const int played = g->count;
  for (auto& h : g->items)
    if (h && h->state != State::SLEEP) tap(onApple(h.get()));
  seconds(1.5);
  EXPECT_EQ(g->failCount, 3);
  EXPECT_EQ(g->count, played);
}

TEST_F(ItemsCollectTest, TapsBeforeTheStartAndOnGreenApplesCollectNothing) {
  GameItemsCollect* g = open<GameItemsCollect>("demo-items-collect");
  ASSERT_TRUE(g);
  seconds(2);
  for (auto& h : g->items) tap(onApple(h.get()));
  for (auto& h : g->items) EXPECT_EQ(h->state, State::NONE);
  startLevel(g);
  // Right after the start every apple is green and asleep.
  for (auto& h : g->items) tap(onApple(h.get()));
  for (auto& h : g->items) EXPECT_EQ(h->state, State::SLEEP);
  EXPECT_EQ(g->count, 0);
}

}  // namespace
