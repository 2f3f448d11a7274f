#pragma once
// Game time: the frame's delta and the time since the start, in seconds.
#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;        // game time at the current frame
  double deltaTime = 0;   // seconds since the previous frame
  double realTime = 0;    // real seconds since the world started (equals game time at a fixed step)
  uint64_t frame = 0;     // frames stepped so far
};

}  // namespace engine
