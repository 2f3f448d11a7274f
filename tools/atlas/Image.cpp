/*
 * Moves pictures between PNG files and the in-memory RGBA layout by way of temporary SDL surfaces,
 * which are freed again on each path out. Reading normalises whatever pixel format SDL_image
 * delivers; writing wraps the picture's own memory and replaces the target only after a complete
 * encode.
 */
#include "tools/atlas/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>

namespace tools {

bool loadPng(const std::filesystem::path& path, Image& out, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) {
    error = "cannot read picture " + path.string() + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = "cannot convert picture " + path.string() + ": " + SDL_GetError();
    return false;
  }
  // Assigned only after decoding and conversion worked, so a failed load leaves the caller's
  // picture as it was.
  out = Image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one by one since a surface's pitch may exceed width * 4, with padding bytes
    // that Image does not have.
    std::memcpy(out.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  // Colour under fully transparent pixels carries nothing; clear it so that
  // trimming and packing see the same picture whatever the drawing tool left.
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
    if (out.rgba[i + 3] == 0) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 0;
  }
  return true;
}

bool savePng(const std::filesystem::path& path, const Image& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "cannot write an empty picture to " + path.string();
    return false;
  }
  // The surface borrows image.rgba and does not own it: freeing the surface leaves the pixels
  // alone, and the picture must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  std::filesystem::path part = path;
  part += ".part";
  const int rc = IMG_SavePNG(surface, part.string().c_str());
  SDL_FreeSurface(surface);
  std::error_code ec;
  if (rc != 0) {
    error = "cannot write " + path.string() + ": " + IMG_GetError();
    std::filesystem::remove(part, ec);
    return false;
  }
  std::filesystem::rename(part, path, ec);
  if (ec) {
    error = "cannot write " + path.string() + ": " + ec.message();
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace tools
