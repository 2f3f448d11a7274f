/*
 * Owns the window or in-memory surface, its renderer and the frame drawn on them. Opening tries a
 * window first and falls back to memory at each step that fails; from then on the render hook
 * draws a frame per tick, or captures draw on demand. Screenshots and pixel reads both go through
 * one capture routine, which hands out a surface the display keeps. Textures and the renderer must
 * go before the surface or window they rest on, an order that closing and resizing both follow.
 */
#include "engine/render/Display.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasSystem.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

Display::Display(World& world) : world_(world) {
  hook_ = world_.addHook(Phase::Render, [this](double) {
    if (!drawOnCapture_) drawFrame();
  }, 1000);
}

Display::~Display() {
  // The hook holds a pointer to this display, so it is removed before anything is torn down.
  world_.removeHook(hook_);
  close();
}

void Display::screenSizeOf(const World& world, int& w, int& h) {
  // The defaults are written first, so the caller gets a usable size even when no display is open.
  w = 1024;
  h = 768;
  if (Display* d = world.findService<Display>(); d && d->isOpen() && d->width() > 0 && d->height() > 0) {
    w = d->width();
    h = d->height();
  }
}

namespace {
SDL_Surface* makeTarget(int w, int h) {
  // Sizes below 1 become 1. The format has four bytes a pixel, which pixel() relies on for its
  // addressing.
  return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

bool Display::open(const DisplayOptions& options) {
  close();
  headless_ = options.headless;
  if (!headless_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::warning(std::string("display: no video driver works (") + SDL_GetError() + "); drawing headless");
      // Setting this flag, here and in the failures below, leads into the in-memory branch further
      // down instead of failing the call.
      headless_ = true;
    } else {
      videoInit_ = true;
      window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, SDL_WINDOW_RESIZABLE);
      if (!window_) {
        log::warning(std::string("display: could not open a window (") + SDL_GetError() + "); drawing headless");
        headless_ = true;
      } else {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
          log::warning(std::string("display: no renderer for the window (") + SDL_GetError() + "); drawing headless");
          SDL_DestroyWindow(window_);
          window_ = nullptr;
          headless_ = true;
        } else {
          SDL_GetRendererOutputSize(renderer_, &width_, &height_);
        }
      }
    }
  }
  // Tested afresh rather than as an else, because a failed window attempt arrives here too. The
  // video subsystem may still be running then; videoInit_ makes close() stop it.
  if (headless_) {
    target_ = makeTarget(options.width, options.height);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (!renderer_) {
      log::error(std::string("display: could not make the in-memory renderer: ") + SDL_GetError());
      // Frees whatever was already made, such as a surface whose renderer failed.
      close();
      return false;
    }
    width_ = target_->w;
    height_ = target_->h;
  }
  // A window ignores the option and draws in every render phase.
  drawOnCapture_ = headless_ && options.drawOnlyWhenCaptured;
  render_devices::add(renderer_);
  frames_ = 0;
  return true;
}

void Display::close() {
  // The movie's texture belongs to the renderer, so it is let go while that renderer still exists.
  movie_.releaseTexture();
  if (renderer_) {
    render_devices::remove(renderer_);
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (target_) SDL_FreeSurface(target_), target_ = nullptr;
  if (window_) SDL_DestroyWindow(window_), window_ = nullptr;
  if (lastFrame_) SDL_FreeSurface(lastFrame_), lastFrame_ = nullptr;
  if (videoInit_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
  }
  width_ = height_ = 0;
  drawOnCapture_ = false;
}

void Display::resize(int w, int h) {
  if (!renderer_ || w <= 0 || h <= 0) return;
  if (!headless_) {
    // With a window the renderer's real output size counts; w and h only had to be positive.
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    return;
  }
  if (w == width_ && h == height_) return;
  // The new surface and renderer are made before the old ones are touched, so a failure leaves the
  // display working at its former size.
  SDL_Surface* target = makeTarget(w, h);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!r) {
    log::error(std::string("display: could not resize the in-memory renderer: ") + SDL_GetError());
    if (target) SDL_FreeSurface(target);
    return;
  }
  movie_.releaseTexture();
  render_devices::remove(renderer_);
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(target_);
  renderer_ = r;
  target_ = target;
  render_devices::add(renderer_);
  width_ = w;
  height_ = h;
}

void Display::renderScene() {
  // A showing movie replaces the whole frame: no cameras, canvases or debug lines are drawn.
  if (movie_.showing()) {
    movie_.draw(renderer_, width_, height_);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_Color cc = toSdlColor(clearColor);
  SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, cc.a);
  SDL_RenderClear(renderer_);
  std::vector<Camera*> cameras = world_.runningComponents<Camera>();
  // Cameras of lower depth draw first and higher ones over them; equal depths keep their listed
  // order.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Without a running camera the world is still drawn once, through the main view.
  if (cameras.empty()) drawWorld(world_, CameraView::mainOf(world_), renderer_);
  for (Camera* c : cameras) drawWorld(world_, c->view(), renderer_);
  world_.service<CanvasSystem>().draw(renderer_, width_, height_);
  if (DebugLines* lines = world_.findService<DebugLines>(); lines && lines->drawing())
    lines->draw(renderer_, CameraView::mainOf(world_));
}

void Display::drawFrame() {
  if (!renderer_) return;
  renderScene();
  // There is nothing to present in memory; flushing carries out the queued drawing so that the
  // surface holds the finished frame.
  if (headless_) SDL_RenderFlush(renderer_);
  else SDL_RenderPresent(renderer_);
  ++frames_;
}

SDL_Surface* Display::capture() {
  if (!renderer_) return nullptr;
  // When drawing on capture, every call draws anew, so reading ten pixels draws ten frames and
  // adds ten to the count.
  if (frames_ == 0 || drawOnCapture_) drawFrame();
  if (headless_) {
    SDL_RenderFlush(renderer_);
    // The display still owns this surface; callers must not free it or keep it past a resize or
    // close.
    return target_;
  }
  // A window's back buffer is undefined after presenting: draw the frame again
  // without presenting it and read it back.
  if (lastFrame_ && (lastFrame_->w != width_ || lastFrame_->h != height_)) {
    SDL_FreeSurface(lastFrame_);
    lastFrame_ = nullptr;
  }
  if (!lastFrame_) lastFrame_ = makeTarget(width_, height_);
  if (!lastFrame_) return nullptr;
  // This extra drawing is neither presented nor counted in frames_.
  renderScene();
  if (SDL_RenderReadPixels(renderer_, nullptr, lastFrame_->format->format, lastFrame_->pixels, lastFrame_->pitch) != 0) {
    log::warning(std::string("display: could not read the frame back: ") + SDL_GetError());
    return nullptr;
  }
  return lastFrame_;
}

bool Display::saveScreenshot(const std::string& path) {
  SDL_Surface* s = capture();
  if (!s) {
    log::error("screenshot " + path + ": no display is open");
    return false;
  }
  if (IMG_SavePNG(s, path.c_str()) != 0) {
    log::error("screenshot " + path + ": could not be written (" + IMG_GetError() + ")");
    return false;
  }
  return true;
}

Color Display::pixel(int x, int y) {
  SDL_Surface* s = capture();
  // The bounds are those of the captured surface, and a failed capture also gives transparent
  // black.
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
  // Rows are pitch bytes apart: with a pitch of 4096, pixel (3, 2) starts at byte 2 * 4096 + 3 * 4
  // = 8204.
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  Uint8 r, g, b, a;
  SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), s->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
