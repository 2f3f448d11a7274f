#pragma once
// A picture in memory: straight (not premultiplied) RGBA, 8 bits a channel,
// rows from the top. PNG files are read and written through SDL2_image.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

  std::uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  std::uint8_t alpha(int x, int y) const { return pixel(x, y)[3]; }
};

// False with a reason in `error` when the file cannot be read as a picture.
bool loadPng(const std::filesystem::path& path, Image& out, std::string& error);
// Writes through a temporary file next to `path`, so a failed write leaves no
// half-written picture behind.
bool savePng(const std::filesystem::path& path, const Image& image, std::string& error);

}  // namespace tools
