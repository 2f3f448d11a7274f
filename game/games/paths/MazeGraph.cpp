/*
 * Builds a maze's graph from numbered markers and text lines such as "3-7", then answers questions
 * about it. build collects and sorts the markers, createMesh parses the lines, links the nodes and
 * draws the corridors, and calcYFarNear records the height range that getScaleRate needs. Node
 * points are in the game object's local space and become world points only for drawing. The
 * queries for directions, routes and step times work on the finished nodes and answer null or
 * nothing when there is no way.
 */
#include "game/games/paths/MazeGraph.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/PUBLIC.h"
#include "game/games/graph/Route.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {

// The last entry of `list` whose point equals `p`, or null.
Node* lastAt(const NodeVec& list, Vec3 p) {
  Node* found = nullptr;
  for (Node* n : list)
    if (engine::nearlyEqual(n->point, p)) found = n;
  return found;
}

// A decimal integer with optional blanks around it and a leading sign.
std::optional<int> readInt(const std::string& part) {
  // Trims blanks from both ends: " -12 " is read as -12, while an empty or blank part gives
  // nothing.
  size_t b = 0, e = part.size();
  while (b < e && std::isspace(static_cast<unsigned char>(part[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(part[e - 1]))) --e;
  if (b == e) return std::nullopt;
  size_t i = b;
  if (part[i] == '+' || part[i] == '-') ++i;
  if (i == e) return std::nullopt;
  long long v = 0;
  for (; i < e; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(part[i]))) return std::nullopt;
    v = v * 10 + (part[i] - '0');
    // Checked after each digit, so v never overflows however long the text is, and the result fits
    // an int.
    if (v > 1000000000) return std::nullopt;
  }
  return static_cast<int>(part[b] == '-' ? -v : v);
}

}  // namespace

std::optional<std::vector<std::string>> MazeGraph::getIndexStrs(const std::string& str) {
  char sep = 0;
  // The first of these found anywhere in the text is the only separator used. "3, 7" splits at the
  // comma and readInt drops the blank; "-3,7" splits at the minus into an empty part and "3,7",
  // which getIndexes rejects.
  for (char c : {'-', ',', ' '})
    if (str.find(c) != std::string::npos) {
      sep = c;
      break;
    }
  if (!sep) return std::nullopt;
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t at = str.find(sep, from);
    parts.push_back(str.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

std::optional<std::vector<int>> MazeGraph::getIndexes(const std::string& str) {
  auto parts = getIndexStrs(str);
  if (!parts) return std::nullopt;
  std::vector<int> out;
  for (const std::string& p : *parts) {
    auto v = readInt(p);
    // One bad part rejects the whole line, so "3--7" with its empty middle part is not read as 3
    // and 7.
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  if (out.size() < 2) return std::nullopt;
  return out;
}

Object* MazeGraph::getObjNode(int index) const {
  for (Object* o : objNodes)
    if (PUBLIC::getIndex(o->name()) == index) return o;
  return nullptr;
}

bool MazeGraph::build(ObjBase& game, const std::string& containerName, const std::vector<std::string>& linesNames,
                      Object* lineProto, bool logGoalSearch) {
  const std::string where = game.object().name() + ": maze ";
  Object* container = game.findWithNameDeep(containerName);
  if (!container) {
    engine::log::error(where + "has no marker container \"" + containerName + "\"; the game stays still");
    return false;
  }
  objNodes = ObjBase::GetChildsList(container);
  // The order matters beyond lookup: the marker sorted last is the goal, as createMesh and the
  // message below take objNodes.back().
  PUBLIC::SortByIndex(objNodes);
  if (objNodes.empty()) {
    engine::log::error(where + "container \"" + containerName + "\" holds no markers; the game stays still");
    return false;
  }
  if (linesNames.empty()) {
    engine::log::error(where + "has no lines; the game stays still");
    return false;
  }
  nodes = createMesh(game, linesNames, lineProto, logGoalSearch);
  if (!nodes) {
    engine::log::error(where + "has no line that joins two markers; the game stays still");
    return false;
  }
  // Logged but not fatal: build still succeeds, and lastNode stays null for whoever uses the goal.
  if (!lastNode)
    engine::log::error(where + "goal \"" + objNodes.back()->name() + "\" ends no corridor; the maze cannot be solved");
  calcYFarNear();
  return true;
}

Node* MazeGraph::createMesh(ObjBase& game, const std::vector<std::string>& lineNames, Object* lineProto,
                            bool logGoalSearch) {
  const std::string where = game.object().name() + ": maze line \"";
  const std::string goalName = objNodes.back()->name();
  NodeVec firstEnds;
  for (const std::string& line : lineNames) {
    auto ix = getIndexes(line);
    if (!ix) {
      engine::log::error(where + line + "\" is not two marker numbers joined by -, comma or blank; skipped");
      continue;
    }
    // Only the first two numbers count, so "3-7-9" joins 3 and 7.
    Object* a = getObjNode((*ix)[0]);
    Object* b = getObjNode((*ix)[1]);
    if (!a || !b) {
      engine::log::error(where + line + "\" names no marker " + std::to_string(!a ? (*ix)[0] : (*ix)[1]) +
                         "; skipped");
      continue;
    }
    // Both markers go under the game object, so that the local positions read next share one space
    // and can be compared.
    a->setParent(&game.object(), true);
    b->setParent(&game.object(), true);
    const Vec3 pa = a->localPosition(), pb = b->localPosition();
    // Only first ends are remembered, so the lines "1-2" and "2-3" make two nodes at marker 2: one
    // as the end of the first line, one as the start of the second. Route::buildNodes below gets
    // the list with such doubles still in it.
    Node* na = lastAt(firstEnds, pa);
    Node* nb = lastAt(firstEnds, pb);
    if (!nb) nb = pool_.make(pb, b->name());
    if (!na) {
      na = pool_.make(pa, a->name());
      firstEnds.push_back(na);
    }
    na->addNode(nb);
    nb->addNode(na);
  }
  if (firstEnds.empty()) return nullptr;
  const NodeVec merged = Route::buildNodes(firstEnds);
  Node* root = merged.front();
  for (Node* n : root->GetNodeList()) {
    if (logGoalSearch) engine::log::info(n->name.value_or("") + " vs " + goalName);
    // With several nodes of the goal's name, the last one in the list wins.
    if (n->name == goalName) lastNode = n;
  }
  // The points come flat, two per corridor: 0 and 1, then 2 and 3. The k + 1 test keeps an odd
  // point at the end from being read as a pair.
  if (auto pts = root->collectLines())
    for (size_t k = 0; k + 1 < pts->size(); k += 2) outLine(game, lineProto, (*pts)[k], (*pts)[k + 1]);
  return root;
}

void MazeGraph::outLine(ObjBase& game, Object* lineProto, Vec3 from, Vec3 to) {
  game.world().service<engine::DebugLines>().line(from, to, {1, 0, 0, 1}, 30);
  if (!lineProto) return;
  const Vec3 wFrom = worldOf(game, from), wTo = worldOf(game, to);
  Object* copy = game.world().clone(lineProto);
  copy->setActive(true);
  copy->setPosition(wFrom);
  copy->setRotation(Route::lookRotation(wTo - wFrom));
  // The copy is turned along the corridor and stretched on z by its length, so the template should
  // be one unit long on z. A corridor from (0, 0) to (300, 400) in world space gets a z scale of
  // 500.
  copy->setLocalScale({1, 1, Vec3::distance(wFrom, wTo)});
  lines.push_back(engine::ObjectRef(copy));
  copy->setParent(&game.object(), true);
}

void MazeGraph::calcYFarNear() {
  yNear = yFar = nodes->point.y;
  for (Node* n : nodes->GetNodeList()) {
    yNear = std::min(yNear, n->point.y);
    yFar = std::max(yFar, n->point.y);
  }
  engine::log::info(std::to_string(yNear) + " to " + std::to_string(yFar));
}

float MazeGraph::getScaleRate(Vec3 pos, float scaleFar) const {
  const float span = yFar - yNear;
  // A maze with all its nodes at one height has no depth, and dividing by its span would fail.
  if (span <= 0) return 1;
  // Full size at yNear, scaleFar at yFar, linear between: with heights 0 to 400 and scaleFar 0.6,
  // y 200 gives 1 - 0.4 * 0.5 = 0.8. The clamp covers positions outside the range.
  return std::clamp(1 - (1 - scaleFar) * (pos.y - yNear) / span, 0.0f, 1.0f);
}

Node* MazeGraph::getNodeTo(Node* from, engine::Vec2 dir) {
  if (!from || !from->nodes) return nullptr;
  const Vec3 d{dir.x, dir.y, 0};
  for (Node* n : *from->nodes) {
    const Vec3 way = n->point - from->point;
    // A link to the very same point leads nowhere.
    if (way.sqrLength() < 1e-10f) continue;
    // Accepts a corridor within 45 degrees of the arrow, so it need not be straight: a way of
    // (100, 30) lies about 17 degrees off Right and counts as Right. If several fit, the first
    // linked one is taken.
    if (Vec3::angle(way.normalized(), d) < 45) return n;
  }
  return nullptr;
}

Node* MazeGraph::nearest(Vec3 pos) const { return nodes ? Node::GetNearestNode(nodes, pos) : nullptr; }

NodeList MazeGraph::route(Node* from, Node* to) {
  if (!from || !to) return nullptr;
  NodeList path = Node::GetPath(from, to);
  // A path that does not arrive at the target is turned into null, so callers need only that one
  // check.
  return Node::reaches(path, to) ? path : nullptr;
}

std::optional<double> MazeGraph::stepTime(Vec3 from, Vec3 to, engine::Vec2 speed, float rate) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  // The axis with the larger distance picks the speed, y on a tie, but the time is for the full
  // length. From (0, 0) to (30, 40) with speed (100, 50) and rate 0.5, that is 50 / (0.5 * 50) = 2
  // seconds.
  const float v = std::abs(dx) > std::abs(dy) ? std::abs(speed.x) : std::abs(speed.y);
  // Without a positive speed and rate the step would never end, so there is no time to give.
  if (v <= 0 || rate <= 0) return std::nullopt;
  return std::hypot(dx, dy) / (rate * v);
}

Vec3 MazeGraph::worldOf(const ObjBase& game, Vec3 point) { return game.object().transformPoint(point); }

}  // namespace game
