// Branch cutting on its demo scene: every twig tapped as it comes is chopped
// by the woodpecker and the log ends smooth (a win); a log left alone fails;
// a trunk without its worker stays inert; the twig counts per segment.
#include <set>

#include "engine/core/Object.h"
#include "game/games/tap_throw/GameCutBranches.h"
#include "tests/support/PlayFixture.h"

namespace {

using game::GameCutBranches;

// The tests share one oracle that is called once per predicate check, so it plays frame by frame
// while the level runs.
class CutBranchesTest : public testing_support::PlayFixture {
 protected:
  // Ids of the twigs already tapped. The oracle skips them, and the winning test compares the size
  // of this set with the chopped count, so an id must go in only when a tap follows.
  std::set<uint64_t> tapped;
  // The oracle's finger: while the bird is free, the next twig to reach it,
  // inside its picture off its middle.
  void tapNextTwig(GameCutBranches* g) {
    // One twig at a time: nothing is tapped while a branch is being cut or others wait in the
    // list.
    if (g->branchToCut() || !g->branchToCutList.empty()) return;
    const float birdX = g->walkerObject()->position().x;
    engine::Object* next = nullptr;
    for (const auto& h : g->treeSegs) {
      engine::Object* seg = h.get();
      if (!seg) continue;
      for (engine::Object* twig : seg->children()) {
        const engine::Vec3 p = twig->position();
        // Leaves out twigs hidden, already tapped, less than 30 units left of the bird or beyond
        // it, or further left than -440. With the bird at x = 100, a twig at 60 qualifies and one
        // at 80 does not.
        if (!twig->activeInHierarchy() || tapped.count(twig->id()) || p.x > birdX - 30 || p.x < -440) continue;
        // Of those left, the largest x wins, as it is the closest to the bird.
        if (!next || p.x > next->position().x) next = twig;
      }
    }
    if (!next) return;
    tapped.insert(next->id());
    const engine::Vec3 p = next->position();
    // The tap lands 15 units right of the twig's position and 20 units away from the height of the
    // walker's parent: up for a twig above it, down otherwise.
    tap({p.x + 15, p.y + (p.y > g->walkerObject()->parent()->position().y ? 20.0f : -20.0f)});
  }
};

TEST_F(CutBranchesTest, EveryTwigTappedIsChoppedAndTheLogEndsSmooth) {
  GameCutBranches* g = play<GameCutBranches>("demo-cut-branches");
  ASSERT_TRUE(g);
  ASSERT_FALSE(g->inert());
  ASSERT_TRUE(stepUntil(
      [&] {
        tapNextTwig(g);
        return g->HasEnded();
      },
      40));
  EXPECT_GE(g->branchCount, g->getSilverCount()) << "tapped " << tapped.size();
  EXPECT_EQ(g->branchCount, static_cast<int>(tapped.size())) << "every twig tapped in time is chopped";
  seconds(1.2);
  ASSERT_TRUE(menuOpened("MENU-WIN"));
  EXPECT_GE(lastMenu("MENU-WIN")->stars, 2);
  EXPECT_EQ(display(g)->stars, g->currStars());
}

TEST_F(CutBranchesTest, ALogLeftAloneFails) {
  GameCutBranches* g = play<GameCutBranches>("demo-cut-branches");
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return g->HasEnded(); }, 40));
  EXPECT_EQ(g->branchCount, 0);
  EXPECT_TRUE(menuOpened("MENU-FAIL"));
  EXPECT_FALSE(menuOpened("MENU-WIN"));
  // Taps after the end count nothing.
  tapped.clear();
  for (int i = 0; i < 20; ++i) {
    tapNextTwig(g);
    step();
  }
  EXPECT_EQ(g->branchCount, 0);
  EXPECT_TRUE(g->branchToCutList.empty());
}

TEST_F(CutBranchesTest, TwigsPerSegmentRiseWithTheSegmentNumber) {
  GameCutBranches* g = open<GameCutBranches>("demo-cut-branches");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->branchCountMax, 3);
  g->branchCountMax = 4;
  g->treeSegCountMax = 50;
  // The counts fit max * n / segments, rounded, with at least 1 inside the range: 4 * 18 / 50 =
  // 1.44 gives 1, 4 * 19 / 50 = 1.52 gives 2, and segment 1 (0.08) still gets 1. Segments 0 and 51
  // lie outside and get none.
  const struct {
    int n, count;
  } cases[] = {{0, 0}, {1, 1}, {18, 1}, {19, 2}, {25, 2}, {44, 4}, {50, 4}, {51, 0}};
  for (const auto& c : cases) EXPECT_EQ(g->getBranchesCount(c.n), c.count) << "segment " << c.n;
  g->branchCountMax = 5;
  EXPECT_EQ(g->getBranchesCount(25), 2) << "exactly 2.5 goes to the even 2";
}

TEST_F(CutBranchesTest, ATrunkWithoutItsWorkerOrSpeedStaysInert) {
  // Must exist before the scene is played, since the messages counted below are logged as the game
  // starts up.
  engine::log::Capture log;
  content.write("scenes/demo-cut-lost.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
     "components": [{"type": "Camera", "orthographicSize": 384}]},
    {"name": "game", "components": [{"type": "GameCutBranches", "treeSegName": "seg", "treeSegDist": [-200, 0, 0],
                                     "speedMin": [0, 0]}],
     "children": [{"name": "seg", "children": [{"name": "twig-1"}]},
                  {"name": "cutter", "components": [{"type": "ClipAnimation"}]}]}]})");
  GameCutBranches* g = play<GameCutBranches>("demo-cut-lost");
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->inert());
  seconds(3);
  EXPECT_TRUE(g->treeSegs.empty());
  EXPECT_FALSE(g->HasEnded());
  EXPECT_EQ(log.count("the worker \"walker\""), 1);
  EXPECT_EQ(log.count("a speedMin above zero"), 1);
}

}  // namespace
