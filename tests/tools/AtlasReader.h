#pragma once
// A small reader of atlas descriptions for the tests, written from the
// format's own description rather than taken from the game: an XML property
// list of version "1.0" whose root dictionary holds "frames", a dictionary
// from picture name to a dictionary of rectangles "{{x,y},{w,h}}", pairs
// "{x,y}" and booleans. Pictures come back as straight RGBA.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools_test {

struct Frame {
  double colorRect[4] = {0, 0, 0, 0};
  double offset[2] = {0, 0};
  double size[2] = {0, 0};
  double sourceSize[2] = {0, 0};
  bool trimmed = false;
  double rect[4] = {0, 0, 0, 0};  // x, y from the top-left of the texture, w, h as stored
  bool rotated = false;
};

// Picture name to frame; nothing when the file is not such a property list.
std::optional<std::map<std::string, Frame>> readAtlas(const std::filesystem::path& plist, std::string& error);

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  std::uint8_t* at(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

std::optional<Picture> readPng(const std::filesystem::path& path);
bool writePng(const std::filesystem::path& path, const Picture& picture);

// The untrimmed picture that a frame shows, rebuilt from the atlas texture:
// the stored part read back upright (a rotated one lies turned so that the
// picture's bottom-left corner is at the top-left of its rectangle and its
// top-left corner at the top-right) and placed so that its centre lies
// `offset` (y upward) from the centre of a transparent picture of `sourceSize`.
Picture rebuild(const Picture& texture, const Frame& frame);

// Runs a command through the shell; its exit status and what it printed
// (standard output and error together).
int run(const std::string& command, std::string& output);
std::string quoted(const std::string& text);

}  // namespace tools_test
