#pragma once
// Game time: the frame's delta and the time since the start, in seconds.
// `time` and `deltaTime` are the level clock, which stands still while the
// level is held (World::holdLevel); `realTime` and `realDeltaTime` are the
// world clock, which always runs.
#include <cstdint>

namespace engine {

struct Clock {
  double time = 0;        // level time at the current frame
  double deltaTime = 0;   // level seconds since the previous frame (0 while held)
  double realTime = 0;    // world seconds since the world started
  double realDeltaTime = 0;  // world seconds since the previous frame
  uint64_t frame = 0;     // frames stepped so far
};

}  // namespace engine
