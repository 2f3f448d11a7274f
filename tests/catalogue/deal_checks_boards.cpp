// The deals on boards and mazes: both roll-the-ball games (a breadth-first
// search over the slides for each walker's way) and the maze's check points
// (every point asked for lies at a junction the walker's arrows reach).
#include <cmath>
#include <map>
#include <queue>
#include <set>

#include "engine/input/Input.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/games/graph/Node.h"
#include "game/games/paths/GameLabirinthCheckPoints.h"
#include "game/games/paths/MazeGraph.h"
#include "game/games/puzzles/GameRollTheBall_Walker.h"
#include "tests/catalogue/DealChecks.h"
#include "tests/game/games/puzzles/RollTheBallOracle.h"

namespace deal_test {

using engine::Vec2;
using engine::Vec3;
using roll_test::RollModel;

namespace {

// Every tile on a cell of its own, every cell in the graph.
std::string boardFault(const game::RollTheBallBoard& b, size_t empties, const RollModel& m,
                       const RollModel::Layout& l) {
  if (!b.nodes) return "no board";
  if (m.cells.size() != b.items.size() + empties) return "cells outside the graph";
  size_t placed = 0;
  for (int k : l) placed += k >= 0;
  return unless(placed == b.items.size(), "tiles off their cells or on one another");
}

std::string rollFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameRollTheBall&>(gg);
  RollModel::Layout l;
  const RollModel m = RollModel::read(g.board, l);
  if (std::string why = boardFault(g.board, g.emptyItems.size(), m, l); !why.empty()) return why;
  return unless(m.plan(l, roll_test::joined(&g, m)).has_value(), "no slides join the path");
}

void rollWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameRollTheBall&>(gg);
  RollModel::Layout l;
  const RollModel m = RollModel::read(g.board, l);
  const auto plan = m.plan(l, roll_test::joined(&g, m));
  ASSERT_TRUE(plan);
  auto rest = [&g] { return roll_test::atRest(&g) || g.routeWalk.has_value(); };
  for (const auto& mv : *plan) {
    roll_test::slide(f, m, mv, rest);
    if (::testing::Test::HasFatalFailure()) return;
  }
  if (plan->empty()) roll_test::nudge(f, m, l, {}, rest);
  f.stepUntil([&g] { return g.HasEnded(); }, 30);
}

std::string stepsFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameRollTheBallSteps&>(gg);
  RollModel::Layout l;
  const RollModel m = RollModel::read(g.board, l);
  if (std::string why = boardFault(g.board, g.emptyItems.size(), m, l); !why.empty()) return why;
  // Slides are undone by slides: every walker's way is judged from the deal.
  for (size_t i = 0; i < g.walkers.size(); ++i) {
    const Vec3 home = g.targets[i]->object().position();
    const int goal = m.cellAt({home.x, home.y});
    const auto way = roll_test::walkerJoined(m, *g.walkers[i], -1, goal, game::NextSide(g.targets[i]->gateEnter));
    if (!m.plan(l, way)) return "no slides join walker " + std::to_string(i) + "'s way";
  }
  return "";
}

void stepsWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameRollTheBallSteps&>(gg);
  auto rest = [&g] {
    for (const auto& h : g.items)
      if (h->IsBack()) return false;
    return g.currItemId == 0 && !g.isWalking;
  };
  for (int moves = 0; moves < 60 && !g.HasEnded(); ++moves) {
    roll_test::stepsMove(f, &g, rest);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The maze's arrows, as keys and as directions.
constexpr engine::Key kArrowKeys[] = {engine::Key::Right, engine::Key::Left, engine::Key::Up, engine::Key::Down};
const Vec2 kArrowDirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The junctions the arrows reach from where the walker stands, each with the
// junction and the arrow it is reached from first.
std::map<game::Node*, std::pair<game::Node*, int>> reachable(game::Node* from) {
  std::map<game::Node*, std::pair<game::Node*, int>> out{{from, {nullptr, -1}}};
  std::queue<game::Node*> open;
  open.push(from);
  while (!open.empty()) {
    game::Node* n = open.front();
    open.pop();
    for (int a = 0; a < 4; ++a)
      if (game::Node* k = game::MazeGraph::getNodeTo(n, kArrowDirs[a]); k && out.emplace(k, std::make_pair(n, a)).second)
        open.push(k);
  }
  return out;
}

bool atPoint(game::GameLabirinthCheckPoints& g, game::Node* n, const game::ObjectInfo& p) {
  const Vec3 w = game::MazeGraph::worldOf(g, n->point), q = p.object().position();
  return std::hypot(w.x - q.x, w.y - q.y) <= g.pointRadius;
}

std::string checkPointsFault(game::Game& gg) {
  auto& g = dynamic_cast<game::GameLabirinthCheckPoints&>(gg);
  if (!g.Playable() || !g.currNode) return "no maze";
  if (g.nPoint < 0 || g.nPoint >= static_cast<int>(g.points.size())) return "no point asked for";
  const auto junctions = reachable(g.currNode);
  for (const auto& p : g.points) {
    bool near = false;
    for (const auto& [n, from] : junctions) near = near || atPoint(g, n, *p);
    if (!near) return p->object().name() + " lies at no junction the walker reaches";
  }
  return "";
}

// The check points' oracle: the arrows walk the fewest steps to each point asked for.
void checkPointsWin(DealFixture& f, game::Game& gg) {
  auto& g = dynamic_cast<game::GameLabirinthCheckPoints&>(gg);
  auto press = [&](int arrow) {
    f.input().pressKey(kArrowKeys[arrow]);
    f.step();
    f.stepUntil([&] { return !g.isWalking; }, 10);
  };
  for (int asked = 0; asked < 100 && !g.HasEnded() && !g.finished; ++asked) {
    const int point = g.nPoint;
    const auto junctions = reachable(g.currNode);
    game::Node* goal = nullptr;
    for (const auto& [n, from] : junctions)
      if (!goal && atPoint(g, n, *g.points[static_cast<size_t>(point)])) goal = n;
    ASSERT_TRUE(goal) << "point " << point << " out of reach";
    std::vector<int> arrows;
    for (game::Node* n = goal; junctions.at(n).first; n = junctions.at(n).first) arrows.insert(arrows.begin(), junctions.at(n).second);
    if (arrows.empty()) {
      // Standing on it: a step away and back.
      for (int a = 0; a < 4 && arrows.empty(); ++a)
        if (game::Node* k = game::MazeGraph::getNodeTo(g.currNode, kArrowDirs[a]))
          for (int b = 0; b < 4; ++b)
            if (game::MazeGraph::getNodeTo(k, kArrowDirs[b]) == g.currNode) arrows = {a, b};
    }
    for (int a : arrows) press(a);
    f.stepUntil([&] { return g.HasEnded() || g.finished || g.nPoint != point; }, 5);
  }
}

}  // namespace

void addBoardDeals(DealChecks& checks) {
  checks["GameRollTheBall"] = {false, nullptr, rollFault, rollWin};
  checks["GameRollTheBallSteps"] = {false, nullptr, stepsFault, stepsWin};
  checks["GameLabirinthCheckPoints"] = {
      true, [](game::Game& g) { return dynamic_cast<game::GameLabirinthCheckPoints&>(g).nPoint >= 0; },
      checkPointsFault, checkPointsWin};
}

}  // namespace deal_test
