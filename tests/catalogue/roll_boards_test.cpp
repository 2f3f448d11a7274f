// Every roll-the-ball board of the content, as its scene opens: each tile and
// each empty cell is a cell of the graph, no two tiles share a cell, and each
// tile may slide exactly into the free cells beside it (a tile hemmed in
// cannot move at all).
#include <gtest/gtest.h>

#include <algorithm>

#include "game/games/puzzles/GameRollTheBall.h"
#include "game/games/puzzles/GameRollTheBallSteps.h"
#include "game/games/puzzles/GameRollTheBall_Item.h"
#include "tests/catalogue/SceneGames.h"
#include "tests/support/PlayFixture.h"

namespace testing_support {
namespace {

using engine::Vec2;
using engine::Vec3;

class RollBoards : public PlayFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(RollBoards, EveryCellIsInTheGraphAndEveryTileSlidesOnlyIntoAFreeCell) {
  game::Game* g = open<game::Game>(GetParam());
  ASSERT_TRUE(g);
  game::RollTheBallBoard* board = nullptr;
  size_t empties = 0;
  if (auto* r = dynamic_cast<game::GameRollTheBall*>(g)) {
    board = &r->board;
    empties = r->emptyItems.size();
  } else if (auto* s = dynamic_cast<game::GameRollTheBallSteps*>(g)) {
    board = &s->board;
    empties = s->emptyItems.size();
  }
  ASSERT_TRUE(board && board->nodes) << "no board";
  const auto cells = board->nodes->GetNodeList();
  EXPECT_EQ(cells.size(), board->items.size() + empties) << "cells outside the graph";
  step(2);  // the tiles' first frame

  auto tileOn = [&](Vec2 p) {
    int n = 0;
    for (const auto& t : board->items)
      if ((game::RollTheBallBoard::xy(t->object().position()) - p).length() < game::RollTheBallBoard::kOnCell) ++n;
    return n;
  };
  const float width = board->first()->Size().x;
  for (const auto& t : board->items) {
    const Vec2 at = game::RollTheBallBoard::xy(t->object().position());
    EXPECT_EQ(tileOn(at), 1) << t->object().name() << " shares its cell or lies off every cell";
    std::vector<Vec2> want, got;
    for (game::Node* c : cells) {
      const Vec2 p{c->point.x, c->point.y};
      if (std::abs((p - at).length() - width) < 1 && tileOn(p) == 0) want.push_back(p - at);
    }
    for (const Vec3& d : t->dragToSet) got.push_back({d.x, d.y});
    auto order = [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(want.begin(), want.end(), order);
    std::sort(got.begin(), got.end(), order);
    EXPECT_EQ(got.size(), want.size()) << t->object().name();
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
      EXPECT_LT((got[i] - want[i]).length(), 1e-3f) << t->object().name();
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RollBoards,
                         ::testing::ValuesIn(scenesPlaying({"GameRollTheBall", "GameRollTheBallSteps"})),
                         [](const auto& info) { return paramName(info.param); });

}  // namespace
}  // namespace testing_support
