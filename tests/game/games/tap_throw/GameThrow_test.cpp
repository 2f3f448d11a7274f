// The message-driven slingshot on its demo scene: the scene's messages start
// it, turn the end of the set into the win and one miss too many into the
// fail; a start message mid-flight starts the set over, and an item in the
// air is never thrown twice.
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/tap_throw/GameThrow.h"
#include "tests/game/games/tap_throw/SlingOracle.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameThrow;

// The slingshot here is worked by the fixture's own press, move and release, with the aim computed
// from the catapult's radius and top speed as the scene sets them. A test starts with play, after
// which the scene's own messages run the set.
class ThrowTest : public testing_support::PlayFixture {
 protected:
  static constexpr engine::Vec2 kGrip{100, 150};

  engine::Object* bear(GameThrow* g) { return g->findWithNameDeep("bear"); }

  void pull(engine::Vec2 d) {
    press(kGrip);
    // The finger passes the halfway point first, so the pull grows in two moves as a drag does;
    // the release comes at the full pull.
    moveTo(kGrip + d * 0.5f);
    moveTo(kGrip + d);
    release();
  }
  engine::Vec2 aimAtBear(GameThrow* g) {
    // Radius and speed are read from the game, so the aim follows changes to the scene; only the
    // gravity of 9.8 is fixed here and has to match the flight.
    const auto d = testing_support::pullThrough(g->findWithNameDeep("catapult")->position(), bear(g)->position(),
                                                g->catapultRadius, g->catapultMaxSpeed, 9.8f);
    // With no pull that reaches the bear, the result is a zero pull, and the finger is lifted
    // where it was pressed.
    return d ? *d : engine::Vec2{};
  }
  bool throwAndWait(GameThrow* g, engine::Vec2 d) {
    const int before = g->okCount + g->failCount;
    pull(d);
    // Either counter ends the wait, so true means a throw was booked, not that it hit. False means
    // nothing was booked in 5 seconds.
    return stepUntil([&] { return g->okCount + g->failCount != before; }, 5);
  }
};

TEST_F(ThrowTest, EveryTreatToTheBearWinsByTheSceneMessages) {
  GameThrow* g = play<GameThrow>("demo-throw");
  ASSERT_TRUE(g);
  // The loop below counts to 5 by hand, so a changed set of treats stops the test here.
  ASSERT_EQ(g->templateCount(), 5);
  ASSERT_TRUE(g->itemInPlace()) << "the start message puts the first treat in place";
  auto* yum = bear(g)->getComponent<engine::ClipAnimation>();
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(throwAndWait(g, aimAtBear(g)));
    EXPECT_EQ(g->okCount, i);
    EXPECT_TRUE(yum->isPlaying()) << "the bear jumps for joy at every hit";
  }
  EXPECT_FALSE(g->itemInPlace());
  EXPECT_TRUE(g->HasEnded());
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(eventCount("LevelComplete"), 2) << "the win comes once";
}

TEST_F(ThrowTest, TheFourthMissFails) {
  GameThrow* g = play<GameThrow>("demo-throw");
  ASSERT_TRUE(g);
  // Three misses are borne, and after each the next treat is already in place when the miss is
  // booked. The fourth goes over the limit.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(throwAndWait(g, {100, 100}));
    EXPECT_FALSE(g->HasEnded()) << i << " misses play on";
    EXPECT_TRUE(g->itemInPlace());
  }
  ASSERT_TRUE(throwAndWait(g, {100, 100}));
  EXPECT_TRUE(g->HasEnded());
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(g->itemInPlace()) << "no treat after the fail";
  // Pulls after the end throw nothing.
  pull({100, 100});
  seconds(1);
  EXPECT_EQ(g->failCount, 4);
  EXPECT_EQ(eventCount("StartFailed"), 2);
}

TEST_F(ThrowTest, AStartMessageMidFlightStartsTheSetOver) {
  GameThrow* g = play<GameThrow>("demo-throw");
  ASSERT_TRUE(g);
  // A miss is booked first, so that the zero after the restart proves a reset and not just an
  // untouched counter.
  ASSERT_TRUE(throwAndWait(g, {100, 100}));
  ASSERT_EQ(g->failCount, 1);
  pull(aimAtBear(g));
  ASSERT_TRUE(g->throwItem());
  // The id is kept rather than the pointer: the restart deletes this treat, and a new one could be
  // given the same address.
  const uint64_t flying = g->throwItem()->id();
  EXPECT_FALSE(g->itemInPlace());
  pull(aimAtBear(g));  // a second release while it flies
  seconds(0.1);
  EXPECT_EQ(g->throwItem()->id(), flying) << "the treat in the air is not thrown again";
  game::ObjBase::SendMessageDown("THROW_START");
  EXPECT_EQ(g->okCount + g->failCount, 0);
  EXPECT_TRUE(g->itemInPlace());
  ASSERT_TRUE(g->throwItem());
  EXPECT_NE(g->throwItem()->id(), flying);
  // Long enough for the old flight to have come down, had it lived on.
  seconds(3);
  EXPECT_EQ(g->okCount + g->failCount, 0) << "the deleted flight books nothing";
}

TEST_F(ThrowTest, AnItemBeyondTheSetSaysSoOnceAndNothingIsPlaced) {
  engine::log::Capture log;
  // The set "items" has no children, so the start message finds no template to copy.
  content.write("scenes/demo-throw-empty.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
     "components": [{"type": "Camera", "orthographicSize": 384}]},
    {"name": "game", "components": [{"type": "GameThrow", "catapultName": "catapult", "itemPlaceName": "place",
                                     "itemProtoSetName": "items", "targetName": "bear", "messageToStart": "GO"}],
     "children": [{"name": "catapult", "children": [{"name": "place"}]}, {"name": "items"}, {"name": "bear"}]}]})");
  GameThrow* g = play<GameThrow>("demo-throw-empty");
  ASSERT_TRUE(g);
  game::ObjBase::SendMessageDown("GO");
  // The second message asks for an item again, and the log must still hold the complaint only
  // once.
  game::ObjBase::SendMessageDown("GO");
  EXPECT_EQ(log.count("no item templates"), 1);
  EXPECT_FALSE(g->itemInPlace());
  pull({100, 100});
  seconds(1);
  EXPECT_EQ(g->okCount + g->failCount, 0);
}

}  // namespace
