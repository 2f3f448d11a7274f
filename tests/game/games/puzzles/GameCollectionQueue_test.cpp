// The collecting game on its demo scene: the announced kinds first each once,
// won in the announced order with the finish message sent once, refused drops
// cost nothing, a drop away from the basket is refused, and the level timer
// fails it.
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/games/puzzles/GameCollectionQueue.h"
#include "tests/game/games/puzzles/DragGamesOracle.h"

namespace puzzle_test {
namespace {

using game::GameCollectionQueue;

// Counts one broadcast message.
class MessageCounter : public game::ObjBase {
 public:
  std::string name;
  int count = 0;
  void CatchMessage(const std::string& message) override { count += message == name; }
};

class CollectTest : public DragGamesFixture {
 protected:
  GameCollectionQueue* start() {
    GameCollectionQueue* g = play<GameCollectionQueue>("demo-collection-queue");
    EXPECT_TRUE(g && !g->inert());
    return g;
  }
  static std::string wanted(GameCollectionQueue* g) { return g->queue[static_cast<size_t>(g->count)]->type; }
  // An item still lying out, of that kind (or of another kind).
  static engine::Object* item(GameCollectionQueue* g, const std::string& kind, bool same = true) {
    for (const auto& i : g->items)
      if (engine::Object* o = i.get(); o && o->activeSelf() && (o->getComponent<game::ObjectInfo>()->type == kind) == same)
        return o;
    return nullptr;
  }
  static engine::Object* freeTarget(GameCollectionQueue* g) {
    for (const auto& t : g->targets)
      if (t) return t.get();
    return nullptr;
  }
  void intoBasket(GameCollectionQueue* g, engine::Object* it) {
    ASSERT_TRUE(it);
    carry(it, at(freeTarget(g)));
    seconds(0.4);
  }
};

TEST_F(CollectTest, TheQueueAsksEveryKindOnceBeforeTheRepeats) {
  GameCollectionQueue* g = start();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->queue.size(), 5u);
  EXPECT_EQ(g->queue[0]->type, "apple");
  EXPECT_EQ(g->queue[1]->type, "mushroom");
  EXPECT_EQ(g->queue[2]->type, "flower");
  std::multiset<std::string> rest{g->queue[3]->type, g->queue[4]->type};
  EXPECT_EQ(rest, (std::multiset<std::string>{"apple", "mushroom"}));
}

TEST_F(CollectTest, TheAnnouncedOrderWinsAndTheFinishMessageGoesOnce) {
  GameCollectionQueue* g = open<GameCollectionQueue>("demo-collection-queue");
  ASSERT_TRUE(g);
  g->onFinishMessage = "BASKET_FULL";
  auto* counter = g->object().addComponent<MessageCounter>();
  counter->name = "BASKET_FULL";
  startLevel(g);
  ASSERT_TRUE(stepUntil([&] { return g->txtInformer && !g->queueStr; }, 4)) << "the first kind is announced";
  for (int n = 0; n < 5; ++n) {
    const std::string kind = wanted(g);
    engine::Object* wrong = item(g, kind, false);
    if (wrong) {
      intoBasket(g, wrong);
      EXPECT_EQ(g->count, n) << "another kind is refused";
      EXPECT_TRUE(wrong->activeSelf());
    }
    engine::Object* right = item(g, kind);
    intoBasket(g, right);
    EXPECT_EQ(g->count, n + 1) << kind;
    EXPECT_FALSE(right->activeSelf());
    // Its picture shows in the basket's target named like it, and one more target shows than before.
    engine::Object* basket = g->findWithNameDeep("TARGETS");
    engine::Object* picture = g->findWithNameDeep(basket, right->name());
    ASSERT_TRUE(picture) << right->name();
    EXPECT_TRUE(picture->activeSelf());
    int shown = 0;
    for (engine::Object* t : basket->children()) shown += t->activeSelf();
    EXPECT_EQ(shown, n + 1);
  }
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  seconds(0.5);
  EXPECT_EQ(counter->count, 1);
}

TEST_F(CollectTest, ADropAwayFromTheBasketIsRefused) {
  GameCollectionQueue* g = start();
  ASSERT_TRUE(g);
  engine::Object* it = item(g, wanted(g));
  const engine::Vec2 p = at(it);
  carry(it, {p.x, p.y + 150});
  seconds(0.4);
  EXPECT_EQ(g->count, 0);
  EXPECT_TRUE(it->activeSelf());
  EXPECT_NEAR(at(it).y, p.y, 0.5f) << "the item slid back";
}

TEST_F(CollectTest, TheLevelTimerFailsIt) {
  GameCollectionQueue* g = start();
  ASSERT_TRUE(g);
  intoBasket(g, item(g, wanted(g)));
  wait(61);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 2));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  intoBasket(g, item(g, wanted(g)));
  EXPECT_EQ(g->count, 1) << "no drop counts after the fail";
}

}  // namespace
}  // namespace puzzle_test
