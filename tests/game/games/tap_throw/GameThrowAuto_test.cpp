// The automatic throwers on their demo scene: the bears wind up and throw on
// their own; a basket dragged to where every treat comes down wins, also one
// held by a finger under each treat in flight; one far away fails at the third
// miss; the bears take turns in the queue mode, and in the return mode a caught
// treat counts only when it is back.
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/games/tap_throw/GameThrowAuto.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameThrowAuto;
using testing_support::at;

class ThrowAutoTest : public testing_support::PlayFixture {
 protected:
  engine::Object* basket(GameThrowAuto* g) { return g->findWithNameDeep("basket"); }
  int throwsBooked(GameThrowAuto* g) { return g->okCount + g->failCount; }
};

TEST_F(ThrowAutoTest, ABasketThatMeetsEveryTreatWins) {
  GameThrowAuto* g = play<GameThrowAuto>("demo-throw-auto");
  ASSERT_TRUE(g);
  // The child watches each treat leave its bear and drags the basket to where
  // it comes down to the basket's height.
  engine::Object* followed = nullptr;
  ASSERT_TRUE(stepUntil(
      [&] {
        engine::Object* item = g->throwItem();
        auto* flight = item ? item->getComponent<game::ObjectBallistic>() : nullptr;
        if (item && item != followed && flight && flight->isFlying()) {
          followed = item;
          const engine::Vec2 from = at(basket(g));
          const engine::Vec3 p = item->position();
          const float x = p.x + game::ObjectBallistic::calcMaxDist(flight->velocity, from.y - p.y, flight->g);
          drag(from, {x, from.y}, 6);
        }
        return g->HasEnded();
      },
      40))
      << "caught " << g->okCount;
  EXPECT_EQ(g->okCount, g->templateCount());
  EXPECT_TRUE(basket(g)->find("pic")->getComponent<engine::ClipAnimation>()->isPlaying()) << "the basket bounces at a catch";
  EXPECT_EQ(g->failCount, 0);
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(ThrowAutoTest, ABasketDraggedByAFingerUnderEachTreatWins) {
  GameThrowAuto* g = play<GameThrowAuto>("demo-throw-auto");
  ASSERT_TRUE(g);
  engine::Object* b = basket(g);
  // The finger takes the basket near its right end and follows each treat in flight.
  const engine::Vec2 grip = testing_support::at(b) + engine::Vec2{70, 30};
  const float offset = grip.x - b->position().x;
  press(grip);
  ASSERT_TRUE(stepUntil(
      [&] {
        engine::Object* treat = g->throwItem();
        if (treat && treat->parent() == &g->object()) moveTo({treat->position().x + offset, grip.y});
        return g->HasEnded();
      },
      40))
      << "caught " << g->okCount << ", missed " << g->failCount;
  release();
  EXPECT_EQ(g->okCount, g->templateCount());
  EXPECT_EQ(g->failCount, 0);
  EXPECT_NEAR(b->position().y, -205, 1) << "the basket moves only across";
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
}

TEST_F(ThrowAutoTest, ABasketFarAwayFailsAtTheThirdMiss) {
  GameThrowAuto* g = play<GameThrowAuto>("demo-throw-auto");
  ASSERT_TRUE(g);
  basket(g)->setPosition({3000, 3000, 0});
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 20));
  EXPECT_EQ(g->failCount, 3);
  EXPECT_EQ(g->okCount, 0);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(display(g)->circleValue, 0);
  seconds(3);
  EXPECT_EQ(g->failCount, 3) << "nothing more is thrown after the end";
}

TEST_F(ThrowAutoTest, QueuedBearsTakeTurnsAndAMissIsThrownAgainByTheSameBear) {
  GameThrowAuto* g = open<GameThrowAuto>("demo-throw-auto");
  ASSERT_TRUE(g);
  g->launchersQueue = true;
  g->currLauncherIndex = -1;  // as before the set-up
  g->currLauncherIndex = g->getRandomLauncherIndex();
  ASSERT_EQ(g->currLauncherIndex, 0) << "the queue starts with the first bear";
  startLevel(g);
  // Catch, miss, catch: the bears go left, right, right, left.
  const bool catches[] = {true, false, true};
  std::vector<std::string> throwers;
  for (bool c : catches) {
    const int before = throwsBooked(g);
    ASSERT_TRUE(g->throwItem());
    throwers.push_back(g->throwItem()->parent()->parent()->name());
    g->targetRadius = c ? 5000 : 0;
    basket(g)->setPosition(c ? engine::Vec3{0, -205, 0} : engine::Vec3{3000, 3000, 0});
    ASSERT_TRUE(stepUntil([&] { return throwsBooked(g) > before; }, 10));
  }
  ASSERT_TRUE(g->throwItem());
  throwers.push_back(g->throwItem()->parent()->parent()->name());
  EXPECT_EQ(throwers, (std::vector<std::string>{"bear-left", "bear-right", "bear-right", "bear-left"}));
}

TEST_F(ThrowAutoTest, InTheReturnModeATreatCountsWhenItIsBack) {
  GameThrowAuto* g = open<GameThrowAuto>("demo-throw-auto");
  ASSERT_TRUE(g);
  g->goBack = true;
  g->launchersQueue = true;
  g->targetRadius = 60;
  startLevel(g);
  // The first treat leaves its bear.
  ASSERT_TRUE(stepUntil([&] { return g->throwItem() && g->throwItem()->parent() == &g->object(); }, 5));
  engine::Object* item = g->throwItem();
  const double end = now() + 3;
  engine::Vec3 at{};
  while (now() < end && g->okCount == 0) {
    // The basket waits under the treat once it falls through the basket's height.
    if (item && item->position().y < -205 + 40 && at.x == 0) {
      at = item->position();
      basket(g)->setPosition({at.x, at.y, 0});
    }
    step();
  }
  EXPECT_EQ(g->okCount, 1) << "caught and back at the next bear";
  EXPECT_EQ(g->failCount, 0);
}

TEST_F(ThrowAutoTest, ALauncherWithoutItsWindUpSaysSoOnceAndNothingIsThrown) {
  engine::log::Capture log;
  content.write("scenes/demo-throw-auto-still.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
     "components": [{"type": "Camera", "orthographicSize": 384}]},
    {"name": "game", "components": [{"type": "GameThrowAuto", "targetName": "basket", "launcherNames": ["bear"],
                                     "itemProtoSetName": "items"}],
     "children": [{"name": "bear", "children": [{"name": "CATAPULT"}, {"name": "ITEM-PLACE"}]},
                  {"name": "items", "active": false, "children": [{"name": "item-1"}]},
                  {"name": "basket"}]}]})");
  GameThrowAuto* g = play<GameThrowAuto>("demo-throw-auto-still");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->inert());
  EXPECT_EQ(log.count("lacks its wind-up clip"), 1);
  seconds(3);
  EXPECT_EQ(g->throwItem(), nullptr);
  EXPECT_EQ(g->okCount + g->failCount, 0);
}

}  // namespace
