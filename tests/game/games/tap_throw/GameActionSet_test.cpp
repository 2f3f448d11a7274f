// The machine of level 5A: every handle set and the finish button pressed wins
// by the time of the last handle, a zoomed handle keeps the others out of
// reach (a tap there only zooms it back out), a slow player gets a hint once the silver time has passed, and the
// timer fails the level.
#include <cmath>

#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectActionItem.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/tap_throw/GameActionSet.h"
#include "tests/game/games/tap_throw/ActionSetOracle.h"

namespace {

using engine::Object;
using engine::Vec2;
using game::GameActionSet;
using game::ObjectActionItem;

constexpr const char* kLevel = "scene-5A";

class ActionSetTest : public testing_support::TapChooseFixture {
 protected:
  ObjectActionItem* item(GameActionSet* g, int k) { return g->items[static_cast<size_t>(k)].get(); }
  void zoomIn(ObjectActionItem* it) { action_set_oracle::zoomIn(*this, it); }
  void slide(ObjectActionItem* it, Vec2 by) { action_set_oracle::slide(*this, it, by); }
  void turn(ObjectActionItem* it, float degrees) { action_set_oracle::turn(*this, it, degrees); }
  void work(GameActionSet* g, int k) { action_set_oracle::work(*this, g, k); }
  bool visible(Object* o) { return o && o->activeInHierarchy(); }
};

TEST_F(ActionSetTest, SettingEveryHandleShowsTheFinishButtonThatWinsByTheTimeOfTheLastHandle) {
  GameActionSet* g = play<GameActionSet>(kLevel);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->MaxCount(), 3);
  Object* button = &g->buttonFinish->object();
  EXPECT_FALSE(visible(button));
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    work(g, k);
    step();
    EXPECT_EQ(g->progress->GetCount(), k + 1);
  }
  EXPECT_TRUE(g->finished);
  EXPECT_TRUE(visible(button));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(item(g, k)->IsLocked());
  const double done = g->elapsedTime();
  EXPECT_LT(done, g->timeGold);
  // Pressed well after the gold time: the stars are those of the last handle.
  wait(g->timeGold + 5 - done);
  tapNear(button);
  seconds(1.1);
  const auto* win = lastMenu("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 3);
  EXPECT_FALSE(visible(button));
  EXPECT_EQ(game::ACCOUNT::GetStars(kLevel), 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
}

TEST_F(ActionSetTest, AZoomedHandleKeepsTheOthersOutOfReach) {
  GameActionSet* g = play<GameActionSet>(kLevel);
  ASSERT_TRUE(g);
  ObjectActionItem* lever = item(g, 0);
  ObjectActionItem* valve = item(g, 1);
  zoomIn(lever);
  ASSERT_TRUE(lever->IsFocused());
  EXPECT_FALSE(valve->object().getComponent<engine::Collider>()->enabled());
  tapNear(&valve->object());
  seconds(0.7);
  // The tap did not reach the valve; as a tap elsewhere it zoomed the lever out.
  EXPECT_FALSE(valve->IsFocused());
  ASSERT_FALSE(lever->IsFocused());
  EXPECT_TRUE(valve->object().getComponent<engine::Collider>()->enabled());
  zoomIn(valve);
  EXPECT_TRUE(valve->IsFocused());
}

TEST_F(ActionSetTest, ASlowPlayerGetsAHintAfterTheSilverTimeAndTheTimerFails) {
  GameActionSet* g = play<GameActionSet>(kLevel);
  ASSERT_TRUE(g);
  Object* pointer = g->helpPointer.get();
  work(g, 0);
  wait(g->timeSilver - g->elapsedTime() - 1);
  EXPECT_FALSE(visible(pointer)) << "no hint while the silver star still stands";
  wait(2.5);
  ASSERT_TRUE(visible(pointer));
  const Vec2 hint = testing_support::at(pointer);
  EXPECT_EQ(hint, testing_support::at(&item(g, 1)->object())) << "the first incomplete item";
  wait(g->timeCopper - g->elapsedTime() + 0.5);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow(kLevel), 1);
}

}  // namespace
