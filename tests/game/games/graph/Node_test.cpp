// The node graph: links, the guarded walks, the nearest node and the
// fewest-node path search, on small graphs built by hand.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/games/graph/Node.h"

namespace {

using engine::Vec3;
using game::Node;
using game::NodePool;
using game::NodeVec;

// A graph from a line of text: nodes named by letters at x = their order,
// edges "AB" linked both ways in the order given; "A>B" links one way.
struct Graph {
  NodePool pool;
  std::map<char, Node*> n;
  explicit Graph(const std::string& nodes, const std::vector<std::string>& edges = {}) {
    float x = 0;
    for (char c : nodes) n[c] = pool.make(Vec3{x++ * 10, 0, 0}, std::string(1, c));
    for (const auto& e : edges) {
      if (e.size() == 3) {
        n[e[0]]->addNode(n[e[2]]);
        continue;
      }
      n[e[0]]->addNode(n[e[1]]);
      n[e[1]]->addNode(n[e[0]]);
    }
  }
  Node* operator[](char c) { return n[c]; }
};

std::string names(const NodeVec& v) {
  std::string s;
  for (Node* x : v) s += x->name.value_or("?");
  return s;
}

TEST(NodeTest, LinksAreAddedOnceAndAListGivenToANodeWithoutOneIsAdopted) {
  Graph g("ABC");
  g['A']->addNode(g['B']);
  g['A']->addNode(g['B']);
  g['A']->addNode(nullptr);
  EXPECT_EQ(names(*g['A']->nodes), "B");
  // Two new entries of one node are both appended.
  g['A']->AddNodes(std::make_shared<NodeVec>(NodeVec{g['C'], g['C']}));
  EXPECT_EQ(names(*g['A']->nodes), "BCC");
  auto shared = std::make_shared<NodeVec>(NodeVec{g['A']});
  g['B']->AddNodes(shared);
  shared->push_back(g['C']);
  EXPECT_EQ(names(*g['B']->nodes), "AC");
  EXPECT_EQ(g['C']->ToString(), "[name=C, point=(20.0, 0.0, 0.0), nodes=none]");
}

TEST(NodeTest, WalksPathsAndNearestNodesOnSmallGraphs) {
  struct Case {
    const char* what;
    std::string nodes;
    std::vector<std::string> edges;
    char from, to;
    std::string walk;  // GetNodeList of `from`
    std::string path;  // GetPath(from, to); "-" for absent
  } cases[] = {
      {"single node", "A", {}, 'A', 'A', "A", "A"},
      {"chain", "ABC", {"AB", "BC"}, 'A', 'C', "ABC", "ABC"},
      {"triangle takes the direct edge", "ABC", {"AB", "BC", "AC"}, 'A', 'C', "ABC", "AC"},
      {"equal paths: the earlier neighbour", "ABCD", {"AB", "AC", "BD", "CD"}, 'A', 'D', "ABDC", "ABD"},
      {"a longer path found first is replaced", "ABCDE", {"AB", "BC", "CD", "AE", "ED", "BD"}, 'A', 'D', "ABCDE",
       "ABD"},
      {"unreachable goal", "ABCD", {"AB", "CD"}, 'A', 'D', "AB", "-"},
      {"one-way link", "AB", {"B>A"}, 'A', 'B', "A", "A"},
      {"empty list", "AB", {"A>B"}, 'B', 'A', "B", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graph g(c.nodes, c.edges);
    EXPECT_EQ(names(g[c.from]->GetNodeList()), c.walk);
    const auto p = Node::GetPath(g[c.from], g[c.to]);
    EXPECT_EQ(p ? names(*p) : std::string("-"), c.path);
  }
}

TEST(NodeTest, APathThatStopsShortOfItsGoalIsNoPath) {
  // A start without a neighbour list answers itself alone; callers read it as none.
  Graph g("AB", {"B>A"});
  const auto p = Node::GetPath(g['A'], g['B']);
  ASSERT_TRUE(p);
  EXPECT_EQ(names(*p), "A");
  EXPECT_FALSE(Node::reaches(p, g['B']));
  EXPECT_TRUE(Node::reaches(Node::GetPath(g['A'], g['A']), g['A']));
  // A start with an empty list answers absent.
  g['A']->nodes = std::make_shared<NodeVec>();
  EXPECT_FALSE(Node::GetPath(g['A'], g['B']));
}

TEST(NodeTest, TheNearestNodeIsTheFirstInWalkOrderOnATie) {
  Graph g("ABC", {"AB", "BC"});
  EXPECT_EQ(g['A']->GetNearestNode({11, 0, 0}), g['B']);
  EXPECT_EQ(g['A']->GetNearestNode({5, 0, 0}), g['A']);
  EXPECT_EQ(g['C']->GetNearestNode({5, 0, 0}), g['B']) << "walked from C: C, B, A";
  EXPECT_EQ(g['A']->findNode(Vec3{20, 0, 0}), g['C']);
  EXPECT_EQ(g['A']->findNode(Vec3{21, 0, 0}), nullptr);
}

TEST(NodeTest, EdgesComeInPairsOneForEachWayOfALink) {
  Graph g("AB", {"AB"});
  auto lines = g['A']->collectLines();
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 4u);
  EXPECT_EQ((*lines)[0], g['A']->point);
  EXPECT_EQ((*lines)[1], g['B']->point);
  EXPECT_EQ((*lines)[2], g['B']->point);
  EXPECT_FALSE(Graph("A")['A']->collectLines());
}

TEST(NodeTest, AWalkPastItsLimitEndsWithALogLine) {
  engine::log::Capture logs;
  engine::log::setQuiet(true);
  // A dense graph: 40 nodes all linked with each other make far more than 1000 calls.
  NodePool pool;
  NodeVec all;
  for (int i = 0; i < 40; ++i) all.push_back(pool.make(Vec3{float(i), 0, 0}));
  for (Node* a : all)
    for (Node* b : all)
      if (a != b) a->addNode(b);
  const NodeVec walk = all.front()->GetNodeList();
  EXPECT_LT(walk.size(), 40u + 1);
  EXPECT_GT(logs.count("Node: overcycling!"), 0);
  // The next walk starts its count afresh.
  logs.clear();
  EXPECT_EQ(all.front()->GetNodeList().size(), walk.size());
  engine::log::setQuiet(false);
}

// A star: C at the origin with neighbours E (east), N (north), W (west), and
// S lying on C's own point, which has no direction.
struct Star {
  NodePool pool;
  Node* c = pool.make(Vec3{0, 0, 0}, std::string("C"));
  Star() {
    for (auto [name, p] : std::vector<std::pair<std::string, Vec3>>{
             {"S", {0, 0, 0}}, {"E", {10, 0, 0}}, {"N", {0, 10, 0}}, {"W", {-10, 0, 0}}}) {
      Node* n = pool.make(p, name);
      c->addNode(n);
      n->addNode(c);
    }
  }
};

TEST(NodeTest, AxesRunToEachNeighbourInTheGivenSpace) {
  Star s;
  const engine::Mat4 moved = engine::Mat4::trs({5, 5, 5}, engine::Quat::axisAngle({0, 0, 1}, 90), {2, 2, 2});
  const auto axes = s.c->CollectAxis(moved);
  ASSERT_TRUE(axes);
  const std::vector<Vec3> want{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {0, -20, 0}};
  ASSERT_EQ(axes->size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_LT(Vec3::distance((*axes)[i], want[i]), 1e-4f) << i;

  NodePool pool;
  Node* lone = pool.make(Vec3{1, 2, 3});
  Node* emptied = pool.make(Vec3{1, 2, 3}, game::NodeList(std::make_shared<NodeVec>()));
  EXPECT_FALSE(Node::CollectAxis(nullptr, moved));
  EXPECT_FALSE(lone->CollectAxis(moved));
  EXPECT_FALSE(emptied->CollectAxis(moved));
  EXPECT_EQ(lone->GetNodeTo({1, 0, 0}, moved), nullptr);
}

TEST(NodeTest, TheNeighbourToGoToIsTheOneWhoseAxisBestFollowsTheDirection) {
  Star s;
  const engine::Mat4 id;
  const engine::Mat4 turned = engine::Mat4::trs({}, engine::Quat::axisAngle({0, 0, 1}, 90), {1, 1, 1});
  struct Case {
    Vec3 dir;
    const engine::Mat4* m;
    const char* want;  // "" for none
  } cases[] = {
      {{1, 0, 0}, &id, "E"},       {{1, 0.5f, 0}, &id, "E"},   {{0.5f, 1, 0}, &id, "N"},
      {{-3, 0, 0}, &id, "W"},      {{1, 1, 0}, &id, "E"},      // a tie goes to the first
      {{0, -1, 0}, &id, ""},       {{0, 0, 1}, &id, ""},       {{0, 0, 0}, &id, ""},
      // Turned a quarter to the left, E lies north and W south; N lies west, against east.
      {{0, 1, 0}, &turned, "E"},   {{1, -0.5f, 0}, &turned, "W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y << "," << c.dir.z);
    Node* got = s.c->GetNodeTo(c.dir, *c.m);
    EXPECT_EQ(got ? *got->name : std::string(), c.want);
  }
}

}  // namespace
