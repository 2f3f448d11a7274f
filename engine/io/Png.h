#pragma once
// PNG encode and decode of pictures held as SDL surfaces, and the size check
// that every picture from outside the content pack passes before it is decoded.
#include <cstdint>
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

// The width and height a PNG's header gives (its signature and the IHDR chunk
// that must come first); nothing when the bytes do not begin as a PNG.
struct PngSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
std::optional<PngSize> readPngSize(std::string_view bytes);

// A picture from outside the content pack (a download, a file a download left)
// wider or taller than this is refused before it is decoded: its pixels could
// take gigabytes from a file of a few bytes.
constexpr uint32_t kMaxOutsidePictureSide = 2048;

// Whether outside bytes may be decoded: a PNG header within kMaxOutsidePictureSide
// both ways. False, with the reason in `why`, otherwise.
bool outsidePictureFits(std::string_view bytes, std::string* why = nullptr);

// Decodes PNG bytes; null (with a description in `error`) when they are not a picture.
SurfacePtr decodePng(std::string_view bytes, std::string* error = nullptr);

// decodePng for bytes from outside: refused unread when outsidePictureFits says no.
SurfacePtr decodeOutsidePng(std::string_view bytes, std::string* error = nullptr);

// Encodes a surface as PNG; nullopt (with a description) on failure.
std::optional<std::string> encodePng(SDL_Surface* surface, std::string* error = nullptr);

}  // namespace engine::io
