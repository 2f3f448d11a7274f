/*
 * Keeps its own copy of a movie's latest picture and draws it through a texture made on demand.
 * showFrame stores pixels and clears uploaded_; draw creates the texture if needed, uploads when
 * that flag is clear and scales the picture over the target. A texture dropped in the middle of a
 * movie is therefore rebuilt from rgba_ by the next draw.
 */
#include "engine/render/MovieScreen.h"

#include <cmath>
#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

MovieScreen::~MovieScreen() { releaseTexture(); }

void MovieScreen::beginMovie(int, int) {
  showing_ = true;
  width_ = height_ = 0;
  rgba_.clear();
  uploaded_ = false;
}

void MovieScreen::showFrame(const VideoFrame& frame) {
  // A stride shorter than a row would make the copy run past it; such a frame is ignored and the
  // former picture stays.
  if (!frame.rgba || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4) return;
  const size_t row = static_cast<size_t>(frame.width) * 4;
  rgba_.resize(row * static_cast<size_t>(frame.height));
  // Padding is dropped: at width 100 and stride 512, 400 bytes of each row are kept.
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(rgba_.data() + row * static_cast<size_t>(y), frame.rgba + static_cast<size_t>(frame.stride) * y, row);
  width_ = frame.width;
  height_ = frame.height;
  uploaded_ = false;
}

void MovieScreen::endMovie() {
  showing_ = false;
  rgba_.clear();
  rgba_.shrink_to_fit();
  width_ = height_ = 0;
  releaseTexture();
}

void MovieScreen::releaseTexture() {
  // SDL_DestroyRenderer frees its renderer's textures too, so this has to run before it.
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureOwner_ = nullptr;
  textureW_ = textureH_ = 0;
  uploaded_ = false;
}

void MovieScreen::draw(SDL_Renderer* renderer, int width, int height) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderClear(renderer);
  if (width_ <= 0 || height_ <= 0) return;
  // A texture belongs to the renderer that made it and must match the picture's size.
  if (texture_ && (textureOwner_ != renderer || textureW_ != width_ || textureH_ != height_)) releaseTexture();
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) {
      log::warningOnce(std::string("display: no texture for the movie's pictures: ") + SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    textureOwner_ = renderer;
    textureW_ = width_;
    textureH_ = height_;
  }
  if (!uploaded_) {
    SDL_UpdateTexture(texture_, nullptr, rgba_.data(), width_ * 4);
    uploaded_ = true;
  }
  // The rectangle is centred, so rows counted from the top or the bottom give the same place.
  const Rect fill = aspectFill(width_, height_, width, height);
  const SDL_Rect to{static_cast<int>(std::lround(fill.x)), static_cast<int>(std::lround(fill.y)),
                    static_cast<int>(std::lround(fill.width)), static_cast<int>(std::lround(fill.height))};
  SDL_RenderCopy(renderer, texture_, nullptr, &to);
}

}  // namespace engine
