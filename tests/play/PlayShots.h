#pragma once
// What a headless run of the game left in its picture folder: the screens it
// passed, in order, and the colours of its pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace play {

// The screens a run passed, in order ("01-gdpr.png" gives "gdpr").
inline std::vector<std::string> screensOf(const std::filesystem::path& shots) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(shots, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() > 7 && e.path().extension() == ".png") names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  for (auto& n : names) n = n.substr(3, n.size() - 3 - 4);
  return names;
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The mean colour of the 9 by 9 pixels around (x, y) from the top-left of a picture; black when it does not load.
inline Rgb meanColour(const std::filesystem::path& png, int x, int y) {
  Rgb sum;
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return sum;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return sum;
  int n = 0;
  for (int py = y - 4; py <= y + 4; ++py)
    for (int px = x - 4; px <= x + 4; ++px) {
      if (px < 0 || py < 0 || px >= s->w || py >= s->h) continue;
      const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4);
      Uint8 r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      sum.r += r, sum.g += g, sum.b += b;
      ++n;
    }
  SDL_FreeSurface(s);
  if (n > 0) sum = {sum.r / n, sum.g / n, sum.b / n};
  return sum;
}

// How many pixels of the rectangle [x0, x1) by [y0, y1) (from the top-left) are
// darker than `level` in red, green and blue alike; -1 when the picture does not load.
inline int darkPixels(const std::filesystem::path& png, int x0, int y0, int x1, int y1, int level) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(y1, s->h); ++y)
    for (int x = std::max(0, x0); x < std::min(x1, s->w); ++x) {
      const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
      Uint8 r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      n += r < level && g < level && b < level;
    }
  SDL_FreeSurface(s);
  return n;
}

}  // namespace play
