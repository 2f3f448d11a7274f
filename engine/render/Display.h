#pragma once
// The place frames are drawn to: a resizable window with an accelerated (or
// software) renderer, or, headless, a software renderer over a surface in
// memory. The frame itself is drawn by the world's Phase::Render hook that the
// display registers; the app only opens it, pumps events, calls resize() on
// window resizes and saves screenshots.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/MovieScreen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct DisplayOptions {
  bool headless = false;
  int width = 1024;
  int height = 768;
  std::string title = "Storygame";
  bool vsync = true;
  // Headless only: draw a frame only when a picture of it is taken
  // (saveScreenshot, pixel) rather than in every frame's render phase. Nothing
  // else looks at an in-memory frame, and drawing it is most of a headless
  // run's time.
  bool drawOnlyWhenCaptured = false;
};

class Display : public engine::Service {
 public:
  explicit Display(World& world);
  ~Display() override;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens the window, or the in-memory target when headless or when no video
  // driver works. Opening again closes what was open first. False on failure.
  bool open(const DisplayOptions& options);
  void close();
  bool isOpen() const { return renderer_ != nullptr; }

  bool headless() const { return headless_; }
  // Size of the drawing area in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // The window was resized (or, headless, the target gets a new size).
  void resize(int w, int h);

  SDL_Window* window() const { return window_; }  // nullptr when headless
  SDL_Renderer* renderer() const { return renderer_; }

  // A PNG of the last frame drawn (one is drawn first when none was yet, or
  // always when frames are drawn only when captured).
  // False, with a log line, when no display is open or the file cannot be written.
  bool saveScreenshot(const std::string& path);
  // The colour of one pixel of the last frame, x and y in pixels from the
  // TOP-LEFT corner (tests). Transparent black outside the frame.
  Color pixel(int x, int y);

  // Draws one frame now (the Phase::Render hook calls this, unless frames are
  // drawn only when captured).
  void drawFrame();
  // Frames drawn so far.
  long frameCount() const { return frames_; }
  // The drawing area of the world's open display; 1024 by 768 without one.
  static void screenSizeOf(const World& world, int& w, int& h);

  // Where a playing movie's pictures go (the movie player's sink): while a
  // movie plays, every frame drawn shows it, full screen on white, instead of the game.
  MovieScreen& movieScreen() { return movie_; }

  // Colour the frame is cleared to before the cameras draw.
  Color clearColor{0, 0, 0, 1};

 private:
  SDL_Surface* capture();
  void renderScene();
  World& world_;
  MovieScreen movie_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;    // headless drawing surface
  SDL_Surface* lastFrame_ = nullptr; // a window's frame read back
  bool headless_ = false;
  bool drawOnCapture_ = false;  // headless and drawOnlyWhenCaptured
  bool videoInit_ = false;
  int width_ = 0;
  int height_ = 0;
  long frames_ = 0;
  World::HookId hook_ = 0;
};

}  // namespace engine
