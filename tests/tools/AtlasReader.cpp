/*
 * Turns the files an atlas tool writes back into values a test can compare. A test runs the tool
 * through the shell, reads the property list into frames and the PNG into a picture, then rebuilds
 * each original picture from the two. Pixels stay in one layout throughout, four bytes each in R,
 * G, B, A order with no gap between rows. Failures come back as empty results, false or -1 rather
 * than as exceptions for bad files.
 */
#include "AtlasReader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/wait.h>

namespace tools_test {

namespace {

// "{{1,2},{3,4}}" or "{1,2}": the numbers in order.
std::vector<double> numbers(std::string text) {
  // Braces become blanks, which stod skips before a number and ignores after it, so only the
  // commas separate values. A part without a number makes stod throw, and readAtlas turns that
  // into its error.
  for (char& c : text)
    if (c == '{' || c == '}') c = ' ';
  std::vector<double> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(std::stod(part));
  return out;
}

}  // namespace

std::optional<std::map<std::string, Frame>> readAtlas(const std::filesystem::path& plist, std::string& error) {
  pugi::xml_document doc;
  if (!doc.load_file(plist.string().c_str())) {
    error = "not XML: " + plist.string();
    return std::nullopt;
  }
  pugi::xml_node root = doc.child("plist");
  if (!root || std::string(root.attribute("version").value()) != "1.0") {
    error = "not a property list of version 1.0";
    return std::nullopt;
  }
  pugi::xml_node dict = root.child("dict");
  pugi::xml_node frames;
  // A property list dictionary is a flat run of key and value elements, so the value is the
  // sibling right after its key.
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
    if (std::string(key.text().get()) == "frames") frames = key.next_sibling();
  if (!frames || std::string(frames.name()) != "dict") {
    error = "no \"frames\" dictionary";
    return std::nullopt;
  }
  std::map<std::string, Frame> out;
  // One bad value rejects the whole file: exceptions from stod and from copy both end in the
  // handler below, and no partial map is returned.
  try {
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
      pugi::xml_node entry = key.next_sibling();
      Frame f;
      for (pugi::xml_node k = entry.child("key"); k; k = k.next_sibling("key")) {
        const std::string name = k.text().get();
        pugi::xml_node v = k.next_sibling();
        const std::string kind = v.name();
        // The count must match exactly, since the target arrays have a fixed length of two or
        // four.
        auto copy = [&](double* to, std::size_t n) {
          const std::vector<double> nums = numbers(v.text().get());
          if (kind != "string" || nums.size() != n) throw std::runtime_error("bad value of " + name);
          for (std::size_t i = 0; i < n; ++i) to[i] = nums[i];
        };
        // Unknown keys are skipped, and a key that is absent leaves the zero or false default of
        // Frame.
        if (name == "spriteColorRect") copy(f.colorRect, 4);
        else if (name == "spriteOffset") copy(f.offset, 2);
        else if (name == "spriteSize") copy(f.size, 2);
        else if (name == "spriteSourceSize") copy(f.sourceSize, 2);
        else if (name == "textureRect") copy(f.rect, 4);
        else if (name == "spriteTrimmed") f.trimmed = kind == "true";
        else if (name == "textureRotated") f.rotated = kind == "true";
      }
      out[key.text().get()] = f;
    }
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return out;
}

std::optional<Picture> readPng(const std::filesystem::path& path) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return std::nullopt;
  // Whatever format the PNG was stored in, this gives bytes in R, G, B, A order on any machine.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  Picture p;
  p.width = s->w;
  p.height = s->h;
  p.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
  // Rows are copied one at a time because a surface's pitch may be larger than width times four.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(p.at(0, y), static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
  SDL_FreeSurface(s);
  return p;
}

bool writePng(const std::filesystem::path& path, const Picture& picture) {
  // The surface borrows the picture's pixels without copying them, and freeing it leaves them
  // alone. The cast only satisfies SDL's signature, as saving just reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width,
                                                      picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

Picture rebuild(const Picture& texture, const Frame& f) {
  Picture out;
  out.width = static_cast<int>(f.sourceSize[0]);
  out.height = static_cast<int>(f.sourceSize[1]);
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  const int w = static_cast<int>(f.size[0]), h = static_cast<int>(f.size[1]);
  // Top-left corner of the stored part within the untrimmed picture.
  const double left = out.width / 2.0 + f.offset[0] - w / 2.0;
  // The offset's y points up while rows count down, hence the minus. A 21x10 part at (5,3) of a
  // 40x30 picture has offset (-4.5, 7): left is 20 - 4.5 - 10.5 = 5 and top is 15 - 7 - 5 = 3.
  const double top = out.height / 2.0 - f.offset[1] - h / 2.0;
  const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(top));
  const int rx = static_cast<int>(f.rect[0]), ry = static_cast<int>(f.rect[1]);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Upright: straight copy. Turned: the picture's left column runs along
      // the rectangle's top row, its bottom row along the rectangle's left column.
      const int tx = f.rotated ? rx + (h - 1 - y) : rx + x;
      // For a turned 20x120 part, picture pixel (0,0) is read from (rx + 119, ry) and pixel
      // (0,119) from (rx, ry).
      const int ty = f.rotated ? ry + x : ry + y;
      const int ox = x0 + x, oy = y0 + y;
      // Only the target is clipped here, so the frame's rectangle must lie inside the texture.
      if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height) continue;
      std::memcpy(out.at(ox, oy), texture.at(tx, ty), 4);
    }
  }
  return out;
}

int run(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // The output is read to its end first, so the command cannot block on a full pipe. A command
  // ended by a signal gives -1, the same as a pipe that failed to open.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and a new one opened: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

}  // namespace tools_test
