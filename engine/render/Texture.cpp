#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

namespace render_devices {
namespace {
std::map<SDL_Renderer*, uint64_t>& live() {
  static std::map<SDL_Renderer*, uint64_t> m;
  return m;
}
uint64_t lastGeneration = 0;
}  // namespace

uint64_t add(SDL_Renderer* r) {
  uint64_t g = ++lastGeneration;
  live()[r] = g;
  return g;
}
void remove(SDL_Renderer* r) { live().erase(r); }
uint64_t generation(SDL_Renderer* r) {
  auto it = live().find(r);
  return it == live().end() ? 0 : it->second;
}
bool alive(uint64_t g) {
  for (const auto& [r, gen] : live())
    if (gen == g) return true;
  return false;
}
}  // namespace render_devices

Texture::Texture(std::string name, SDL_Surface* pixels) : name_(std::move(name)) {
  // The in-memory frame's own format, so that the software renderer's copies
  // take its fast blitters.
  if (pixels && pixels->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(pixels);
    pixels = converted;
  }
  pixels_ = pixels;
  if (pixels_) {
    width_ = pixels_->w;
    height_ = pixels_->h;
  }
}

Texture::~Texture() {
  release();
  if (pixels_) SDL_FreeSurface(pixels_);
}

void Texture::release() {
  if (uploaded_ && render_devices::alive(generation_)) SDL_DestroyTexture(uploaded_);
  uploaded_ = nullptr;
  uploadedFor_ = nullptr;
  generation_ = 0;
}

SDL_Texture* Texture::sdl(SDL_Renderer* renderer) {
  if (!renderer || !pixels_) return nullptr;
  uint64_t g = render_devices::generation(renderer);
  if (uploaded_ && uploadedFor_ == renderer && generation_ == g) return uploaded_;
  release();
  uploaded_ = SDL_CreateTextureFromSurface(renderer, pixels_);
  if (!uploaded_) {
    log::warningOnce("texture " + name_ + ": could not be uploaded: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(uploaded_, SDL_ScaleModeLinear);
  uploadedFor_ = renderer;
  generation_ = g;
  return uploaded_;
}

namespace {
SDL_Surface* decode(std::string_view bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, "PNG");
  if (!s) error = IMG_GetError();
  return s;
}
}  // namespace

std::shared_ptr<Texture> Textures::load(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = cache_.find(name); it != cache_.end())
    if (auto t = it->second.lock()) return t;
  if (failed_.count(name)) return nullptr;
  std::string key(name);
  if (key.size() < 4 || key.compare(key.size() - 4, 4, ".png") != 0) key += ".png";
  if (auto it = cache_.find(key); it != cache_.end())
    if (auto t = it->second.lock()) return t;
  if (failed_.count(key)) return nullptr;
  auto path = world_.content().resolve(key);
  if (!path) {
    failed_.insert(key);
    log::warning("texture not found: " + key);
    return nullptr;
  }
  std::string bytes;
  if (SDL_RWops* rw = SDL_RWFromFile(path->string().c_str(), "rb")) {
    Sint64 n = SDL_RWsize(rw);
    if (n > 0) {
      bytes.resize(static_cast<size_t>(n));
      bytes.resize(SDL_RWread(rw, bytes.data(), 1, static_cast<size_t>(n)));
    }
    SDL_RWclose(rw);
  }
  std::string error;
  SDL_Surface* s = decode(bytes, error);
  if (!s) {
    failed_.insert(key);
    log::warning("texture " + key + ": not a readable PNG (" + error + ")");
    return nullptr;
  }
  auto t = std::make_shared<Texture>(key, s);
  if (!t->pixels()) {
    failed_.insert(key);
    log::warning("texture " + key + ": could not convert its pixels");
    return nullptr;
  }
  cache_[key] = t;
  return t;
}

std::shared_ptr<Texture> Textures::fromPngBytes(std::string_view bytes, std::string_view name) {
  std::string error;
  SDL_Surface* s = decode(bytes, error);
  std::string label = name.empty() ? std::string("(downloaded picture)") : std::string(name);
  if (!s) {
    log::warning("texture " + label + ": not a readable PNG (" + error + ")");
    return nullptr;
  }
  auto t = std::make_shared<Texture>(label, s);
  if (!t->pixels()) return nullptr;
  if (!name.empty()) {
    cache_[std::string(name)] = t;
    failed_.erase(std::string(name));
  }
  return t;
}

int Textures::liveCount() const {
  int n = 0;
  for (const auto& [k, w] : cache_)
    if (!w.expired()) ++n;
  return n;
}

}  // namespace engine
