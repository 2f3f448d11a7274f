// The maze builder over tables of line texts, and what the maze games ask of
// the graph: the depth factor, the arrow directions and the step times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/DebugLines.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/paths/MazeGraph.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using game::MazeGraph;
using game::Node;

// A maze object at the origin with markers "node-1" .. under "nodes".
struct Maze {
  testing_support::TestWorld tw;
  game::ObjBase* game = nullptr;
  MazeGraph graph;
  bool built = false;

  Maze(const std::vector<Vec3>& points, const std::vector<std::string>& lines, bool container = true) {
    std::string kids;
    for (size_t i = 0; i < points.size(); ++i)
      kids += std::string(i ? "," : "") + R"({"name": "node-)" + std::to_string(i + 1) + R"(", "position": [)" +
              std::to_string(points[i].x) + "," + std::to_string(points[i].y) + ",0]}";
    const std::string holder = container ? R"({"name": "nodes", "children": [)" + kids + "]}" : "";
    tw.load(R"({"objects": [{"name": "maze", "components": [{"type": "ObjBase"}], "children": [)" + holder + "]}]}");
    game = tw.find("maze")->getComponent<game::ObjBase>();
    built = graph.build(*game, "nodes", lines, nullptr);
  }
  Node* at(Vec3 p) { return graph.nearest(p); }
  std::string neighbours(Vec3 p) {
    std::string s;
    Node* n = at(p);
    if (n && n->nodes)
      for (Node* m : *n->nodes) s += m->name.value_or("?") + " ";
    return s;
  }
};

TEST(MazeGraphTest, LineTextsReadTheirTwoEnds) {
  struct Case {
    const char* text;
    std::vector<int> ends;  // empty: not a line
  } cases[] = {{"3-7", {3, 7}},     {"3,7", {3, 7}},  {"3 7", {3, 7}},    {" 3 - 7 ", {3, 7}}, {"3-7-9", {3, 7, 9}},
               {"+3, 7", {3, 7}},  {"37", {}},       {"3-x", {}},        {"3-", {}},          {"", {}},
               {"3-7-x", {}},       {"-", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto ix = MazeGraph::getIndexes(c.text);
    if (c.ends.empty()) {
      EXPECT_FALSE(ix.has_value());
    } else {
      ASSERT_TRUE(ix.has_value());
      EXPECT_EQ(*ix, c.ends);
    }
  }
}

TEST(MazeGraphTest, CorridorsJoinOneNodePerPointBothWaysWithTheRootAndTheGoal) {
  // 1 - 2 - 3 across, 2 - 4 up; marker 5 lies where 3 is; the goal is marker 5's point.
  Maze m({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {100, 100, 0}, {200, 0, 0}}, {"2-4", "1-2", "3,2", "2 5"});
  ASSERT_TRUE(m.built) << m.tw.logs().all();
  EXPECT_EQ(m.graph.nodes->name, "node-2") << "the first end of the first line is the root";
  EXPECT_EQ(m.graph.nodes->GetNodeList().size(), 4u);
  EXPECT_EQ(m.neighbours({100, 0, 0}), "node-4 node-1 node-3 ");
  EXPECT_EQ(m.neighbours({0, 0, 0}), "node-2 ");
  EXPECT_EQ(m.neighbours({100, 100, 0}), "node-2 ");
  // Marker 5 lies where 3 is: the one node there is named after marker 3, so
  // the goal's name ends no corridor and the maze has no goal.
  EXPECT_EQ(m.at({200, 0, 0})->name, "node-3");
  EXPECT_EQ(m.graph.lastNode, nullptr);
  EXPECT_EQ(m.tw.logs().count("ends no corridor"), 1);
  // Every marker a line names now lies under the game object, where it was.
  for (int i = 1; i <= 5; ++i) {
    engine::Object* marker = m.game->findWithNameDeep("node-" + std::to_string(i));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->parent(), &m.game->object()) << i;
  }
  // Each corridor is shown from both ends, in red for 30 s.
  const auto& lines = m.tw.world().service<engine::DebugLines>().recorded();
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_FLOAT_EQ(lines.front().color.g, 0);
  EXPECT_NEAR(lines.front().until - m.tw.world().time(), 30, 1e-6);
  EXPECT_FLOAT_EQ(m.graph.yNear, 0);
  EXPECT_FLOAT_EQ(m.graph.yFar, 100);
}

TEST(MazeGraphTest, ACorridorListedBothWaysJoinsTheNodesWithARepeat) {
  Maze m({{0, 0, 0}, {100, 0, 0}}, {"1-2", "2-1"});
  ASSERT_TRUE(m.built);
  EXPECT_EQ(m.graph.nodes->GetNodeList().size(), 2u);
  EXPECT_EQ(m.neighbours({0, 0, 0}), "node-2 node-2 ");
  EXPECT_EQ(m.neighbours({100, 0, 0}), "node-1 ");
}

TEST(MazeGraphTest, TheGoalIsTheHighestNumberedMarkerWhateverTheOrder) {
  Maze m({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {"3-2", "2-1"});
  ASSERT_TRUE(m.built);
  EXPECT_EQ(m.graph.nodes->name, "node-3");
  ASSERT_TRUE(m.graph.lastNode);
  EXPECT_EQ(m.graph.lastNode->name, "node-3");
}

TEST(MazeGraphTest, BadLinesAreSkippedAndWhatCannotMakeAMazeIsLogged) {
  struct Case {
    std::vector<std::string> lines;
    bool container;
    bool built;
    const char* log;
    size_t nodes;
    bool goal;
  } cases[] = {
      {{"1-2", "2"}, true, true, "\"2\" is not two marker numbers", 2, false},
      {{"1-x", "1-2", "2-3"}, true, true, "\"1-x\" is not two marker numbers", 3, true},
      {{"1-9", "1-2"}, true, true, "names no marker 9", 2, false},
      {{"7-1"}, true, false, "names no marker 7", 0, false},
      {{}, true, false, "has no lines", 0, false},
      {{"1-2"}, false, false, "has no marker container", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? std::string("no lines") : c.lines.front());
    Maze m({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, c.lines, c.container);
    EXPECT_EQ(m.built, c.built);
    EXPECT_EQ(m.tw.logs().count(c.log), 1) << m.tw.logs().all();
    EXPECT_EQ(m.graph.nodes ? m.graph.nodes->GetNodeList().size() : 0u, c.nodes);
    EXPECT_EQ(m.graph.lastNode != nullptr, c.goal);
    if (c.built && !c.goal) {
      EXPECT_EQ(m.tw.logs().count("ends no corridor"), 1);
    }
  }
}

TEST(MazeGraphTest, AnEmptyContainerGivesNoGraph) {
  Maze m({}, {"1-2"});
  EXPECT_FALSE(m.built);
  EXPECT_EQ(m.tw.logs().count("holds no markers"), 1);
}

TEST(MazeGraphTest, DepthFactorArrowsAndStepTimes) {
  // 1 at the bottom; 2 to its right; 3 above 2, slightly to the right; 4 above 2 the other way.
  Maze m({{0, 0, 0}, {200, 0, 0}, {210, 200, 0}, {170, 150, 0}}, {"1-2", "2-3", "2-4"});
  ASSERT_TRUE(m.built);
  EXPECT_FLOAT_EQ(m.graph.getScaleRate({0, 0, 0}, 0.5f), 1);
  EXPECT_FLOAT_EQ(m.graph.getScaleRate({0, 200, 0}, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(m.graph.getScaleRate({0, 100, 0}, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(m.graph.getScaleRate({0, 900, 0}, 0.5f), 0) << "clamped";
  Node* two = m.at({200, 0, 0});
  // Both upper neighbours lie within 45 degrees of up: the earlier one in the list wins.
  EXPECT_EQ(MazeGraph::getNodeTo(two, {0, 1})->name, "node-3");
  EXPECT_EQ(MazeGraph::getNodeTo(two, {-1, 0})->name, "node-1");
  EXPECT_EQ(MazeGraph::getNodeTo(two, {1, 0}), nullptr);
  EXPECT_EQ(MazeGraph::getNodeTo(two, {0, -1}), nullptr);
  EXPECT_EQ(MazeGraph::getNodeTo(nullptr, {0, 1}), nullptr);
  // 200 along x at 100 a second; at half size twice as long; a diagonal takes the y speed and its full length.
  EXPECT_DOUBLE_EQ(*MazeGraph::stepTime({0, 0, 0}, {200, 0, 0}, {100, 100}, 1), 2);
  EXPECT_DOUBLE_EQ(*MazeGraph::stepTime({0, 0, 0}, {200, 0, 0}, {100, 100}, 0.5f), 4);
  EXPECT_NEAR(*MazeGraph::stepTime({0, 0, 0}, {100, 150, 0}, {100, 50}, 1), std::hypot(100, 150) / 50, 1e-5);
  EXPECT_FALSE(MazeGraph::stepTime({0, 0, 0}, {0, 100, 0}, {100, 0}, 1).has_value());
}

TEST(MazeGraphTest, AMazeAtOneHeightKeepsFullSize) {
  Maze m({{0, 0, 0}, {100, 0, 0}}, {"1-2"});
  ASSERT_TRUE(m.built);
  EXPECT_FLOAT_EQ(m.graph.getScaleRate({50, 0, 0}, 0.5f), 1);
}

TEST(MazeGraphTest, ARouteThatStopsShortOfTheGoalIsNoRoute) {
  Maze m({{0, 0, 0}, {100, 0, 0}, {300, 0, 0}, {400, 0, 0}}, {"1-2", "3-4"});
  ASSERT_TRUE(m.built);
  Node* one = m.at({0, 0, 0});
  Node* lone = m.graph.nodes;  // only 1 - 2 is reachable from the root
  EXPECT_TRUE(MazeGraph::route(one, m.at({100, 0, 0})));
  game::Node stray({400, 0, 0}, std::string("stray"));
  EXPECT_EQ(MazeGraph::route(&stray, one), nullptr) << "a start without corridors answers itself alone";
  EXPECT_EQ(MazeGraph::route(lone, &stray), nullptr);
}

}  // namespace
