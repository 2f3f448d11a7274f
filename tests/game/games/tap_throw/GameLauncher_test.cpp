// The slingshot of level 6, played by pulls anywhere on the screen: aimed
// throws at the birthday girl win, throws into the floor fail, fails in a row
// allow more misses, the dotted trace lies on the coming flight, the dead
// zone throws nothing, and nothing counts before the start or after the end.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/GameIndex.h"
#include "game/framework/screens/GameIndexItem.h"
#include "game/games/tap_throw/GameLauncher.h"
#include "tests/game/games/tap_throw/SlingOracle.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameLauncher;
using testing_support::at;

// The helpers hand the fixture itself to sling_oracle, so presses, moves and releases go through
// the same input path as in any play test. A test opens the level, trims it if needed, starts it
// and only then pulls; the counters okCount and failCount tell how each throw ended.
class LauncherTest : public testing_support::PlayFixture {
 protected:
  static constexpr engine::Vec2 kGrip = sling_oracle::kGrip;

  engine::Object* chocolate(GameLauncher* g) { return g->findWithNameDeep("chocolate"); }
  engine::Object* girl(GameLauncher* g) { return &g->target->object(); }

  // Scene 6 cut down to `throws` throws at one place.
  GameLauncher* playOnePlace(int throws) {
    // A scene that fails to open gives null here, which the caller's ASSERT_TRUE reports. The
    // trimming stands between open and startLevel, so the round starts with the cut-down values
    // already in place.
    GameLauncher* g = open<GameLauncher>("scene-6");
    if (!g) return nullptr;
    g->maxCount = throws;
    g->targetPlaces.resize(1);
    startLevel(g);
    return g;
  }
  void holdPull(engine::Vec2 d) { sling_oracle::holdPull(*this, d); }
  void pull(engine::Vec2 d) { sling_oracle::pull(*this, d); }
  bool throwAtTarget(GameLauncher* g) { return sling_oracle::throwAtTarget(*this, g); }
  // Thrown down and back: into the floor at once.
  bool throwIntoFloor(GameLauncher* g) {
    // The sum is read before the pull, so a landing during the pull itself would still be noticed.
    // A true result only says that a throw was booked, hit or miss, within 5 seconds; the tests
    // check failCount themselves.
    const int before = g->okCount + g->failCount;
    // The throw goes against the pull: up and right on the screen sends the chocolate down and
    // left.
    pull({100, 100});
    return stepUntil([&] { return g->okCount + g->failCount > before; }, 5);
  }
};

TEST_F(LauncherTest, AimedThrowsWinWithThreeStarsAndTheResultIsKept) {
  GameLauncher* g = playOnePlace(3);
  ASSERT_TRUE(g);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(throwAtTarget(g));
    EXPECT_EQ(g->okCount, i);
    EXPECT_EQ(g->failCount, 0);
  }
  EXPECT_TRUE(g->HasEnded());
  EXPECT_EQ(girl(g)->parent()->name(), "place-1") << "the last hit leaves the girl where she is";
  EXPECT_EQ(g->target->state(), "catch") << "the girl shows the catch";
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
  EXPECT_FALSE(menuOpened("MENU-FAIL"));
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-6"), 3);
  // Each end of a level sends two events, so a second win would show here as 4.
  EXPECT_EQ(eventCount("LevelComplete"), 2) << "one pair (id and index)";

  // A pull after the end throws nothing and counts nothing.
  pull({-120, -80});
  // Two seconds give a chocolate thrown by mistake time to fly and be counted before the checks.
  seconds(2);
  EXPECT_EQ(g->okCount, 3);
  EXPECT_FALSE(chocolate(g)->activeInHierarchy());
  EXPECT_EQ(eventCount("LevelComplete"), 2);
}

TEST_F(LauncherTest, ThreeThrowsIntoTheFloorFail) {
  // Ten throws are allowed so that the set cannot run out first: the round ends through its three
  // misses alone.
  GameLauncher* g = playOnePlace(10);
  ASSERT_TRUE(g);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(throwIntoFloor(g));
    EXPECT_EQ(g->failCount, i);
    EXPECT_EQ(display(g)->circleValue, 3 - i);
  }
  EXPECT_TRUE(g->HasEnded());
  ASSERT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  EXPECT_EQ(g->currStars(), 0);
  // The whole lost round counts as one fail in a row, however many misses it held. This is the
  // number that widens the allowance in the next test.
  EXPECT_EQ(game::ACCOUNT::GetFailsInRow("scene-6"), 1);
  EXPECT_EQ(eventCount("StartFailed"), 2) << "one pair (id and index)";
}

TEST_F(LauncherTest, FailsInARowAllowMoreMisses) {
  // The allowance is three plus the fails in a row, held at five: two fails give 3 + 2 = 5, and
  // four fails still give 5, not 7.
  const struct {
    int failsInRow;
    int allowed;
  } cases[] = {{0, 3}, {1, 4}, {2, 5}, {4, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failsInRow);
    // Without a fresh account the fails of the earlier cases would add up, and the third case
    // would start from 1 + 2 = 3 fails instead of 2. The fails are booked before the scene opens,
    // because the allowance is read right after opening.
    freshAccount();
    for (int i = 0; i < c.failsInRow; ++i) game::ACCOUNT::AddResults("scene-6", 0);
    newWorld();
    game::Game::SetCurrLevel(nullptr);
    GameLauncher* g = open<GameLauncher>("scene-6");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->maxFailCount, c.allowed);
    EXPECT_EQ(display(g)->circleValue, c.allowed);
  }
  // With five misses allowed, three still play on.
  newWorld();
  game::Game::SetCurrLevel(nullptr);
  // The account is not renewed here, so the four fails of the last case still stand and give the
  // five misses.
  GameLauncher* g = play<GameLauncher>("scene-6");
  ASSERT_TRUE(g);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(throwIntoFloor(g));
  EXPECT_FALSE(g->HasEnded());
  EXPECT_EQ(g->currStars(), 1);
  EXPECT_TRUE(chocolate(g)->activeInHierarchy()) << "the next chocolate waits on the machine";
}

// The dots are noted while the finger holds the pull, then the flight is recorded and each dot is
// measured against the nearest piece of the recorded path. Comparing with path points alone would
// fail for dots that fall between two frames.
TEST_F(LauncherTest, TheDotsLieOnTheFlight) {
  GameLauncher* g = playOnePlace(10);
  ASSERT_TRUE(g);
  holdPull({-140, -90});
  const auto& dots = g->aimTrace().items();
  ASSERT_EQ(dots.size(), 20u);
  std::vector<engine::Vec3> marks;
  // Positions are copied, since the release empties the list of dots.
  for (const auto& d : dots) marks.push_back(d->position());
  EXPECT_NEAR(marks[0].x, g->catapult->position().x, 0.01) << "the first dot sits on the catapult";
  EXPECT_NEAR(marks[0].y, g->catapult->position().y, 0.01);
  // Recording starts before the release so that the path includes the catapult end of the flight,
  // where the first dot sits.
  traceObjects({"chocolate"});
  release();
  EXPECT_TRUE(g->aimTrace().items().empty()) << "the release clears the dots";
  ASSERT_TRUE(stepUntil([&] { return g->failCount + g->okCount > 0; }, 5));
  const auto& path = trace("chocolate");
  ASSERT_GT(path.size(), 10u);
  for (size_t k = 0; k < marks.size(); ++k) {
    float best = std::numeric_limits<float>::max();
    // Starts at 1 because each pass takes the segment from point i - 1 to point i.
    for (size_t i = 1; i < path.size(); ++i) {
      const engine::Vec3 a = path[i - 1], b = path[i], ab = b - a, am = marks[k] - a;
      const float len2 = ab.x * ab.x + ab.y * ab.y;
      // t is the place on the segment nearest to the dot, kept between its ends. With a = (0, 0),
      // b = (10, 0) and a dot at (13, 4), t is 130 / 100 = 1.3, cut to 1, and the distance is that
      // to b, 5. Two equal points in a row give len2 = 0, and t = 0 then avoids dividing by zero.
      const float t = len2 > 0 ? std::clamp((am.x * ab.x + am.y * ab.y) / len2, 0.0f, 1.0f) : 0;
      const float ex = a.x + ab.x * t - marks[k].x, ey = a.y + ab.y * t - marks[k].y;
      best = std::min(best, std::sqrt(ex * ex + ey * ey));
    }
    EXPECT_LT(best, 3) << "dot " << k << " is off the flight";
  }
  // The last dot is one step short of the floor where the chocolate lands.
  EXPECT_GT(marks.back().y, g->object().position().y + g->floorY);
  EXPECT_EQ(g->failCount, 1);
}

TEST_F(LauncherTest, ShortPullsThrowNothingAndLongOnesReachFullSpeed) {
  GameLauncher* g = playOnePlace(10);
  ASSERT_TRUE(g);
  const engine::Object* home = chocolate(g)->parent();
  press(kGrip);
  moveTo(kGrip + engine::Vec2{50, 0});
  // The limit itself still belongs to the dead zone, and the velocity there is exactly zero, not
  // just small.
  EXPECT_EQ(g->pull().velocity(), engine::Vec3{}) << "50 units is inside the dead zone";
  EXPECT_TRUE(g->aimTrace().items().empty());
  moveTo(kGrip + engine::Vec2{51, 0});
  // One unit further the throw gets half the pull, turned round: 51 gives -25.5. The speed is
  // taken from the whole pull, not from the part beyond 50.
  EXPECT_NEAR(g->pull().velocity().x, -25.5, 0.01);
  EXPECT_EQ(g->aimTrace().items().size(), 20u);
  // This pull is about 31.6 long, the root of 900 + 100, so it is back inside the dead zone.
  moveTo(kGrip + engine::Vec2{30, 10});
  EXPECT_TRUE(g->aimTrace().items().empty()) << "taken back: the dots go";
  release();
  seconds(1);
  EXPECT_EQ(chocolate(g)->parent(), home) << "a pull taken back throws nothing";
  EXPECT_EQ(g->okCount + g->failCount, 0);

  holdPull({0, -400});
  // Half of 400 would be 200; the speed stops at 100.
  EXPECT_NEAR(g->pull().velocity().y, 100, 0.01) << "beyond the radius: full speed";
  release();
}

TEST_F(LauncherTest, NothingCountsBeforeTheStart) {
  GameLauncher* g = open<GameLauncher>("scene-6");
  ASSERT_TRUE(g);
  seconds(1.5);  // the intro stands
  const engine::Object* home = chocolate(g)->parent();
  // The same pull does throw in the dots test, so here it is the missing start that holds the
  // chocolate back.
  pull({-140, -90});
  seconds(2);
  EXPECT_EQ(chocolate(g)->parent(), home);
  EXPECT_EQ(g->okCount + g->failCount, 0);
  EXPECT_FALSE(girl(g)->activeSelf()) << "the girl waits for the start";
}

TEST_F(LauncherTest, TheGirlHidesAndShowsUpElsewhere) {
  // The full list of places is kept, as playOnePlace would leave the girl nowhere else to go.
  GameLauncher* g = play<GameLauncher>("scene-6");
  ASSERT_TRUE(g);
  ASSERT_TRUE(girl(g)->activeInHierarchy());
  const engine::Object* first = girl(g)->parent();
  EXPECT_EQ(first->name().rfind("place-", 0), 0u);
  // The checks fall 0.2 seconds before the delay is over, 0.2 after it and 0.7 after it: still
  // showing, hiding, and up again at another place.
  seconds(g->Delay() - 0.2);
  EXPECT_NE(g->target->state(), "hide");
  seconds(0.4);
  EXPECT_EQ(g->target->state(), "hide");
  seconds(0.5);
  EXPECT_NE(girl(g)->parent(), first) << "never the same place twice in a row";
  EXPECT_NE(g->target->state(), "hide");
}

TEST_F(LauncherTest, Level6OpensFromItsIndexTileAndPlaysToAWin) {
  // Every level before it has a star, so its tile is open.
  for (int i = 0; i < 15; ++i) game::ACCOUNT::AddResults(game::LEVELS::GetLevel(game::GameType::MAIN, i)->id, 1);
  // The loop above opens indices 0 to 14, which is enough only while scene-6 stands at index 15.
  ASSERT_EQ(game::LEVELS::GetLevel(game::GameType::MAIN, 15)->id, "scene-6");
  game::GameIndex* index = open<game::GameIndex>("index");
  ASSERT_TRUE(index);
  // The tap waits until the index has started and is no longer frozen.
  ASSERT_TRUE(stepUntil([&] { return index->started && !index->frozen; }, 5));
  tap(at(&index->items.at(15)->object()) + engine::Vec2{40, -30});  // inside the tile, off its middle
  // The cast stays null as long as the index is the current game, so this waits for the switch of
  // scenes.
  ASSERT_TRUE(stepUntil([&] { return dynamic_cast<GameLauncher*>(game::Game::currGame.get()) != nullptr; }, 5));
  auto* g = dynamic_cast<GameLauncher*>(game::Game::currGame.get());
  step(2);  // its first frame: frozen until the fade-in ends, as the router left it
  g->maxCount = 3;
  g->targetPlaces.resize(1);
  startLevel(g);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(throwAtTarget(g));
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-6"), 3);
}

}  // namespace
