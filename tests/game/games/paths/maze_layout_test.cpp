// The look of the maze demos: every control lies whole on the screen, a task
// cloud covers no piece of the path, and the hearts stay clear of a hunter
// standing on any node of the maze.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/root/Game.h"
#include "game/games/graph/Node.h"
#include "game/games/paths/GameLabirinthHunters.h"
#include "tests/support/DrawnBounds.h"
#include "tests/support/PlayFixture.h"

namespace {

using testing_support::drawn;
using testing_support::Rect;

// Opens the maze demos, lets them run for a moment and compares the rectangles their objects are
// drawn in with the screen and with each other. Each test calls play first, because the lookups by
// name start from the object of Game::currGame. Rectangles are measured after stepping, so they
// describe a running scene rather than a freshly loaded one.
class MazeLayoutTest : public testing_support::PlayFixture {
 protected:
  engine::Object* gameObject() { return &game::Game::currGame->object(); }
  engine::Object* named(const std::string& name) { return game::ObjBase::findWithNameDeep(gameObject(), name); }
  // An unknown name gives an empty list instead of a failure, so callers assert that the list is
  // not empty; otherwise their loops would check nothing and pass.
  std::vector<engine::Object*> childrenOf(const std::string& name) {
    engine::Object* o = named(name);
    return o ? o->children() : std::vector<engine::Object*>{};
  }
  // The view is 1024 by 768 units centred on the origin, and touching an edge still counts as
  // inside: x1 = 512 passes, 513 does not.
  static bool onScreen(const Rect& r) { return r.x0 >= -512 && r.x1 <= 512 && r.y0 >= -384 && r.y1 <= 384; }
  static Rect moved(Rect r, float dx, float dy) {
    r.x0 += dx, r.x1 += dx, r.y0 += dy, r.y1 += dy;
    return r;
  }
};

TEST_F(MazeLayoutTest, EveryControlLiesWholeOnTheScreen) {
  for (const std::string scene :
       {"demo-labirinth-check-points", "demo-labirinth-crane", "demo-labirinth-delivery", "demo-labirinth-hunters"}) {
    SCOPED_TRACE(scene);
    newWorld();
    ASSERT_TRUE(play<game::Game>(scene));
    step(2);
    int buttons = 0;
    for (engine::Object* o : gameObject()->children()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // on the game's direct children.
      if (o->name().rfind("button-", 0) != 0) continue;
      ++buttons;
      const Rect r = drawn(o);
      EXPECT_TRUE(onScreen(r)) << o->name() << " at " << r.text();
    }
    EXPECT_GE(buttons, 4) << "the four arrows";
  }
}

TEST_F(MazeLayoutTest, TheTaskCloudsCoverNoPieceOfThePath) {
  ASSERT_TRUE(play<game::Game>("demo-labirinth-delivery"));
  step(2);
  std::vector<engine::Object*> pieces = childrenOf("paths");
  ASSERT_FALSE(pieces.empty());
  const auto targets = childrenOf("TARGETS");
  ASSERT_FALSE(targets.empty());
  for (engine::Object* target : targets) {
    SCOPED_TRACE(target->name());
    engine::Object* cloud = game::ObjBase::findWithNameDeep(target, "cloud-text");
    ASSERT_TRUE(cloud);
    cloud->setActive(true);  // each target asks in its turn
    step(1);
    const Rect c = drawn(cloud);
    // A cloud that draws nothing would make the checks below meaningless.
    ASSERT_FALSE(c.empty());
    EXPECT_TRUE(onScreen(c)) << c.text();
    for (engine::Object* piece : pieces) EXPECT_FALSE(c.overlaps(drawn(piece))) << c.text() << " on " << piece->name();
  }
}

TEST_F(MazeLayoutTest, TheHeartsStayClearOfAHunterOnAnyNode) {
  auto* g = play<game::GameLabirinthHunters>("demo-labirinth-hunters");
  ASSERT_TRUE(g);
  step(2);
  ASSERT_TRUE(g->progressFail);
  const Rect hearts = drawn(&g->progressFail->object());
  ASSERT_FALSE(hearts.empty());
  ASSERT_TRUE(g->maze().ready());
  std::vector<engine::Vec3> nodes;
  for (const auto* n : game::Node::GetNodeList(g->maze().nodes)) nodes.push_back(n->point);
  ASSERT_FALSE(nodes.empty());
  ASSERT_FALSE(g->hunters.empty());
  for (const auto& h : g->hunters) {
    engine::Object* hunter = h.obj.get();
    ASSERT_TRUE(hunter);
    const Rect r = drawn(hunter);
    // The node it stands on (or has just left): the picture moves with it from there.
    engine::Vec3 at = nodes.front();
    const engine::Vec3 p = hunter->position();
    for (const engine::Vec3& n : nodes)
      if (std::hypot(n.x - p.x, n.y - p.y) < std::hypot(at.x - p.x, at.y - p.y)) at = n;
    for (const engine::Vec3& n : nodes) {
      // The shift runs from the nearest node, not from the hunter, so the hunter's own offset is
      // kept: standing 10 past a node at x = 100, it is tried 10 past a node at x = 300, moved by
      // 200.
      const Rect there = moved(r, n.x - at.x, n.y - at.y);
      EXPECT_FALSE(there.overlaps(hearts)) << hunter->name() << " on a node at " << n.x << ", " << n.y << ": " << there.text()
                                           << " on the hearts " << hearts.text();
    }
  }
}

}  // namespace
