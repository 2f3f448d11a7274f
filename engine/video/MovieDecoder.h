#pragma once
// Reads the pictures of a movie file or web address, one after another.
#include <memory>
#include <string>
#include <vector>

#include "engine/video/VideoSink.h"

namespace engine {

class MovieDecoder {
 public:
  MovieDecoder();
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // Opens a path or an address ("https://..."); false with `error` set when it
  // cannot be read or holds no picture stream.
  bool open(const std::string& source, std::string& error);
  // The next picture; false at the end. With `convert` false the picture is
  // decoded but not turned into RGBA (frame.rgba stays null).
  bool next(VideoFrame& frame, bool convert = true);

  int width() const;
  int height() const;
  // Seconds between pictures (from the stream's rate; 1/25 when unknown).
  double frameDuration() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
