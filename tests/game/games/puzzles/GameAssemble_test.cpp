// The drag-to-assemble picture game, played on the real level scenes: every
// level won quickly with three stars, slow play, the level by mistakes lost at
// its maximum, quick taps, the mixed tray, the drop distance, and a level that
// is over or not started yet.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "game/games/puzzles/TrayRemix.h"
#include "tests/game/games/puzzles/AssembleOracle.h"

namespace puzzle_test {
namespace {

using game::ACCOUNT;
using game::GameAssemble;
using game::PicturePuzzle;

// Checks how GameAssemble judges a dropped part and how the tallies become stars, a win or a loss.
// A drop close enough to the part's own place raises currCount and shows the place's picture;
// another drop raises failCount and sends the copy back to the tray. Tests drag parts, then step
// the world until a menu opens, because the level ends only after a clip has played. Those that
// run through a table or several seeds build a new world for each case, so no part or count is
// carried over.
class AssembleTest : public AssembleFixture {
 protected:
  // Names the scene when loading fails but still returns the null pointer, so callers assert
  // again.
  GameAssemble* start(const std::string& scene) {
    GameAssemble* g = play<GameAssemble>(scene);
    EXPECT_TRUE(g) << scene;
    return g;
  }
  // A place counts as shown when its first child is active, parents included. A missing place
  // counts as not shown, but an existing one must have at least one child, since front() on an
  // empty list is undefined.
  bool placeShown(GameAssemble* g, int i) {
    engine::Object* place = g->targetObject(i);
    return place && place->children().front()->activeInHierarchy();
  }
};

TEST_F(AssembleTest, EveryLevelPlayedRightAndQuicklyWinsWithThreeStars) {
  struct Level {
    const char* scene;
    size_t parts;
  } levels[] = {{"scene-1B", 3}, {"scene-2B", 4}, {"scene-3A", 4}, {"scene-4B", 5}, {"scene-5", 3},
                {"scene-5B", 5}, {"scene-6A", 5}, {"scene-6B", 6}, {"scene-9B", 6}, {"scene-10A", 3},
                {"scene-10B", 7}, {"scene-12B", 6}};
  for (const Level& l : levels) {
    SCOPED_TRACE(l.scene);
    newWorld();
    GameAssemble* g = start(l.scene);
    ASSERT_TRUE(g);
    // Items and targets are counted separately, because a scene that lost an entry in just one of
    // the lists would pair parts with the wrong places or none.
    ASSERT_EQ(g->items.size(), l.parts);
    ASSERT_EQ(g->targets.size(), l.parts);
    // The pictures must be hidden first, or finding them shown after solve() would prove nothing.
    for (int i = 0; i < g->itemCount(); ++i) EXPECT_FALSE(placeShown(g, i)) << "place " << i << " shown at the start";
    solve(g);
    for (int i = 0; i < g->itemCount(); ++i) EXPECT_TRUE(placeShown(g, i)) << "place " << i;
    EXPECT_EQ(g->currCount, static_cast<int>(l.parts));
    EXPECT_EQ(g->failCount, 0);
    ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
    EXPECT_EQ(lastMenu("MENU-WIN")->stars, 3);
    EXPECT_EQ(ACCOUNT::GetStars(l.scene), 3);
  }
}

TEST_F(AssembleTest, SlowPlayEarnsTheStarsOfItsTime) {
  // scene-1B: gold 15 s, silver 30 s, copper 90 s; the win waits for the success clip.
  const std::pair<double, int> cases[] = {{20, 2}, {45, 1}};
  for (const auto& [idle, stars] : cases) {
    SCOPED_TRACE(idle);
    newWorld();
    // The first case stores two stars and the second expects one, so the account has to start
    // empty for GetStars to show this case's result.
    freshAccount();
    GameAssemble* g = start("scene-1B");
    ASSERT_TRUE(g);
    // The wait comes after the start, since time spent before it would not count against the
    // stars.
    wait(idle);
    solve(g);
    ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
    EXPECT_EQ(lastMenu("MENU-WIN")->stars, stars);
    EXPECT_EQ(ACCOUNT::GetStars("scene-1B"), stars);
  }
}

TEST_F(AssembleTest, MistakesOnTheUntimedLevelCostStarsAndFailItAtItsMaximum) {
  GameAssemble* g = start("scene-3A");
  ASSERT_TRUE(g);
  auto* hud = display(g);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->circleMax, 5);
  EXPECT_EQ(hud->dots, (std::vector<float>{5, 2, 1, 0}));
  // Stars after the first to fourth mistake: the first two cost one star each, then the last star
  // stays until the level is lost.
  const int expectedStars[] = {2, 1, 1, 1};
  for (int n = 1; n <= 4; ++n) {
    dropWrong(g, 0);
    EXPECT_EQ(g->failCount, n);
    EXPECT_EQ(hud->circleValue, 5 - n);
    EXPECT_EQ(hud->stars, expectedStars[n - 1]);
    EXPECT_FLOAT_EQ(g->progressFail->currCount, static_cast<float>(5 - n));
    EXPECT_TRUE(g->itemObject(0)->activeInHierarchy()) << "the part is back in the tray";
  }
  // The fifth ends the level once the error clip has played.
  engine::Object* part = g->itemObject(1);
  // This drag returns right after the release, so the moment between the judgement and the end can
  // be seen: failCount is already 5 while HasEnded() is still false.
  drag(at(part), at(g->targetObject(2)), 6);
  EXPECT_EQ(g->failCount, 5);
  EXPECT_FALSE(g->HasEnded());
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 1));
  EXPECT_GE(g->elapsedTime(), 0);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  // A loss stores no star, but it does lengthen the row of fails.
  EXPECT_EQ(ACCOUNT::GetStars("scene-3A"), 0);
  EXPECT_EQ(ACCOUNT::GetFailsInRow("scene-3A"), 1);
}

TEST_F(AssembleTest, AFailedLevelJudgesNoMoreDrops) {
  GameAssemble* g = start("scene-3A");
  ASSERT_TRUE(g);
  for (int n = 0; n < 5; ++n) dropWrong(g, 0);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 2));
  // Part 0 goes exactly onto its own place, a drop that would raise currCount in a running level.
  // Only the ended level explains why both tallies stay put.
  dropAt(g, 0, at(g->targetObject(0)));
  EXPECT_EQ(g->currCount, 0);
  EXPECT_EQ(g->failCount, 5);
  EXPECT_FALSE(placeShown(g, 0));
}

TEST_F(AssembleTest, MistakesFailATimedLevelTooWhileTheStarsComeFromTheTime) {
  GameAssemble* g = start("scene-1B");
  ASSERT_TRUE(g);
  dropWrong(g, 0);
  EXPECT_EQ(g->currStars(), 3) << "a quick mistake keeps the time's stars";
  // Four more mistakes after the first make five. With three parts the remainder picks parts 1, 2,
  // 0 and 1, so the limit counts mistakes across parts and not per part.
  for (int n = 1; n < 5; ++n) dropWrong(g, n % g->itemCount());
  EXPECT_EQ(g->failCount, 5);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-FAIL"); }, 3));
}

TEST_F(AssembleTest, AQuickTapLeavesNoCopyAndThePartPlaysOn) {
  GameAssemble* g = start("scene-1B");
  ASSERT_TRUE(g);
  engine::Object* part = g->itemObject(0);
  tap(at(part));
  ASSERT_TRUE(stepUntil([&] { return !g->dragCopy.exists(); }, 2)) << "the copy of a tapped part stays";
  EXPECT_TRUE(part->activeInHierarchy());
  // Every part is checked, not just the tapped one, because a part left without colliders could
  // not be lifted again and the level could not be won.
  for (int i = 0; i < g->itemCount(); ++i) EXPECT_TRUE(PicturePuzzle::collidersOn(g->itemObject(i))) << i;
  EXPECT_EQ(g->failCount, 1) << "the tapped part counts as dropped where it lay";
  solve(g);
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
}

TEST_F(AssembleTest, WhileACopyFliesBackNoOtherPartCanBeLifted) {
  GameAssemble* g = start("scene-2B");
  ASSERT_TRUE(g);
  drag(at(g->itemObject(0)), at(g->targetObject(1)), 6);
  ASSERT_TRUE(g->dragCopy.exists()) << "the copy flies back for 0.3 s";
  // Kept to compare identity: a second lift would put another object into dragCopy even though
  // exists() stayed true.
  engine::Object* flying = g->dragCopy.object();
  // The target is part 2's own place, so a lift that slipped through would show as currCount 1.
  // The drag has to end within the 0.3 s flight, or the comparison below would find no copy.
  drag(at(g->itemObject(2)), at(g->targetObject(2)), 4);
  EXPECT_EQ(g->dragCopy.object(), flying);
  EXPECT_EQ(g->currCount, 0);
  EXPECT_EQ(g->failCount, 1);
  ASSERT_TRUE(stepUntil([&] { return !g->dragCopy.exists(); }, 1));
  EXPECT_TRUE(g->itemObject(2)->activeInHierarchy());
  dropRight(g, 2);
  EXPECT_EQ(g->currCount, 1);
}

TEST_F(AssembleTest, TheDropDistanceCountsUpToThePrecision) {
  // precision 50: x and y only.
  const std::pair<engine::Vec2, bool> cases[] = {
      {{30, 40}, true}, {{0, -50}, true}, {{31, 40}, false}, {{0, 60}, false}};
  for (const auto& [offset, right] : cases) {
    SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y);
    newWorld();
    GameAssemble* g = start("scene-1B");
    ASSERT_TRUE(g);
    dropRight(g, 1, offset);
    EXPECT_EQ(g->currCount, right ? 1 : 0);
    // A miss is a mistake, so exactly one of the two tallies rises for each drop.
    EXPECT_EQ(g->failCount, right ? 0 : 1);
    EXPECT_EQ(placeShown(g, 1), right);
  }
}

TEST_F(AssembleTest, TheMixedTrayKeepsEveryPartReachable) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    newWorld(seed);
    GameAssemble* g = start("scene-10B");  // seven parts: the last keeps its cell
    ASSERT_TRUE(g);
    // Positions are cut to whole numbers so they can be compared as sets. Two parts in one cell
    // would leave cells smaller than holders.
    std::set<std::pair<int, int>> cells, holders;
    for (int i = 0; i < g->itemCount(); ++i) {
      engine::Object* part = g->itemObject(i);
      cells.insert({static_cast<int>(part->position().x), static_cast<int>(part->position().y)});
      engine::Object* holder = g->findWithNameDeep("item-" + std::to_string(i + 1));
      holders.insert({static_cast<int>(holder->position().x), static_cast<int>(holder->position().y)});
      EXPECT_TRUE(PicturePuzzle::collidersOn(part));
    }
    EXPECT_EQ(cells, holders) << "every cell holds one part";
    engine::Object* last = g->itemObject(6);
    EXPECT_EQ(last->parent()->name(), "item-7");
    // Cutting the five characters of "item-" leaves the holder's number, counted from 1. Parts 0
    // to 2 must land in the upper half, holders 4 to 6, as holder 7 keeps the last part.
    for (int i = 0; i < 3; ++i) EXPECT_GE(std::stoi(g->itemObject(i)->parent()->name().substr(5)), 4) << i;
    solve(g);
    ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
  }
}

TEST_F(AssembleTest, TheTrayMixLeavesOneOrNoPartAloneAndTradesHalfForHalf) {
  struct Case {
    int parts;
    // An odd count leaves the last part over: with 5 parts, 0 and 1 trade with 2 and 3 while 4
    // stays. A single part has no partner, and an empty list must pass without an access.
    std::vector<int> unmoved;  // parts that keep their places
  } cases[] = {{0, {}}, {1, {0}}, {2, {}}, {5, {4}}, {6, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    newWorld();
    std::vector<engine::Object*> parts;
    for (int i = 0; i < c.parts; ++i) {
      engine::Object* holder = world().createObject("holder-" + std::to_string(i));
      // Holders stand 100 apart, so each x belongs to one holder and the position check below can
      // tell them apart.
      holder->setPosition({100.0f * i, 0, 0});
      engine::Object* part = world().createObject("part-" + std::to_string(i));
      part->setParent(holder, false);
      parts.push_back(part);
    }
    game::TrayRemix::halfForHalf(parts);
    std::set<std::string> homes;
    for (int i = 0; i < c.parts; ++i) {
      const bool stays = std::count(c.unmoved.begin(), c.unmoved.end(), i) > 0;
      const std::string home = parts[i]->parent()->name();
      homes.insert(home);
      EXPECT_EQ(home == "holder-" + std::to_string(i), stays) << i;
      EXPECT_FLOAT_EQ(parts[i]->position().x, parts[i]->parent()->position().x);
      if (!stays && i < c.parts / 2) {
        // For 6 parts the half is 3, so parts 0 to 2 must end up in holders 3 to 5. Cutting the
        // seven characters of "holder-" leaves the number.
        EXPECT_GE(std::stoi(home.substr(7)), c.parts / 2) << i;
      }
    }
    EXPECT_EQ(homes.size(), static_cast<size_t>(c.parts));
  }
}

TEST_F(AssembleTest, NothingIsJudgedBeforeTheStartOrAfterTheWin) {
  // Opened but not started, unlike play(), so a drag can be tried before the level runs.
  GameAssemble* g = open<GameAssemble>("scene-1B");
  ASSERT_TRUE(g);
  seconds(1);
  drag(at(g->itemObject(0)), at(g->targetObject(0)), 6);
  seconds(0.5);
  EXPECT_FALSE(g->dragCopy.exists());
  EXPECT_EQ(g->currCount + g->failCount, 0);

  startLevel(g);
  solve(g);
  ASSERT_FALSE(g->HasEnded()) << "the win waits for the success clip";
  // During the wait every part stays still.
  drag(at(g->itemObject(0)), {0, 0}, 6);
  EXPECT_FALSE(g->dragCopy.exists());
  ASSERT_TRUE(stepUntil([&] { return menuOpened("MENU-WIN"); }, 4));
  seconds(2);
  // The two extra seconds give a repeated win time to appear; the menu must have been opened
  // exactly once.
  EXPECT_EQ(std::count_if(menus.begin(), menus.end(), [](const auto& m) { return m.menuName == "MENU-WIN"; }), 1);
  EXPECT_EQ(g->failCount, 0);
}

TEST_F(AssembleTest, ALevelWithoutItsBarOfTriesLeftSaysSoOnceAndStaysStill) {
  // The capture has to exist before the level loads, as the message is expected by the time
  // start() returns.
  engine::log::Capture log;
  content.write("scenes/scene-1B.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
     "components": [{"type": "Camera", "orthographicSize": 384}]},
    {"name": "game", "components": [{"type": "GameAssemble"}], "children": [
      {"name": "ASSEMBLED", "children": [{"name": "place-1", "position": [0, 100, 0],
        "children": [{"name": "picture"}]}]},
      {"name": "ITEMS", "children": [{"name": "item-1", "position": [0, -100, 0],
        "children": [{"name": "part", "components": [{"type": "BoxCollider", "size": [80, 80, 10]}]}]}]}]}]})");
  GameAssemble* g = start("scene-1B");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->inert());
  EXPECT_EQ(log.count("\"PROGRESS-FAIL\" is missing"), 1);
  // These points are the part's and the place's own positions, so in a working level this would be
  // a right drop.
  drag({0, -100}, {0, 100}, 6);
  seconds(1);
  EXPECT_FALSE(g->dragCopy.exists());
  EXPECT_EQ(g->currCount, 0);
  EXPECT_FALSE(g->HasEnded());
}

}  // namespace
}  // namespace puzzle_test
