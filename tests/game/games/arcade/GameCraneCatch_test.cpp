// The crane claw on level 12: the airship is driven over each floating thing
// and the claw fetches it up, every grab showing its way down; the level
// timer fails a level nobody plays, and two fails in a row widen the reach.
#include <cmath>

#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/games/arcade/GameCraneCatch.h"
#include "game/games/arcade/GameCraneCatch_Catcher.h"
#include "game/games/arcade/GameCraneCatch_Crane.h"
#include "game/games/arcade/GameCraneCatch_Item.h"
#include "game/framework/touch/TouchObject.h"
#include "tests/game/games/arcade/CraneCatchOracle.h"
#include "tests/game/games/arcade/FromIndex.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameCraneCatch;
using testing_support::at;

// The driving and fetching helpers pass the fixture itself to crane_oracle, so that its presses
// and steps act on the same world the test looks at. The pointers from core() and crane() belong
// to the game: fetch them again from the new game after newWorld().
class CraneCatchTest : public testing_support::PlayFixture {
 protected:
  engine::Vec2 leftButton(GameCraneCatch* g) { return crane_oracle::leftButton(g); }
  engine::Vec2 rightButton(GameCraneCatch* g) { return crane_oracle::rightButton(g); }
  engine::Vec2 catchButton(GameCraneCatch* g) { return crane_oracle::catchButton(g); }
  engine::Object* core(GameCraneCatch* g) { return g->catcher->catchCore.get(); }
  game::GameCraneCatch_Crane* crane(GameCraneCatch* g) { return g->catcherCrane.get(); }

  void driveTo(GameCraneCatch* g, float x) { crane_oracle::driveTo(*this, g, x); }
  bool fetchNext(GameCraneCatch* g) { return crane_oracle::fetchNext(*this, g); }
};

TEST_F(CraneCatchTest, FetchingEverythingWinsByTimeAndEveryGrabGoesDown) {
  GameCraneCatch* g = play<GameCraneCatch>("scene-12");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->maxCount, 4);
  // Read before the first grab, this is the raised height that each dive below is measured
  // against.
  const float restY = core(g)->position().y;
  int grabs = 0;
  // The airship flies below the heads-up display.
  EXPECT_LT(g->findWithNameDeep("airship")->position().y + 85, 166);
  while (!g->items.empty()) {
    SCOPED_TRACE(grabs);
    // Each grab carries the claw down to the sea and back up.
    float lowest = restY;
    const size_t before = g->items.size();
    driveTo(g, g->items.front()->object().position().x);
    tap(catchButton(g));
    // The lowest point has to be sampled inside the condition, because the claw is back up by the
    // time the grab is over.
    stepUntil([&] {
      lowest = std::min(lowest, core(g)->position().y);
      return !g->catcher->IsGrabbing();
    }, 2);
    EXPECT_LT(lowest, restY - 100) << "the claw did not go down";
    EXPECT_LT(lowest, -180) << "the claw did not reach the sea";
    // This must stop the test: the loop ends only when the list is empty, so a claw that keeps
    // missing would repeat forever.
    ASSERT_EQ(g->items.size(), before - 1);
    ASSERT_LT(++grabs, 5);
  }
  EXPECT_TRUE(g->HasEnded());
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 2));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_EQ(eventCount("StartFailed"), 0);
}

TEST_F(CraneCatchTest, TheCatchFliesUpOutOfTheClawWhenTheGrabEnds) {
  GameCraneCatch* g = play<GameCraneCatch>("scene-12");
  ASSERT_TRUE(g);
  // The pointer is taken before the grab because the entry has left the list by the time the grab
  // ends, while the picture is still followed after that.
  engine::Object* shown = g->items.front()->item.get();
  driveTo(g, g->items.front()->object().position().x);
  tap(catchButton(g));
  ASSERT_TRUE(stepUntil([&] { return g->objCatched.get() == shown; }, 1));
  EXPECT_TRUE(shown->activeSelf());
  // While carried, the catch is a child of the claw and moves with it; at the end of the grab it
  // is handed over to the game's own object.
  EXPECT_EQ(shown->parent(), core(g));
  // A second press while the claw is down changes nothing.
  const engine::WaitId grab = g->catcher->grab;
  tap(catchButton(g));
  // An unchanged wait id shows that the second press did not put a new grab in place of the
  // running one.
  EXPECT_EQ(g->catcher->grab, grab);
  ASSERT_TRUE(stepUntil([&] { return !g->catcher->IsGrabbing(); }, 2));
  EXPECT_EQ(shown->parent(), &g->object());
  // It leaves from where the claw is back up, 500 units up in a second.
  const float y = core(g)->position().y;
  seconds(1.1);
  EXPECT_NEAR(shown->position().y - y, 500, 10);
  EXPECT_FALSE(g->objCatched.get());
}

TEST_F(CraneCatchTest, NothingFetchedFailsByTheLevelTimerAndLaterGrabsAreIgnored) {
  GameCraneCatch* g = play<GameCraneCatch>("scene-12");
  ASSERT_TRUE(g);
  wait(g->timeCopper + 1);
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(g->items.size(), 4u);
  // One frame of the same key starts a grab during play, so its having no effect here comes from
  // the level being over.
  holdKey(engine::Key::Down, kDt);
  EXPECT_FALSE(g->catcher->IsGrabbing());
}

TEST_F(CraneCatchTest, ArrowsDoNotDriveTheCraneButDownGrabs) {
  GameCraneCatch* g = play<GameCraneCatch>("scene-12");
  ASSERT_TRUE(g);
  const float x = crane(g)->object().position().x;
  holdKey(engine::Key::Left, 0.5);
  holdKey(engine::Key::Right, 0.5);
  EXPECT_FLOAT_EQ(crane(g)->object().position().x, x);
  holdKey(engine::Key::Down, kDt);
  EXPECT_TRUE(g->catcher->IsGrabbing());
}

TEST_F(CraneCatchTest, HeldDriveSpeedsUpToTheTopAndStaysOnTheStage) {
  GameCraneCatch* g = play<GameCraneCatch>("scene-12");
  ASSERT_TRUE(g);
  holdButton(rightButton(g), 3);
  EXPECT_FLOAT_EQ(crane(g)->walk.vx, crane(g)->walkSpeed);
  // The resting place is compared exactly, so the crane must have come to a stop first.
  ASSERT_TRUE(stepUntil([&] { return crane(g)->mode == game::GameCraneCatch_Crane::Mode::Idle; }, 3));
  EXPECT_FLOAT_EQ(crane(g)->object().position().x, crane(g)->walkDist);
  // The way back spans the whole stage, twice walkDist, and so gets a longer hold.
  holdButton(leftButton(g), 5);
  stepUntil([&] { return crane(g)->mode == game::GameCraneCatch_Crane::Mode::Idle; }, 3);
  EXPECT_FLOAT_EQ(crane(g)->object().position().x, -crane(g)->walkDist);
}

TEST_F(CraneCatchTest, TheReachIsTheRadiusAndAQuarterMoreAfterTwoFailsInARow) {
  struct Case {
    int failsInRow;
    float distance;
    bool taken;
  };
  // The pairs close in on each limit from both sides: about 100 units with no fail or one, and 100
  // * 1.25 = 125 after two. So 124.8 is taken and 125.3 is not.
  const Case cases[] = {{0, 99.8f, true}, {0, 100.3f, false}, {1, 100.3f, false}, {2, 124.8f, true}, {2, 125.3f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.failsInRow << " fails, " << c.distance);
    // A new world and account for each case keep the fails of one from adding to the row of the
    // next.
    newWorld();
    freshAccount();
    for (int i = 0; i < c.failsInRow; ++i) game::ACCOUNT::AddResults("scene-12", 0);
    GameCraneCatch* g = play<GameCraneCatch>("scene-12");
    ASSERT_TRUE(g);
    // One floating thing beside the claw's point, the others far away.
    for (auto& it : g->items) it->object().setPosition({-2000, -200, 2});
    engine::Object* first = &g->items.front()->object();
    const engine::Vec3 p = core(g)->position();
    // Moving it along x alone makes the distance to the claw exactly the case's number.
    first->setPosition({p.x + c.distance, p.y, p.z});
    // No grab is pressed: being within reach of the raised claw is enough to be taken, which
    // leaves 3 of the 4 things.
    step(2);
    EXPECT_EQ(g->items.size() == 3u, c.taken);
  }
}

}  // namespace

namespace {

TEST_F(CraneCatchTest, OpensFromItsIndexTileAndIsWon) {
  GameCraneCatch* g = arcade_test::openFromIndex<GameCraneCatch>(
      world(), "scene-12", [this](double s) { seconds(s); }, [this](engine::Vec2 p) { tap(p); });
  ASSERT_TRUE(g) << "the tile of level 12 did not open its crane game";
  startLevel(g);
  while (!g->items.empty()) ASSERT_TRUE(fetchNext(g));
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 3));
  // The stars are read back from the account, so this also covers the saving of the result and not
  // just the menu.
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-12"), 3);
}

}  // namespace
