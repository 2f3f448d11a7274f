/*
 * Builds a graph from child objects and from lines that name two of them by index, then answers
 * which node is nearest and which way leads between two points. Init runs on creation or at the
 * first query: it makes the nodes, merges those at one position, draws the lines, then sets z and
 * scale from height. Points are kept in this object's own space. A failed build leaves nodes null,
 * and the queries then answer null or an empty list.
 */
#include "game/games/graph/Route.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "game/framework/root/PUBLIC.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {

// The first present entry of `list` whose point equals `p`, or null; `last` takes the last one.
Node* atPoint(const NodeVec& list, Vec3 p, bool last) {
  Node* found = nullptr;
  for (Node* n : list)
    if (n && engine::nearlyEqual(n->point, p)) {
      found = n;
      if (!last) break;
    }
  return found;
}

}  // namespace

// A direction along y keeps x as it is instead.
engine::Quat Route::lookRotation(Vec3 dir) {
  const Vec3 f = dir.normalized();
  if (f == Vec3{}) return {};
  Vec3 x = Vec3::cross({0, 1, 0}, f).normalized();
  // A direction along y is parallel to the up axis, so the first cross product is zero; for f =
  // (0, 1, 0) this one gives x = (1, 0, 0).
  if (x == Vec3{}) x = Vec3::cross({0, 0, -1}, f).normalized();
  const Vec3 y = Vec3::cross(f, x);
  // Columns x, y, f of the rotation matrix, as a quaternion.
  const float tr = x.x + y.y + f.z;
  engine::Quat q;
  // Each case takes a root well above 0, which keeps the division by s stable. For dir (1, 0, 0),
  // tr is 1, s is 2.83 and q is (0, 0.71, 0, 0.71), a quarter turn about y.
  if (tr > 0) {
    const float s = std::sqrt(tr + 1) * 2;
    q = {(y.z - f.y) / s, (f.x - x.z) / s, (x.y - y.x) / s, s / 4};
  } else if (x.x > y.y && x.x > f.z) {
    const float s = std::sqrt(1 + x.x - y.y - f.z) * 2;
    q = {s / 4, (y.x + x.y) / s, (f.x + x.z) / s, (y.z - f.y) / s};
  } else if (y.y > f.z) {
    const float s = std::sqrt(1 + y.y - x.x - f.z) * 2;
    q = {(y.x + x.y) / s, s / 4, (f.y + y.z) / s, (f.x - x.z) / s};
  } else {
    const float s = std::sqrt(1 + f.z - x.x - y.y) * 2;
    q = {(f.x + x.z) / s, (f.y + y.z) / s, s / 4, (x.y - y.x) / s};
  }
  return q.normalized();
}

void Route::OnCreated() {
  if (!ready) Init();
}

void Route::Init() {
  // The copies of an earlier build would be taken for points and drawn twice.
  for (const auto& l : lines)
    if (l) world().destroy(l.get());
  lines.clear();
  objNodes = GetChilds();
  PUBLIC::SortByIndex(objNodes);
  // Frees all nodes, so node pointers and paths handed out before are no longer valid.
  pool_.clear();
  nodes = nullptr;
  lastNode = nullptr;
  nodes = CreateMesh(linesNames, objNodes);
  // Comes after CreateMesh, because merging and the line copies use the z of the objects.
  if (nodes) CorrectZnScale();
  // Set even when the build failed, so a later query does not repeat it.
  ready = true;
}

std::optional<std::vector<int>> Route::getIndexes(const std::string& str) {
  // The first kind found decides, in the order -, comma, blank. "1, 2" passes, since stoi skips
  // leading blanks, but "1 - 2" fails because "1 " is not read to its end; in "1-2-3" the third
  // number is ignored.
  char sep = 0;
  if (str.find('-') != std::string::npos) sep = '-';
  else if (str.find(',') != std::string::npos) sep = ',';
  else if (str.find(' ') != std::string::npos) sep = ' ';
  if (!sep) return std::nullopt;
  std::vector<int> out;
  size_t from = 0;
  while (true) {
    const size_t at = str.find(sep, from);
    const std::string part = str.substr(from, at == std::string::npos ? std::string::npos : at - from);
    size_t used = 0;
    try {
      out.push_back(std::stoi(part, &used));
    } catch (...) {
      return std::nullopt;
    }
    if (used != part.size()) return std::nullopt;
    if (out.size() == 2 || at == std::string::npos) break;
    from = at + 1;
  }
  if (out.size() < 2) return std::nullopt;
  return out;
}

Object* Route::getObjNode(int index) const {
  for (Object* o : objNodes)
    if (o && PUBLIC::getIndex(o->name()) == index) return o;
  return nullptr;
}

Node* Route::CreateMesh(const std::vector<std::string>& lineNames, const std::vector<Object*>& objs) {
  const std::string where = object().name() + ": route ";
  if (objs.empty() || lineNames.empty()) {
    engine::log::error(where + "needs points and lines; it has " + std::to_string(objs.size()) + " points and " +
                       std::to_string(lineNames.size()) + " lines");
    return nullptr;
  }
  // Every line is checked before anything is built: a bad one leaves the route inert.
  std::vector<std::pair<Object*, Object*>> ends;
  for (const std::string& line : lineNames) {
    auto ix = getIndexes(line);
    if (!ix) {
      engine::log::error(where + "line \"" + line + "\" is not two indexes joined by -, comma or blank");
      return nullptr;
    }
    Object* a = getObjNode((*ix)[0]);
    Object* b = getObjNode((*ix)[1]);
    if (!a || !b) {
      engine::log::error(where + "line \"" + line + "\" names no point " + std::to_string(!a ? (*ix)[0] : (*ix)[1]));
      return nullptr;
    }
    ends.emplace_back(a, b);
  }
  const std::string lastName = objs.back()->name();
  NodeVec nodeList;
  for (auto [a, b] : ends) {
    // Made children first, so that localPosition gives both points in the same space.
    a->setParent(&object(), true);
    b->setParent(&object(), true);
    const Vec3 p1 = a->localPosition(), p2 = b->localPosition();
    // Only first ends enter nodeList, so for "1-2" and "2-3" point 2 gets two nodes, one linked to
    // 1 and one to 3. buildNodes joins them later.
    Node* na = nodeList.empty() ? nullptr : atPoint(nodeList, p1, true);
    Node* nb = nodeList.empty() ? nullptr : atPoint(nodeList, p2, true);
    const bool first = nodeList.empty();
    if (first || !nb) nb = pool_.make(p2, b->name());
    if (first || !na) {
      na = pool_.make(p1, a->name());
      nodeList.push_back(na);
    }
    na->addNode(nb);
    nb->addNode(na);
  }
  NodeVec merged = buildNodes(nodeList);
  Node* entry = merged.empty() ? nullptr : merged.front();
  if (!entry) return nullptr;
  // From here on only what the entry reaches counts: a separate group of lines is neither drawn
  // nor found by the queries.
  for (Node* n : entry->GetNodeList())
    if (n->name == lastName) lastNode = n;
  if (auto pts = entry->collectLines())
    for (size_t k = 0; k + 1 < pts->size(); k += 2) outLine((*pts)[k], (*pts)[k + 1]);
  return entry;
}

NodeVec Route::buildNodes(const NodeVec& nodeList) {
  NodeVec list;
  auto add = [&list](Node* node) {
    // The first node at a point stays and takes over the links of later ones: node 2 with {1} and
    // its double with {3} become {1, 3}.
    if (Node* same = atPoint(list, node->point, false)) {
      if (same != node) same->AddNodes(node->nodes);
    } else {
      list.push_back(node);
    }
  };
  for (Node* x : nodeList) {
    if (!x) continue;
    add(x);
    // Read anew each step: a merge may append to x's list while it runs.
    for (size_t k = 0; x->nodes && k < x->nodes->size(); ++k) add((*x->nodes)[k]);
  }
  // Links may still lead to a node that was merged away, whose own list is incomplete, so they are
  // turned to the node kept at that point.
  for (Node* y : list) {
    if (!y->nodes) continue;
    for (Node*& n : *y->nodes)
      for (Node* z : list)
        if (engine::nearlyEqual(n->point, z->point)) n = z;
  }
  return list;
}

void Route::CorrectZnScale() {
  float yMin = nodes->point.y, yMax = nodes->point.y;
  const NodeVec all = nodes->GetNodeList();
  for (Node* n : all) {
    yMin = std::min(yMin, n->point.y);
    yMax = std::max(yMax, n->point.y);
  }
  engine::log::info("yNear=" + std::to_string(yMin) + " yFar=" + std::to_string(yMax) +
                    " nodes count=" + std::to_string(all.size()));
  const float span = yMax - yMin;
  // A level route has no depth to spread over: every node is near.
  for (Node* n : nodes->GetNodeList()) {
    // With y from 0 to 10, a node at 5 has r = 0.5 and lies halfway between near and far in z and
    // scale.
    const float r = span > 0 ? (n->point.y - yMin) / span : 0;
    n->point.z = zNear + (zFar - zNear) * r;
    const float s = (scaleFar - scaleNear) * r + scaleNear;
    n->scale = {s, s, s};
  }
}

Node* Route::GetNode(Vec3 point) {
  if (!ready) Init();
  return nodes ? Node::GetNearestNode(nodes, point) : nullptr;
}

NodeList Route::GetPath(Vec3 source, Vec3 dest) {
  if (!ready) Init();
  if (!nodes) return nullptr;
  Node* from = Node::GetNearestNode(nodes, source);
  Node* to = Node::GetNearestNode(nodes, dest);
  NodeList path = Node::GetPath(from, to);
  // Node::GetPath can answer a path that stops short of the goal; that counts as none.
  return Node::reaches(path, to) ? path : nullptr;
}

std::vector<Vec3> Route::GetRoute(Vec3 source, Vec3 dest) {
  std::vector<Vec3> out;
  if (NodeList path = GetPath(source, dest))
    for (Node* n : *path) out.push_back(n->point);
  return out;
}

std::optional<std::vector<Vec3>> Route::collectAxis(const Node* node) const {
  return Node::CollectAxis(node, object().worldMatrix());
}

Node* Route::createLoopNode(Vec3 p1, const std::string& name1, Vec3 p2, const std::string& name2) {
  // Owned by pool_, so the pair lasts until the next Init.
  Node* a = pool_.make(p1, name1);
  Node* b = pool_.make(p2, name2);
  a->addNode(b);
  b->addNode(a);
  return a;
}

void Route::outLine(Vec3 from, Vec3 to) {
  const engine::Mat4 m = object().worldMatrix();
  const Vec3 wFrom = m.transformPoint(from), wTo = m.transformPoint(to);
  world().service<engine::DebugLines>().line(from, to, {1, 0, 0, 1}, 30);
  Object* proto = lineProto.get();
  if (!proto) return;
  Object* copy = world().clone(proto);
  copy->setPosition(wFrom);
  copy->setRotation(lookRotation(wTo - wFrom));
  // The copy's z axis points along the line, so a prototype that runs from 0 to 1 in z just spans
  // it.
  copy->setLocalScale({1, 1, Vec3::distance(wFrom, wTo)});
  lines.push_back(engine::ObjectRef(copy));
  copy->setParent(&object(), true);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::Route, game::ObjBase, "Route") {
  using R = game::Route;
  t.setting("linesNames", &R::linesNames);
  t.setting("zNear", &R::zNear);
  t.setting("zFar", &R::zFar);
  t.setting("scaleNear", &R::scaleNear);
  t.setting("scaleFar", &R::scaleFar);
  t.setting("lineProto", &R::lineProto);
}
