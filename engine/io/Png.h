#pragma once
// PNG encode and decode of pictures held as SDL surfaces.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine::io {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Decodes PNG bytes; null (with a description in `error`) when they are not a picture.
SurfacePtr decodePng(std::string_view bytes, std::string* error = nullptr);

// Encodes a surface as PNG; nullopt (with a description) on failure.
std::optional<std::string> encodePng(SDL_Surface* surface, std::string* error = nullptr);

}  // namespace engine::io
