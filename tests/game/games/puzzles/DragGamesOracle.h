#pragma once
// The drag games' hands: a finger takes a piece at a point inside its picture
// near the edge and carries it so that the piece's centre lands on a point.
#include "engine/core/Object.h"
#include "tests/game/games/puzzles/PictureFixture.h"

namespace puzzle_test {

using testing_support::at;

class DragGamesFixture : public PictureFixture {
 protected:
  // The finger presses `grip` away from the piece's centre (inside its picture)
  // and lifts where the centre lies on `to`.
  void carry(engine::Object* piece, engine::Vec2 to, engine::Vec2 grip = {30, -25}) {
    ASSERT_TRUE(piece);
    const engine::Vec2 from = at(piece);
    drag({from.x + grip.x, from.y + grip.y}, {to.x + grip.x, to.y + grip.y}, 6);
  }
};

}  // namespace puzzle_test
