#pragma once
// Where decoded movie frames go to be shown. The app wires the display's
// (engine::MovieScreen) in, windowed or headless; without one movies are
// decoded and not shown.
#include <algorithm>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// One picture of a movie: width x height pixels of RGBA, rows `stride` bytes apart.
struct VideoFrame {
  int width = 0;
  int height = 0;
  int stride = 0;
  const uint8_t* rgba = nullptr;  // valid during the showFrame call only
  double time = 0;                // seconds from the movie's start
};

class VideoSink {
 public:
  virtual ~VideoSink() = default;
  // A movie begins: the sink covers the screen with white.
  virtual void beginMovie(int /*width*/, int /*height*/) {}
  virtual void showFrame(const VideoFrame& frame) = 0;
  virtual void endMovie() {}
};

// Where a movie of the given size goes on a screen so that it fills the screen
// while keeping its aspect ratio (centred; the overflow is cut off).
inline Rect aspectFill(int movieWidth, int movieHeight, int screenWidth, int screenHeight) {
  if (movieWidth <= 0 || movieHeight <= 0)
    return {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  float s = std::max(static_cast<float>(screenWidth) / movieWidth, static_cast<float>(screenHeight) / movieHeight);
  float w = movieWidth * s, h = movieHeight * s;
  return {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
}

}  // namespace engine
