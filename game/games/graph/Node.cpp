/*
 * Walks and searches a graph of linked points. The list and find walks go depth first through
 * enter, which counts calls and keeps a visited set in a throwaway Node; their public forms reset
 * the counter and start with no set. The path search instead copies its visited list for each
 * branch, so it can compare different ways to the goal. Neighbour lists may be shared between
 * nodes, so a change through one node can show in another.
 */
#include "game/games/graph/Node.h"

#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/DebugLines.h"

namespace game {

using engine::Vec3;

// Shared by all nodes, so the public walks set them to 0 before they start; the recursive forms
// must not, or the limit would never be reached.
float Node::zzz = 0;
int Node::tmp = 0;

// ---- Links ------------------------------------------------------------------------

void Node::AddNodes(const NodeList& nodeList) {
  if (!nodeList) return;
  if (!nodes) {
    nodes = nodeList;
    return;
  }
  const NodeVec before = *nodes;
  for (Node* n : *nodeList) {
    bool present = false;
    for (Node* b : before) present = present || b == n;
    if (!present) nodes->push_back(n);
  }
}

void Node::addNode(Node* node) {
  if (!node) return;
  // A fresh list for this call, so a node that adopts it does not share it with another.
  AddNodes(std::make_shared<NodeVec>(NodeVec{node}));
}

bool Node::hasNode(const Node* node) const {
  if (!node || !nodes) return false;
  for (Node* n : *nodes)
    if (n == node) return true;
  return false;
}

bool Node::hasNode(Vec3 p) const {
  if (!nodes) return false;
  for (Node* n : *nodes)
    if (n && engine::nearlyEqual(n->point, p)) return true;
  return false;
}

bool Node::HasNode(const Node* node, const NodeList& list) {
  if (!list) return false;
  for (Node* n : *list)
    if (n == node) return true;
  return false;
}

NodeList Node::AddNode(Node* node, NodeList list) {
  if (list && !HasNode(node, list)) list->push_back(node);
  return list;
}

bool Node::isNearPoints(Vec3 p1, Vec3 p2, float maxDist) {
  // A limit of 0 means equal within the engine's tolerance, where a plain distance test would
  // demand an exact match.
  if (maxDist == 0) return engine::nearlyEqual(p1, p2);
  return Vec3::distance(p1, p2) <= maxDist;
}

// ---- Guarded walks --------------------------------------------------------------------

bool Node::enter(Node* enterNode, Node*& passedNodes, std::unique_ptr<Node>& own) {
  // Revisits count as well: a chain of 500 nodes linked both ways takes 1 + 998 calls, and call
  // 1001 is refused. The list walk then still returns what it has gathered.
  zzz += 1;
  if (zzz > kWalkLimit) {
    engine::log::error("Node: overcycling!");
    return false;
  }
  if (!passedNodes) {
    // The visited set is the neighbour list of this temporary node. The top call holds it in own,
    // so it lives until the whole walk returns; deeper calls get only the pointer.
    own = std::make_unique<Node>(Vec3{}, NodeVec{enterNode});
    passedNodes = own.get();
    return true;
  }
  if (passedNodes->hasNode(enterNode)) return false;
  passedNodes->addNode(enterNode);
  return true;
}

NodeList Node::GetNodeList(Node* enterNode, Node* passedNodes) {
  std::unique_ptr<Node> own;
  if (!enter(enterNode, passedNodes, own)) return nullptr;
  auto result = std::make_shared<NodeVec>(NodeVec{enterNode});
  if (!enterNode->nodes) return result;
  const NodeVec next = *enterNode->nodes;
  for (Node* n : next)
    if (NodeList sub = GetNodeList(n, passedNodes)) result->insert(result->end(), sub->begin(), sub->end());
  return result;
}

NodeVec Node::GetNodeList(Node* enterNode) {
  zzz = 0;
  NodeList l = GetNodeList(enterNode, nullptr);
  return l ? *l : NodeVec{};
}

NodeVec Node::GetNodeList() { return GetNodeList(this); }

Node* Node::findNode(Node* enterNode, Vec3 p, Node* passedNodes) {
  std::unique_ptr<Node> own;
  if (!enter(enterNode, passedNodes, own)) return nullptr;
  if (engine::nearlyEqual(enterNode->point, p)) return enterNode;
  if (!enterNode->nodes) return nullptr;
  const NodeVec next = *enterNode->nodes;
  for (Node* n : next)
    if (Node* found = findNode(n, p, passedNodes)) return found;
  return nullptr;
}

Node* Node::findNode(Node* enterNode, Vec3 p) {
  zzz = 0;
  return findNode(enterNode, p, nullptr);
}

Node* Node::findNode(Vec3 p) { return findNode(this, p); }

std::optional<NodeVec> Node::findNodes(Node* enterNode, Vec3 p, Node* passedNodes, float precision) {
  std::unique_ptr<Node> own;
  if (!enter(enterNode, passedNodes, own)) return std::nullopt;
  // A match ends its branch: nodes reached only through it are not looked at.
  if (isNearPoints(enterNode->point, p, precision)) return NodeVec{enterNode};
  if (!enterNode->nodes) return std::nullopt;
  NodeVec out;
  const NodeVec next = *enterNode->nodes;
  for (Node* n : next)
    if (auto sub = findNodes(n, p, passedNodes, 0)) out.insert(out.end(), sub->begin(), sub->end());
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<NodeVec> Node::findNodes(Vec3 p, float precision) {
  zzz = 0;
  return findNodes(this, p, nullptr, precision);
}

// ---- Queries --------------------------------------------------------------------------

Node* Node::GetNearestNode(Node* from, Vec3 pos) {
  Node* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  for (Node* n : from->GetNodeList()) {
    const float d = Vec3::distance(pos, n->point);
    // Strictly nearer, so the first in walk order wins a tie.
    if (d < bestDist) {
      bestDist = d;
      best = n;
    }
  }
  return best;
}

Node* Node::GetNearestNode(Vec3 pos) { return GetNearestNode(this, pos); }

NodeList Node::GetPath(Node* nodeFrom, Node* nodeTo, const NodeVec& doneList) {
  // A copy for this branch: nodes passed on one way stay open to its siblings, which the
  // comparison of lengths needs. The number of ways tried can therefore grow fast, and tmp bounds
  // it.
  auto done = std::make_shared<NodeVec>(doneList);
  AddNode(nodeFrom, done);
  auto path = std::make_shared<NodeVec>(NodeVec{nodeFrom});
  if (nodeFrom == nodeTo) return path;
  if (tmp > kWalkLimit) {
    engine::log::info("OVERFLOW!");
    return nullptr;
  }
  if (!nodeFrom->nodes) return path;
  tmp += 1;
  NodeList taken;
  const NodeVec next = *nodeFrom->nodes;
  for (Node* n : next) {
    if (HasNode(n, done)) continue;
    NodeList sub = GetPath(n, nodeTo, *done);
    // In a ring A-B-C-D with B listed before D, the search from A to C gets {B, C} and then {D,
    // C}; the equal length keeps the first, giving {A, B, C}.
    if (sub && (!taken || sub->size() < taken->size())) taken = sub;
  }
  // No neighbour gave a path, so this branch drops out of the caller's comparison.
  if (!taken) return nullptr;
  path->insert(path->end(), taken->begin(), taken->end());
  return path;
}

NodeList Node::GetPath(Node* nodeFrom, Node* nodeTo) {
  tmp = 0;
  return GetPath(nodeFrom, nodeTo, NodeVec{nodeFrom});
}

bool Node::reaches(const NodeList& path, const Node* goal) {
  return path && !path->empty() && path->back() == goal;
}

std::optional<std::vector<Vec3>> Node::collectLines(Node* node, Node* passedNodes) {
  if (!node || !node->nodes) return std::nullopt;
  std::unique_ptr<Node> own;
  if (!passedNodes) {
    own = std::make_unique<Node>(Vec3{}, NodeVec{node});
    passedNodes = own.get();
  } else if (passedNodes->hasNode(node)) {
    return std::nullopt;
  } else {
    passedNodes->addNode(node);
  }
  std::vector<Vec3> out;
  const NodeVec next = *node->nodes;
  // This node's edges come before those of its neighbours, and a link both ways appears twice: A-B
  // gives A, B, B, A.
  for (Node* n : next) {
    out.push_back(node->point);
    out.push_back(n->point);
  }
  for (Node* n : next)
    if (auto sub = collectLines(n, passedNodes)) out.insert(out.end(), sub->begin(), sub->end());
  return out;
}

std::optional<std::vector<Vec3>> Node::collectLines() { return collectLines(this, nullptr); }

std::optional<std::vector<Vec3>> Node::CollectAxis(const Node* node, const engine::Mat4& matrix) {
  if (!node || !node->nodes || node->nodes->empty()) return std::nullopt;
  const Vec3 from = matrix.transformPoint(node->point);
  std::vector<Vec3> out;
  // Entry i belongs to neighbour i, which GetNodeTo relies on; subtracting the mapped points
  // cancels the matrix's translation.
  for (const Node* n : *node->nodes) out.push_back(matrix.transformPoint(n->point) - from);
  return out;
}

std::optional<std::vector<Vec3>> Node::CollectAxis(const engine::Mat4& matrix) const {
  return CollectAxis(this, matrix);
}

Node* Node::GetNodeTo(Vec3 dir, const engine::Mat4& matrix) const {
  const auto axes = CollectAxis(matrix);
  if (!axes) return nullptr;
  Node* best = nullptr;
  float bestScore = 0;
  for (size_t i = 0; i < axes->size(); ++i) {
    // A neighbour on this node's own point has no direction to follow.
    const Vec3 axis = (*axes)[i].normalized();
    if (axis == Vec3{}) continue;
    // For dir (3, 1, 0), an axis along x scores 3 and one along y scores 1, so x wins. An axis
    // along -x gets a projection against its own way and scores 0.
    const Vec3 proj = axis * Vec3::dot(dir, axis);
    const Vec3 u = proj.normalized();
    const bool sameWay = (u + axis).length() >= (u - axis).length();
    const float score = sameWay ? proj.length() : 0;
    if (score > bestScore) {
      bestScore = score;
      best = (*nodes)[i];
    }
  }
  return best;
}

void Node::DrawDebug(engine::DebugLines& lines) { DrawDebug(lines, {1, 0, 0, 1}, 5); }

void Node::DrawDebug(engine::DebugLines& lines, engine::Color color, double seconds) {
  for (Node* n : GetNodeList()) {
    if (!n->nodes) continue;
    for (Node* m : *n->nodes) lines.line(n->point, m->point, color, seconds);
  }
}

std::string Node::PointText(Vec3 p) {
  // snprintf cuts a longer text to 95 characters.
  char b[96];
  std::snprintf(b, sizeof b, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return b;
}

std::string Node::ToString() const {
  std::string s = "[name=" + name.value_or("") + ", point=" + PointText(point) + ", nodes=";
  if (!nodes) {
    s += "none";
  } else {
    s += "{";
    for (Node* n : *nodes) s += (n ? n->name.value_or("") : std::string("NULL")) + " ";
    s += "}";
  }
  return s + "]";
}

}  // namespace game
