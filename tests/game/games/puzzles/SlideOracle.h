#pragma once
// The sliding tiles' oracle: a breadth-first search over the board's
// arrangements gives the pieces to slide, each dragged most of the way toward
// the hole; the finish button then ends the level.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>
#include <vector>

#include "engine/core/Object.h"
#include "game/behaviours/ObjectDragAxis.h"
#include "game/games/puzzles/GamePyatnashki.h"
#include "game/games/puzzles/MatrixObjs.h"
#include "tests/support/PlayFixture.h"

namespace slide_oracle {

using engine::Vec2;
using game::GamePyatnashki;

// Arrangement: the piece index in each cell (reading order), -1 for the hole.
using Board = std::array<int, 9>;

inline Board boardOf(GamePyatnashki* g) {
  Board b;
  b.fill(-1);
  const auto tiles = g->tileObjects();
  for (size_t i = 0; i < tiles.size(); ++i) {
    const Vec2 p = g->matrix->GetPos(tiles[i]);
    if (p.x >= 0) b[static_cast<int>(p.y) * 3 + static_cast<int>(p.x)] = static_cast<int>(i);
  }
  return b;
}

// The pieces to slide, in turn, by a breadth-first search over the arrangements.
inline std::vector<int> solve(const Board& start) {
  Board goal;
  for (int i = 0; i < 8; ++i) goal[i] = i;
  goal[8] = -1;
  std::map<Board, std::pair<Board, int>> from;  // arrangement -> (previous, piece moved)
  std::queue<Board> open;
  from[start] = {start, -1};
  open.push(start);
  while (!open.empty() && !from.count(goal)) {
    const Board b = open.front();
    open.pop();
    int hole = 0;
    while (b[hole] != -1) ++hole;
    const int hx = hole % 3, hy = hole / 3;
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      const int x = hx + dx[k], y = hy + dy[k];
      if (x < 0 || y < 0 || x > 2 || y > 2) continue;
      Board n = b;
      std::swap(n[hole], n[y * 3 + x]);
      if (from.emplace(n, std::make_pair(b, b[y * 3 + x])).second) open.push(n);
    }
  }
  std::vector<int> moves;
  if (!from.count(goal)) return moves;
  for (Board b = goal; b != start; b = from[b].first) moves.insert(moves.begin(), from[b].second);
  return moves;
}

// Drags a piece `share` of the way toward the hole and waits until it rests.
inline void slide(testing_support::PlayFixture& f, GamePyatnashki* g, int piece, float share = 0.8f) {
  game::ObjectDragAxis* d = g->items[piece].get();
  ASSERT_TRUE(d);
  const engine::Vec3 to = d->dragTo;
  ASSERT_TRUE(to.x != 0 || to.y != 0) << d->object().name() << " cannot slide";
  const Vec2 from = testing_support::at(&d->object());
  f.drag(from, from + Vec2{to.x, to.y} * share);
  ASSERT_TRUE(f.stepUntil([&] { return g->currentItemId == 0 && !d->IsBack(); }, 3)) << d->object().name();
}

// Lets the help hand go with a touch anywhere.
inline void dismissHelp(testing_support::PlayFixture& f) {
  f.tap({400, 300});
  f.step(2);
}

inline void solve(testing_support::PlayFixture& f, GamePyatnashki* g) {
  const std::vector<int> moves = solve(boardOf(g));
  dismissHelp(f);
  for (int piece : moves) {
    if (g->finish) break;
    slide(f, g, piece);
    if (::testing::Test::HasFatalFailure()) return;
  }
  ASSERT_TRUE(g->finish) << "the board is not home";
  f.tap(testing_support::at(g->buttonFinish.get()));
}

}  // namespace slide_oracle
