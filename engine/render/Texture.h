#pragma once
// Pictures: decoded PNG pixels kept in memory and uploaded to the renderer on
// first use. `Textures` is the world's cache: a texture lives while something
// (a material, a sprite, a canvas image) holds it and is released after.
#include <cstdint>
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
}  // namespace render_devices

class Texture {
 public:
  // Takes ownership of the surface (converted to ARGB8888).
  Texture(std::string name, SDL_Surface* pixels);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Surface* pixels() const { return pixels_; }
  // The upload for this renderer (made on first use); null on failure.
  SDL_Texture* sdl(SDL_Renderer* renderer);

 private:
  void release();
  std::string name_;
  SDL_Surface* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
  SDL_Texture* uploaded_ = nullptr;
  SDL_Renderer* uploadedFor_ = nullptr;
  uint64_t generation_ = 0;
};

class Textures : public Service {
 public:
  explicit Textures(World& world) : world_(world) {}

  // A PNG of the content pack by resource name ("textures/star.png", or without
  // ".png"). Null when missing or broken; each failing name is logged once.
  std::shared_ptr<Texture> load(std::string_view name);
  // A texture made now from PNG bytes (a downloaded icon). With a name it is
  // cached under it, replacing what the name held. Null (and a log line) when
  // the bytes are not a picture.
  std::shared_ptr<Texture> fromPngBytes(std::string_view bytes, std::string_view name = {});
  // Textures alive in the cache now.
  int liveCount() const;

 private:
  World& world_;
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache_;
  std::set<std::string, std::less<>> failed_;
};

}  // namespace engine
