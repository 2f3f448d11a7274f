#pragma once
// The roll-the-ball oracle: reads the board (cells, which tile stands where,
// the tiles' gates), searches breadth first for the fewest slides after
// which a path joins from a start to a goal, and slides the tiles with a
// finger, waiting after each slide until the board is at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/games/puzzles/GameRollTheBall.h"
#include "game/games/puzzles/GameRollTheBallSteps.h"
#include "game/games/puzzles/GameRollTheBall_Item.h"
#include "game/games/puzzles/GameRollTheBall_Walker.h"
#include "game/games/puzzles/RollTheBallBoard.h"
#include "tests/game/games/puzzles/StoryPuzzleFixture.h"

namespace roll_test {

using engine::Vec2;
using game::BoxSide;
using game::GameRollTheBall_Item;

struct RollModel {
  std::vector<Vec2> cells;
  std::vector<std::vector<int>> nbr;  // neighbour cells
  std::vector<GameRollTheBall_Item*> tiles;
  std::vector<std::pair<BoxSide, BoxSide>> kinds;  // the gate pairs there are, in either order
  std::vector<int> kindOf;                          // of each tile
  float width = 0;
  // The kind of tile on each cell, -1 when empty: tiles of one kind are one to the search.
  using Layout = std::vector<int>;

  static RollModel read(const game::RollTheBallBoard& b, Layout& layout) {
    RollModel m;
    for (const auto& h : b.items) m.tiles.push_back(h.get());
    m.width = m.tiles.front()->Size().x;
    const auto nodes = b.nodes->GetNodeList();
    for (game::Node* n : nodes) m.cells.push_back({n->point.x, n->point.y});
    for (game::Node* n : nodes) {
      std::vector<int> out;
      if (n->nodes)
        for (game::Node* k : *n->nodes) out.push_back(m.cellAt({k->point.x, k->point.y}));
      m.nbr.push_back(out);
    }
    for (GameRollTheBall_Item* t : m.tiles) {
      const bool inOrder = static_cast<int>(t->gate1) <= static_cast<int>(t->gate2);
      const std::pair<BoxSide, BoxSide> kind = inOrder ? std::make_pair(t->gate1, t->gate2) : std::make_pair(t->gate2, t->gate1);
      int found = -1;
      for (size_t i = 0; i < m.kinds.size(); ++i)
        if (m.kinds[i] == kind) found = static_cast<int>(i);
      if (found < 0) {
        found = static_cast<int>(m.kinds.size());
        m.kinds.push_back(kind);
      }
      m.kindOf.push_back(found);
    }
    layout.assign(m.cells.size(), -1);
    for (size_t t = 0; t < m.tiles.size(); ++t) {
      const engine::Vec3 p = m.tiles[t]->GetBasePositionGlobal();
      const int c = m.cellAt({p.x, p.y});
      if (c >= 0) layout[c] = m.kindOf[t];
    }
    return m;
  }
  int cellAt(Vec2 p) const {
    for (size_t i = 0; i < cells.size(); ++i)
      if ((cells[i] - p).length() < width / 4 + 1) return static_cast<int>(i);
    return -1;
  }
  int nearestCell(Vec2 p) const {
    int best = -1;
    for (size_t i = 0; i < cells.size(); ++i)
      if (best < 0 || (cells[i] - p).length() < (cells[best] - p).length()) best = static_cast<int>(i);
    return best;
  }
  // Entering cell `c` through side `enter`, does the path lead out of `goal` by `goalLeave`?
  bool joins(const Layout& l, int c, BoxSide enter, int goal, BoxSide goalLeave) const {
    for (int steps = 0; steps < 16 && c >= 0; ++steps) {
      const int t = l[c];
      if (t < 0) return false;
      const auto [g1, g2] = kinds[t];
      if ((g1 != enter && g2 != enter) || g1 == BoxSide::none || g2 == BoxSide::none) return false;
      const BoxSide leave = g1 == enter ? g2 : g1;
      if (c == goal && leave == goalLeave) return true;
      c = cellAt(cells[c] + game::GateDir(leave) * width);
      enter = game::NextSide(leave);
    }
    return false;
  }
  // The fewest slides (from cell, to the empty cell) after which `done` holds;
  // tiles on `locked` cells stay. Empty when it holds already or nothing does.
  std::optional<std::vector<std::pair<int, int>>> plan(const Layout& start,
                                                       const std::function<bool(const Layout&)>& done,
                                                       const std::vector<int>& locked = {}) const {
    std::map<Layout, std::pair<Layout, std::pair<int, int>>> from;
    std::queue<Layout> open;
    from[start] = {start, {-1, -1}};
    open.push(start);
    while (!open.empty()) {
      const Layout l = open.front();
      open.pop();
      if (done(l)) {
        std::vector<std::pair<int, int>> moves;
        for (Layout b = l; b != start; b = from[b].first) moves.insert(moves.begin(), from[b].second);
        return moves;
      }
      if (from.size() > 400000) break;
      for (size_t e = 0; e < l.size(); ++e) {
        if (l[e] >= 0) continue;
        for (int c : nbr[e]) {
          if (c < 0 || l[c] < 0) continue;
          bool fixed = false;
          for (int k : locked) fixed = fixed || k == c;
          if (fixed) continue;
          Layout n = l;
          std::swap(n[e], n[c]);
          if (from.emplace(n, std::make_pair(l, std::make_pair(c, static_cast<int>(e)))).second) open.push(n);
        }
      }
    }
    return std::nullopt;
  }
};

// The tile resting on the cell, or null.
inline GameRollTheBall_Item* tileOn(const RollModel& m, int cell) {
  for (GameRollTheBall_Item* t : m.tiles) {
    const engine::Vec3 p = t->GetBasePositionGlobal();
    if (m.cellAt({p.x, p.y}) == cell) return t;
  }
  return nullptr;
}

// Drags the tile on cell `from` into cell `to` with a finger and waits until it rests.
inline void slide(testing_support::PlayFixture& f, const RollModel& m, std::pair<int, int> move,
                  const std::function<bool()>& atRest) {
  GameRollTheBall_Item* t = tileOn(m, move.first);
  ASSERT_TRUE(t);
  const Vec2 a = m.cells[move.first], b = m.cells[move.second];
  f.drag(a, a + (b - a) * 0.8f);
  ASSERT_TRUE(f.stepUntil([&] { return !t->IsBack() && atRest(); }, 20)) << t->object().name();
}

// ---- The roll-the-ball level: the board slid back until the path joins ----

inline bool atRest(game::GameRollTheBall* g) {
  for (const auto& h : g->items)
    if (h->IsBack()) return false;
  return g->currItemId == 0;
}

inline std::function<bool(const RollModel::Layout&)> joined(game::GameRollTheBall* g, const RollModel& m) {
  const int from = m.cellAt({g->pointEnter.x, g->pointEnter.y}), to = m.cellAt({g->pointExit.x, g->pointExit.y});
  return [&m, from, to, g](const RollModel::Layout& l) { return m.joins(l, from, g->sideEnter, to, g->sideExit); };
}

// Slides the fewest tiles that join the path; the friend then walks home.
inline void solve(testing_support::PlayFixture& f, game::GameRollTheBall* g) {
  RollModel::Layout layout;
  const RollModel m = RollModel::read(g->board, layout);
  const auto moves = m.plan(layout, joined(g, m));
  ASSERT_TRUE(moves) << "the board cannot be joined";
  for (const auto& mv : *moves) {
    if (g->HasEnded()) return;
    slide(f, m, mv, [&] { return atRest(g) || g->routeWalk.has_value(); });
  }
}

// ---- The stepwise levels: each walker in turn is given its way ----

// `stopOnLastWalk`: the board counts as at rest once the last walker is under way.
inline bool lastWalking(game::GameRollTheBallSteps* g) {
  return g->currWalkerIndex == static_cast<int>(g->walkers.size()) - 1 && g->isWalking;
}

inline bool atRest(game::GameRollTheBallSteps* g, bool stopOnLastWalk) {
  if (stopOnLastWalk && lastWalking(g)) return true;
  for (const auto& h : g->items)
    if (h->IsBack()) return false;
  return g->currItemId == 0 && !g->isWalking;
}

// Joined already: a tile nudged and gliding back makes the game look again
// (the tile on `locked`, where the walker stands, stays).
inline void nudge(testing_support::PlayFixture& f, const RollModel& m, const RollModel::Layout& l,
                  const std::vector<int>& locked, const std::function<bool()>& atRest) {
  for (size_t c = 0; c < l.size(); ++c) {
    GameRollTheBall_Item* t = tileOn(m, int(c));
    if (!t || t->dragToSet.empty() || (!locked.empty() && int(c) == locked[0])) continue;
    const engine::Vec3 d = t->dragToSet.front();
    f.drag(m.cells[c], m.cells[c] + Vec2{d.x, d.y} * 0.2f);
    ASSERT_TRUE(f.stepUntil(atRest, 20));
    return;
  }
  FAIL() << "no tile to nudge";
}

// The stepwise game: walker `w` from where it stands (on tile `onCell`, or
// beside the board before it) to target `goal`, leaving it by `leave`.
inline std::function<bool(const RollModel::Layout&)> walkerJoined(const RollModel& m, const game::GameRollTheBall_Walker& w,
                                                                 int onCell, int goal, BoxSide leave) {
  auto next = [&m](int c, BoxSide s) { return m.cellAt(m.cells[c] + game::GateDir(s) * m.width); };
  if (onCell >= 0) {
    auto from = [&m, next, onCell, goal, leave](const RollModel::Layout& x, BoxSide s) {
      return (onCell == goal && s == leave) || m.joins(x, next(onCell, s), game::NextSide(s), goal, leave);
    };
    const BoxSide exit = w.gateExit, enter = w.gateEnter;
    return [from, exit, enter](const RollModel::Layout& x) { return from(x, exit) || from(x, enter); };
  }
  const engine::Vec3 p = w.object().position();
  const int c = m.nearestCell(Vec2{p.x, p.y} + game::GateDir(w.gateExit) * m.width);
  const BoxSide entry = game::NextSide(w.gateExit);
  return [&m, c, entry, goal, leave](const RollModel::Layout& x) { return m.joins(x, c, entry, goal, leave); };
}

// One player's move on the stepwise board: the first of the fewest slides
// that join the current walker's way to its goal (its own tile stays), or a
// nudge when the way is joined already.
inline void stepsMove(testing_support::PlayFixture& f, game::GameRollTheBallSteps* g, const std::function<bool()>& rest) {
  RollModel::Layout l;
  const RollModel m = RollModel::read(g->board, l);
  const int goal = m.cellAt({g->pointExit.x, g->pointExit.y});
  std::vector<int> locked;
  int onCell = -1;
  if (GameRollTheBall_Item* cur = g->currItem.get()) {
    onCell = m.cellAt({cur->object().position().x, cur->object().position().y});
    locked = {onCell};
  }
  const auto plan = m.plan(l, walkerJoined(m, *g->walker, onCell, goal, game::NextSide(g->sideExit)), locked);
  ASSERT_TRUE(plan) << "no way for walker " << g->currWalkerIndex;
  if (!plan->empty())
    slide(f, m, plan->front(), rest);
  else
    nudge(f, m, l, locked, rest);
}

inline void playOneMove(testing_support::PlayFixture& f, game::GameRollTheBallSteps* g, bool stopOnLastWalk) {
  stepsMove(f, g, [g, stopOnLastWalk] { return atRest(g, stopOnLastWalk); });
}

inline void solve(testing_support::PlayFixture& f, game::GameRollTheBallSteps* g) {
  for (int moves = 0; moves < 60 && !g->HasEnded(); ++moves) {
    playOneMove(f, g, false);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

class RollFixture : public story_puzzle_test::StoryPuzzleFixture {
 protected:
  static GameRollTheBall_Item* tileOn(const RollModel& m, int cell) { return roll_test::tileOn(m, cell); }
  void slide(const RollModel& m, std::pair<int, int> move, const std::function<bool()>& atRest) {
    roll_test::slide(*this, m, move, atRest);
  }
};

}  // namespace roll_test
