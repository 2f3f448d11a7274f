#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/Png.h"

namespace engine {

namespace render_devices {
namespace {
std::map<SDL_Renderer*, uint64_t>& live() {
  static std::map<SDL_Renderer*, uint64_t> m;
  return m;
}
uint64_t lastGeneration = 0;
uint64_t changeCount = 0;
}  // namespace

uint64_t changes() { return changeCount; }

uint64_t add(SDL_Renderer* r) {
  ++changeCount;
  uint64_t g = ++lastGeneration;
  live()[r] = g;
  return g;
}
void remove(SDL_Renderer* r) {
  ++changeCount;
  live().erase(r);
}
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

namespace {
// The in-memory frame's own format, so that the software renderer's copies
// take its fast blitters.
SDL_Surface* toFrameFormat(SDL_Surface* pixels) {
  if (pixels && pixels->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(pixels);
    pixels = converted;
  }
  return pixels;
}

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

std::string readBytes(const std::string& path) {
  std::string bytes;
  if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
    Sint64 n = SDL_RWsize(rw);
    if (n > 0) {
      bytes.resize(static_cast<size_t>(n));
      bytes.resize(SDL_RWread(rw, bytes.data(), 1, static_cast<size_t>(n)));
    }
    SDL_RWclose(rw);
  }
  return bytes;
}

int decodes = 0;

// The size a PNG's header gives; false when it is not a PNG.
bool pngSize(std::string_view png, int& w, int& h) {
  const std::optional<io::PngSize> size = io::readPngSize(png);
  if (!size || size->width > uint32_t(std::numeric_limits<int>::max()) ||
      size->height > uint32_t(std::numeric_limits<int>::max()))
    return false;
  w = int(size->width);
  h = int(size->height);
  return true;
}
}  // namespace

Texture::Texture(std::string name, SDL_Surface* pixels) : name_(std::move(name)) {
  pixels_ = toFrameFormat(pixels);
  if (pixels_) {
    width_ = pixels_->w;
    height_ = pixels_->h;
  }
}

Texture::Texture(std::string name, int width, int height, std::string png)
    : name_(std::move(name)), png_(std::move(png)), width_(width), height_(height) {}

int Textures::decodeCount() { return decodes; }

SDL_Surface* Texture::pixels() const {
  if (pixels_ || png_.empty()) return pixels_;
  std::string error;
  ++decodes;
  SDL_Surface* s = toFrameFormat(decode(png_, error));
  if (s && (s->w != width_ || s->h != height_)) {
    SDL_FreeSurface(s);
    s = nullptr;
    error = "its size changed";
  }
  if (!s) log::warningOnce("texture " + name_ + ": could not be decoded (" + error + ")");
  pixels_ = s;
  return pixels_;
}

size_t Texture::memoryBytes() const {
  const size_t frame = size_t(width_) * size_t(height_) * 4;
  return png_.size() + (pixels_ ? frame : 0) + (uploaded_ && render_devices::alive(generation_) ? frame : 0);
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
  if (!renderer) return nullptr;
  // Every sprite asks each frame: the renderer's list is looked at only when it changed.
  if (uploaded_ && uploadedFor_ == renderer && checkedAt_ == render_devices::changes()) return uploaded_;
  uint64_t g = render_devices::generation(renderer);
  if (uploaded_ && uploadedFor_ == renderer && generation_ == g) {
    checkedAt_ = render_devices::changes();
    return uploaded_;
  }
  release();
  if (!pixels()) return nullptr;
  uploaded_ = SDL_CreateTextureFromSurface(renderer, pixels_);
  if (!uploaded_) {
    log::warningOnce("texture " + name_ + ": could not be uploaded: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(uploaded_, SDL_ScaleModeLinear);
  uploadedFor_ = renderer;
  generation_ = g;
  checkedAt_ = render_devices::changes();
  // The upload holds the picture now; the file's bytes give the pixels again.
  if (!png_.empty()) {
    SDL_FreeSurface(pixels_);
    pixels_ = nullptr;
  }
  return uploaded_;
}

std::shared_ptr<Texture> Textures::load(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = cache_.find(name); it != cache_.end())
    if (auto t = it->second.lock()) {
      keep(t);
      return t;
    }
  if (failed_.count(name)) return nullptr;
  std::string key(name);
  if (key.size() < 4 || key.compare(key.size() - 4, 4, ".png") != 0) key += ".png";
  if (auto it = cache_.find(key); it != cache_.end())
    if (auto t = it->second.lock()) {
      keep(t);
      return t;
    }
  if (failed_.count(key)) return nullptr;
  auto path = world_.content().resolve(key);
  if (!path) {
    failed_.insert(key);
    log::warning("texture not found: " + key);
    return nullptr;
  }
  std::string bytes = readBytes(path->string());
  int w = 0, h = 0;
  if (!pngSize(bytes, w, h)) {
    failed_.insert(key);
    log::warning("texture " + key + ": not a readable PNG");
    return nullptr;
  }
  ++reads_;
  // Decoded when first drawn: a picture that is never drawn (a headless run
  // draws only the frames it takes pictures of) costs no pixels.
  auto t = std::make_shared<Texture>(key, w, h, std::move(bytes));
  cache_[key] = t;
  keep(t);
  return t;
}

std::shared_ptr<Texture> Textures::fromPngBytes(std::string_view bytes, std::string_view name, std::string* error) {
  const std::string label = name.empty() ? std::string("(downloaded picture)") : std::string(name);
  auto refuse = [&](const std::string& why) -> std::shared_ptr<Texture> {
    if (error)
      *error = why;
    else
      log::warning("texture " + label + ": " + why);
    return nullptr;
  };
  // Bytes from outside: the header's size is checked before anything is decoded.
  std::string why;
  if (!io::outsidePictureFits(bytes, &why)) return refuse(why);
  int w = 0, h = 0;
  if (!pngSize(bytes, w, h)) return refuse("not a readable PNG");
  // Decoded once now, so that a broken picture is refused here and not when first drawn.
  ++decodes;
  SDL_Surface* s = decode(bytes, why);
  if (!s) return refuse("not a readable PNG (" + why + ")");
  const bool sameSize = s->w == w && s->h == h;
  SDL_FreeSurface(s);
  if (!sameSize) return refuse("not a readable PNG (its size changed)");
  // Kept as its bytes like a picture of the pack: its pixels are decoded when drawn.
  auto t = std::make_shared<Texture>(label, w, h, std::string(bytes));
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

void Textures::keep(const std::shared_ptr<Texture>& t) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (*it == t) {
      kept_.splice(kept_.begin(), kept_, it);
      return;
    }
  kept_.push_front(t);
  trimKept();
}

void Textures::setKeepBudget(size_t bytes) {
  keepBudget_ = bytes;
  trimKept();
}

void Textures::releaseUnused() { trimKept(); }

// The budget counts every texture of the cache, those held elsewhere too (the
// materials kept for the whole run among them); only the ones that nothing
// else holds can go, the least recently used first.
void Textures::trimKept() {
  size_t total = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (auto t = it->second.lock()) {
      total += t->memoryBytes();
      ++it;
    } else {
      it = cache_.erase(it);
    }
  }
  for (auto it = kept_.end(); it != kept_.begin() && total > keepBudget_;) {
    --it;
    if (it->use_count() > 1) continue;
    total -= std::min(total, (*it)->memoryBytes());
    it = kept_.erase(it);
  }
}

}  // namespace engine
