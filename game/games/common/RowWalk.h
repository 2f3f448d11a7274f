#pragma once
// A player walking along a row of places, one place a press: the place a step
// leads to, and the even move in x there that calls back on the game.
#include <string>

namespace engine {
class Object;
}

namespace game {

class RowWalk {
 public:
  RowWalk() = delete;
  // The place one step (-1 left, +1 right) from `index` in a row of `count`; -1 past either end.
  static int next(int index, int dir, int count);
  // Moves `who` in x to `x` (y and z kept) over `seconds` at an even pace, then
  // calls `onComplete` on `game`.
  static void walkTo(engine::Object& who, float x, float seconds, engine::Object& game, const std::string& onComplete);
};

}  // namespace game
