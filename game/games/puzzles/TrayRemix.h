#pragma once
// The mixing of a tray of loose parts: the first half of the parts trades
// tray places one for one with parts of the second half, in a random pairing
// (a shuffle bag over the second half). With an odd count the last part keeps
// its place; one part or none is left alone. A part keeps its index: only its
// world position and parent change, so every part stays where a finger can
// reach it.
#include <vector>

namespace engine {
class Object;
}

namespace game {

class TrayRemix {
 public:
  TrayRemix() = delete;
  // Mixes `parts` half for half.
  static void halfForHalf(const std::vector<engine::Object*>& parts);
  // `a` takes the world position and parent of `b`, and `b` those `a` had.
  static void swap(engine::Object* a, engine::Object* b);
};

}  // namespace game
