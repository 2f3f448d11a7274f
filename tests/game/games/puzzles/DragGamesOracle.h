#pragma once
// The drag games' hands: a finger takes a piece at a point inside its picture
// near the edge and carries it so that the piece's centre lands on a point.
// And their oracles: every item onto its own target, every blob onto its own area.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/games/puzzles/GameDragTo.h"
#include "game/games/puzzles/GameDragTo_Target.h"
#include "game/games/puzzles/GamePaint.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace drag_oracle {

using testing_support::at;

// The finger presses `grip` away from the piece's centre (inside its picture)
// and lifts where the centre lies on `to`.
inline void carry(testing_support::PlayFixture& f, engine::Object* piece, engine::Vec2 to,
                  engine::Vec2 grip = {30, -25}) {
  ASSERT_TRUE(piece);
  const engine::Vec2 from = at(piece);
  f.drag({from.x + grip.x, from.y + grip.y}, {to.x + grip.x, to.y + grip.y}, 6);
}

inline game::GameDragTo_Target* targetOf(game::GameDragTo* g, engine::Object* item) {
  for (const auto& t : g->targets)
    if (t && t->item.get() == item) return t.get();
  return nullptr;
}

inline engine::Object* firstItem(game::GameDragTo* g) {
  for (const auto& d : g->items)
    if (d) return &d->object();
  return nullptr;
}

// The item onto its own target, its centre off by `offset`; waits for it to settle.
inline void dropRight(testing_support::PlayFixture& f, game::GameDragTo* g, engine::Object* item,
                      engine::Vec2 offset = {0, 0}) {
  const engine::Vec2 t = at(&targetOf(g, item)->object());
  carry(f, item, {t.x + offset.x, t.y + offset.y});
  f.seconds(0.4);
}

inline void solve(testing_support::PlayFixture& f, game::GameDragTo* g) {
  for (int n = 0; n < 50 && firstItem(g); ++n) dropRight(f, g, firstItem(g));
}

// Blob `from` onto the area of pair `onto`; waits until the blob is back and shown.
inline void paint(testing_support::PlayFixture& f, game::GamePaint* g, size_t from, size_t onto) {
  carry(f, &g->paintItems[from].palette->object(), at(g->paintItems[onto].colorMask.get()));
  f.seconds(0.9);
}

inline void solve(testing_support::PlayFixture& f, game::GamePaint* g) {
  for (size_t i = 0; i < g->paintItems.size(); ++i) paint(f, g, i, i);
}

}  // namespace drag_oracle

namespace puzzle_test {

using testing_support::at;

class DragGamesFixture : public PictureFixture {
 protected:
  void carry(engine::Object* piece, engine::Vec2 to, engine::Vec2 grip = {30, -25}) {
    drag_oracle::carry(*this, piece, to, grip);
  }
};

}  // namespace puzzle_test
