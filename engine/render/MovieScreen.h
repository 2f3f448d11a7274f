#pragma once
// The display's place for a movie: while one plays it covers the whole frame,
// white, with the movie's latest picture on it, scaled to fill the screen
// while keeping its shape (centred; what overflows is cut off). It keeps the
// latest picture itself, so a frame drawn later (a headless picture) shows it.
#include <cstdint>
#include <vector>

#include "engine/video/VideoSink.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class MovieScreen : public VideoSink {
 public:
  MovieScreen() = default;
  ~MovieScreen() override;
  MovieScreen(const MovieScreen&) = delete;
  MovieScreen& operator=(const MovieScreen&) = delete;

  void beginMovie(int width, int height) override;
  void showFrame(const VideoFrame& frame) override;
  void endMovie() override;

  // A movie is on: the frame shows it and nothing of the game.
  bool showing() const { return showing_; }
  // Draws the white screen and the latest picture over the whole drawing area.
  void draw(SDL_Renderer* renderer, int width, int height);
  // The renderer the picture was uploaded to goes away.
  void releaseTexture();

 private:
  bool showing_ = false;
  int width_ = 0, height_ = 0;  // of the latest picture; 0 before the first
  std::vector<uint8_t> rgba_;
  bool uploaded_ = false;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* textureOwner_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
};

}  // namespace engine
