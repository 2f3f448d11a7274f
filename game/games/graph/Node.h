#pragma once
// A node of a path or board graph: a point, a scale, a neighbour list and the
// name of the object it was made from. A graph has no container: its owner
// keeps an entry node and reaches the others by walking from it. Links have a
// direction; builders link both ways.
//
// The walks are depth first and bounded by process-wide counters (`zzz` for
// the list walks, `tmp` for the path search), so that a graph larger than
// expected ends a walk with a log line rather than recursing without end.
//
// Nodes are plain objects referred to by pointer; whoever builds a graph owns
// its nodes in a NodePool that lives as long as the graph is used. Neighbour
// lists are shared: a list handed to AddNodes of a node without one becomes
// that node's very list.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class DebugLines;
}

namespace game {

class Node;
using NodeVec = std::vector<Node*>;
using NodeList = std::shared_ptr<NodeVec>;

class Node {
 public:
  static constexpr int kWalkLimit = 1000;

  engine::Vec3 point{};
  engine::Vec3 scale{1, 1, 1};
  NodeList nodes;                    // absent until the first link
  std::optional<std::string> name;

  // Call counter of the guarded walks, and expansion counter of the path search.
  static float zzz;
  static int tmp;

  Node(engine::Vec3 p, std::string n) : point(p), name(std::move(n)) {}
  explicit Node(engine::Vec3 p) : point(p) {}
  Node(engine::Vec3 p, engine::Vec3 s) : point(p), scale(s) {}
  Node(engine::Vec3 p, NodeList list) : point(p), nodes(std::move(list)) {}
  Node(engine::Vec3 p, const NodeVec& array) : point(p), nodes(std::make_shared<NodeVec>(array)) {}

  // Adopts the list when this node has none; else appends the entries it lacks.
  void AddNodes(const NodeList& nodeList);
  void addNode(Node* node);

  // Every node reachable from this one, depth first, this one first.
  NodeVec GetNodeList();
  static NodeVec GetNodeList(Node* enterNode);
  Node* GetNearestNode(engine::Vec3 pos);
  static Node* GetNearestNode(Node* nodes, engine::Vec3 pos);
  // The path with the fewest nodes, from nodeFrom to nodeTo, or absent. Note:
  // a start without a neighbour list answers the start alone; callers take a
  // path whose last node is not the goal as no path (see reaches()).
  static NodeList GetPath(Node* nodeFrom, Node* nodeTo);
  // True when `path` is present and ends at `goal`.
  static bool reaches(const NodeList& path, const Node* goal);
  // Edges as (start, end) point pairs; absent without a neighbour list.
  std::optional<std::vector<engine::Vec3>> collectLines();
  // For each neighbour in list order, the vector from this node's point to the
  // neighbour's, both mapped as points by `matrix`; absent without neighbours.
  std::optional<std::vector<engine::Vec3>> CollectAxis(const engine::Mat4& matrix) const;
  static std::optional<std::vector<engine::Vec3>> CollectAxis(const Node* node, const engine::Mat4& matrix);
  // The neighbour whose axis best follows `dir`: the longest projection of
  // `dir` that points the way of its axis, the first on a tie; absent when no
  // axis has a projection pointing its way (a zero-length axis never does).
  Node* GetNodeTo(engine::Vec3 dir, const engine::Mat4& matrix) const;

  void DrawDebug(engine::DebugLines& lines);
  void DrawDebug(engine::DebugLines& lines, engine::Color color, double seconds);

  bool hasNode(const Node* node) const;
  bool hasNode(engine::Vec3 p) const;
  Node* findNode(engine::Vec3 p);
  static Node* findNode(Node* enterNode, engine::Vec3 p);
  std::optional<NodeVec> findNodes(engine::Vec3 p, float precision = 0);
  static bool isNearPoints(engine::Vec3 p1, engine::Vec3 p2, float maxDist);
  static bool HasNode(const Node* node, const NodeList& nodes);
  static NodeList AddNode(Node* node, NodeList nodes);
  std::string ToString() const;
  // "(x.x, y.y, z.z)"
  static std::string PointText(engine::Vec3 p);

 private:
  static NodeList GetNodeList(Node* enterNode, Node* passedNodes);
  static NodeList GetPath(Node* nodeFrom, Node* nodeTo, const NodeVec& doneList);
  static std::optional<std::vector<engine::Vec3>> collectLines(Node* node, Node* passedNodes);
  static Node* findNode(Node* enterNode, engine::Vec3 p, Node* passedNodes);
  static std::optional<NodeVec> findNodes(Node* enterNode, engine::Vec3 p, Node* passedNodes, float precision);
  // The guard and visited-set steps shared by the guarded walks: false when
  // the walk must not go on from `enterNode`; `passed` is made at the top call.
  static bool enter(Node* enterNode, Node*& passedNodes, std::unique_ptr<Node>& own);
};

// Owns the nodes of the graphs its owner builds.
class NodePool {
 public:
  template <class... A>
  Node* make(A&&... args) {
    nodes_.push_back(std::make_unique<Node>(std::forward<A>(args)...));
    return nodes_.back().get();
  }
  void clear() { nodes_.clear(); }
  size_t size() const { return nodes_.size(); }

 private:
  std::deque<std::unique_ptr<Node>> nodes_;
};

}  // namespace game
