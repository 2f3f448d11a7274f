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

TEST(RouteTest, ThePathBetweenUnjoinedPartsIsNone) {
  testing_support::TestWorld tw;
  Route* r = makeRoute(tw, {{0, 0, 0}, {0, 100, 0}, {300, 0, 0}, {300, 100, 0}}, R"(["1-2", "3-4"])");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetPath({0, 0, 0}, {0, 100, 0})->size(), 2u);
  // Only the part of the entry node is the graph: the far points are not in it.
  EXPECT_EQ(r->nodes->GetNodeList().size(), 2u);
  EXPECT_EQ(Route::getIndexes("5-6-7"), (std::vector<int>{5, 6}));
  EXPECT_EQ(Route::getIndexes("10 11"), (std::vector<int>{10, 11}));
}

}  // namespace
