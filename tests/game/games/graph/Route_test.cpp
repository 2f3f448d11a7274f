// The route component over scenes of numbered points and line names.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/games/graph/Route.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using game::Route;

// A route object at the origin with children "p-1" .. at the given points.
Route* makeRoute(testing_support::TestWorld& tw, const std::vector<Vec3>& points, const std::string& lines) {
  std::string kids;
  for (size_t i = 0; i < points.size(); ++i)
    kids += std::string(i ? "," : "") + R"({"name": "p-)" + std::to_string(i + 1) + R"(", "position": [)" +
            std::to_string(points[i].x) + "," + std::to_string(points[i].y) + ",0]}";
  tw.load(R"({"objects": [{"name": "route", "components": [{"type": "Route", "linesNames": )" + lines +
          R"(}], "children": [)" + kids + "]}]}");
  return tw.find("route")->getComponent<Route>();
}

std::string names(const game::NodeList& l) {
  std::string s;
  if (!l) return "-";
  for (auto* n : *l) s += n->name.value_or("?") + " ";
  return s;
}

TEST(RouteTest, LinesMergeIntoOneNodePerPointWithDepthAndScaleByHeight) {
  testing_support::TestWorld tw;
  // 1 - 2 - 4 and 3 - 2; point 5 lies where 2 is.
  Route* r = makeRoute(tw, {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {0, 200, 0}, {0, 100, 0}},
                       R"(["1-2", "3,2", "2 4", "5-1"])");
  ASSERT_TRUE(r && r->nodes);
  EXPECT_EQ(r->nodes->name, "p-1");
  EXPECT_EQ(r->nodes->GetNodeList().size(), 4u);
  game::Node* two = r->GetNode({0, 100, 50});
  ASSERT_TRUE(two && two->nodes);
  EXPECT_EQ(two->nodes->size(), 3u);
  // Heights 0, 100, 200: depths 10, 50, 90 and scales 1, 0.75, 0.5.
  EXPECT_FLOAT_EQ(r->nodes->point.z, 10);
  EXPECT_FLOAT_EQ(two->point.z, 50);
  EXPECT_FLOAT_EQ(two->scale.x, 0.75f);
  EXPECT_FLOAT_EQ(r->GetNode({0, 200, 90})->scale.y, 0.5f);
  EXPECT_EQ(names(r->GetPath({0, 0, 0}, {0, 200, 0})), "p-1 p-2 p-4 ");
  EXPECT_EQ(names(r->GetPath({100, 100, 50}, {100, 100, 50})), "p-3 ");
}

TEST(RouteTest, ALevelRouteIsNearEverywhere) {
  testing_support::TestWorld tw;
  Route* r = makeRoute(tw, {{0, 0, 0}, {100, 0, 0}}, R"(["1-2"])");
  ASSERT_TRUE(r && r->nodes);
  for (game::Node* n : r->nodes->GetNodeList()) {
    EXPECT_FLOAT_EQ(n->point.z, 10);
    EXPECT_FLOAT_EQ(n->scale.x, 1);
  }
}

TEST(RouteTest, ABadLineLeavesTheRouteInertWithOneLogLine) {
  struct Case {
    const char* lines;
    const char* log;
  } cases[] = {{R"(["1-2", "2"])", "\"2\" is not two indexes"},
               {R"(["1-x"])", "\"1-x\" is not two indexes"},
               {R"(["1-7"])", "names no point 7"},
               {R"([])", "needs points and lines"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    testing_support::TestWorld tw;
    Route* r = makeRoute(tw, {{0, 0, 0}, {0, 100, 0}}, c.lines);
    ASSERT_TRUE(r);
    EXPECT_EQ(tw.logs().count(c.log), 1) << tw.logs().all();
    EXPECT_EQ(r->GetNode({0, 0, 0}), nullptr);
    EXPECT_EQ(r->GetPath({0, 0, 0}, {0, 100, 0}), nullptr);
  }
}

TEST(RouteTest, APathIntoAnUnjoinedPartEndsAtTheNearestJoinedPoint) {
  testing_support::TestWorld tw;
  Route* r = makeRoute(tw, {{0, 0, 0}, {0, 100, 0}, {300, 0, 0}, {300, 100, 0}}, R"(["1-2", "3-4"])");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetPath({0, 0, 0}, {0, 100, 0})->size(), 2u);
  // Only the part of the entry node is the graph: the far points are not in it,
  // and a path asked for into them goes no further than the joined part.
  EXPECT_EQ(r->nodes->GetNodeList().size(), 2u);
  EXPECT_EQ(names(r->GetPath({0, 0, 0}, {300, 100, 0})), "p-1 p-2 ");
  EXPECT_EQ(names(r->GetPath({300, 0, 0}, {300, 100, 0})), "p-1 p-2 ");
  EXPECT_EQ(r->GetNode({300, 0, 0})->name.value_or(""), "p-1");
  EXPECT_EQ(Route::getIndexes("5-6-7"), (std::vector<int>{5, 6}));
  EXPECT_EQ(Route::getIndexes("10 11"), (std::vector<int>{10, 11}));
}

// A route moved to (5, 0, 0) and doubled in size, over points at (0, 0),
// (100, 0) and (100, 50), with a dash drawn along each line when `proto` is set.
Route* makeDrawnRoute(testing_support::TestWorld& tw, bool proto) {
  tw.load(std::string(R"({"objects": [{"name": "dash"},
      {"name": "route", "position": [5, 0, 0], "scale": [2, 2, 2],
       "components": [{"type": "Route", "linesNames": ["1-2", "2-3"])") +
          (proto ? R"(, "lineProto": "dash")" : "") + R"(}],
       "children": [{"name": "p-1", "position": [0, 0, 0]}, {"name": "p-2", "position": [100, 0, 0]},
                    {"name": "p-3", "position": [100, 50, 0]}]}]})");
  return tw.find("route")->getComponent<Route>();
}

TEST(RouteTest, ACopyOfTheLineTemplateLiesAlongEachWayOfEveryLine) {
  testing_support::TestWorld tw;
  Route* r = makeDrawnRoute(tw, true);
  ASSERT_TRUE(r && r->nodes);
  // Each link both ways, in the order the edges are walked, in world space.
  const Vec3 p1{5, 0, 0}, p2{205, 0, 0}, p3{205, 100, 0};
  const std::vector<std::pair<Vec3, Vec3>> want{{p1, p2}, {p2, p1}, {p2, p3}, {p3, p2}};
  auto check = [&] {
    ASSERT_EQ(r->lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      engine::Object* l = r->lines[i].get();
      ASSERT_TRUE(l);
      EXPECT_EQ(l->parent(), &r->object());
      EXPECT_LT(Vec3::distance(l->position(), want[i].first), 1e-3f);
      // The forward axis, stretched by the route's scale, ends at the far point.
      const Vec3 end = l->position() + l->rotation() * Vec3{0, 0, 1} * (l->localScale().z * 2);
      EXPECT_LT(Vec3::distance(end, want[i].second), 1e-2f);
      EXPECT_FLOAT_EQ(l->localScale().x, 0.5f);
    }
  };
  check();
  // A second build lays the route anew instead of taking the old copies for points.
  r->Init();
  check();
  EXPECT_EQ(r->object().children().size(), 3 + want.size());
  EXPECT_EQ(r->nodes->GetNodeList().size(), 3u);

  testing_support::TestWorld plain;
  Route* bare = makeDrawnRoute(plain, false);
  ASSERT_TRUE(bare && bare->nodes);
  EXPECT_TRUE(bare->lines.empty());
  EXPECT_EQ(bare->object().children().size(), 3u);
}

TEST(RouteTest, AxesAreInWorldSpaceAndALoopNodeIsLinkedBothWays) {
  testing_support::TestWorld tw;
  Route* r = makeDrawnRoute(tw, false);
  ASSERT_TRUE(r && r->nodes);
  // From p-2 to p-1 and to p-3, which lies at depth 90 (p-2 at 10): doubled.
  game::Node* two = r->GetNode({100, 0, 10});
  ASSERT_TRUE(two);
  const auto axes = r->collectAxis(two);
  ASSERT_TRUE(axes && axes->size() == 2);
  EXPECT_LT(Vec3::distance((*axes)[0], {-200, 0, 0}), 1e-3f);
  EXPECT_LT(Vec3::distance((*axes)[1], {0, 100, 160}), 1e-3f);
  EXPECT_FALSE(r->collectAxis(nullptr));

  game::Node* a = r->createLoopNode({1, 2, 3}, "a", {4, 5, 6}, "b");
  ASSERT_TRUE(a && a->nodes && a->nodes->size() == 1);
  game::Node* b = a->nodes->front();
  EXPECT_EQ(a->name, "a");
  EXPECT_EQ(b->name, "b");
  EXPECT_EQ(b->point, (Vec3{4, 5, 6}));
  ASSERT_TRUE(b->nodes && b->nodes->size() == 1);
  EXPECT_EQ(b->nodes->front(), a);
}

}  // namespace
