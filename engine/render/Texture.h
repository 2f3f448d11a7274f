#pragma once
// Pictures: decoded PNG pixels uploaded to the renderer on first use. A
// picture read from a file keeps the file's bytes (far smaller than its
// pixels), decodes them when first drawn, lets the decoded pixels go once they
// are uploaded and decodes them again when they are wanted once more (another
// renderer, an upload lost with its renderer, a caller of pixels()). `Textures` is the
// world's cache: a texture lives while something (a material, a sprite, a
// canvas image) holds it, and the ones let go most recently are kept within a
// memory budget so that a screen coming back finds its pictures decoded.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/World.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// Which SDL renderers are alive, so that textures neither use nor free the
// uploads of a renderer that has gone.
namespace render_devices {
uint64_t add(SDL_Renderer* r);
void remove(SDL_Renderer* r);
// The generation of a live renderer, 0 when it is not live.
uint64_t generation(SDL_Renderer* r);
bool alive(uint64_t generation);
// Goes up whenever a renderer is added or removed: while it stays the same, a
// texture uploaded for a live renderer is still good for it.
uint64_t changes();
}  // namespace render_devices

class Texture {
 public:
  // Takes ownership of the surface (converted to ARGB8888).
  Texture(std::string name, SDL_Surface* pixels);
  // A PNG of the given size, kept as its file's bytes: decoded when its pixels
  // are first wanted and let go again after each upload.
  Texture(std::string name, int width, int height, std::string png);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  // The PNG bytes the texture was made from; empty for one made from pixels.
  const std::string& png() const { return png_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The decoded pixels, read again from the file when they were let go; null
  // when that fails.
  SDL_Surface* pixels() const;
  // Whether the decoded pixels are in memory now.
  bool holdsPixels() const { return pixels_ != nullptr; }
  // Bytes held: the decoded pixels and the upload (counted as a copy of them).
  size_t memoryBytes() const;
  // The upload for this renderer (made on first use); null on failure.
  SDL_Texture* sdl(SDL_Renderer* renderer);

 private:
  void release();
  std::string name_;
  std::string png_;  // the file's bytes, from which the pixels are decoded again
  mutable SDL_Surface* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
  SDL_Texture* uploaded_ = nullptr;
  SDL_Renderer* uploadedFor_ = nullptr;
  uint64_t generation_ = 0;
  uint64_t checkedAt_ = ~uint64_t(0);  // render_devices::changes() when the upload was last found good
};

class Textures : public Service {
 public:
  explicit Textures(World& world) : world_(world) {}

  // A PNG of the content pack by resource name ("textures/star.png", or without
  // ".png"). Null when missing or broken; each failing name is logged once.
  std::shared_ptr<Texture> load(std::string_view name);
  // A texture made now from PNG bytes from outside the pack (a downloaded icon):
  // refused unread past io::kMaxOutsidePictureSide either way, decoded once to
  // be sure it is a picture, then kept as its bytes like a picture of the pack.
  // With a name it is cached under it, replacing what the name held. Null when
  // the bytes are refused or not a picture: the reason goes to `error` when
  // given, else to the log.
  std::shared_ptr<Texture> fromPngBytes(std::string_view bytes, std::string_view name = {},
                                        std::string* error = nullptr);
  // Textures alive in the cache now (held elsewhere or kept for reuse).
  int liveCount() const;
  // Pictures read from files into new textures since the start.
  int readCount() const { return reads_; }
  // PNG files decoded since the start, by every texture.
  static int decodeCount();
  // The textures no longer held elsewhere are kept, most recently used first,
  // while their bytes stay within this budget (0 keeps none).
  void setKeepBudget(size_t bytes);
  size_t keepBudget() const { return keepBudget_; }
  // Drops the kept textures that nothing else holds (the world's release of
  // unused resources).
  void releaseUnused();

 private:
  void keep(const std::shared_ptr<Texture>& t);
  void trimKept();
  World& world_;
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache_;
  std::set<std::string, std::less<>> failed_;
  std::list<std::shared_ptr<Texture>> kept_;  // most recently used first
  size_t keepBudget_ = 24u << 20;
  int reads_ = 0;
};

}  // namespace engine
