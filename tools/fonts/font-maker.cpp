// font-maker --material NAME --font-dir DIR OUT.png OUT.plist
// Renders the glyph pictures of one font material and writes its atlas.
#define SDL_MAIN_HANDLED
#include <cstdio>
#include <string>
#include <vector>

#include "tools/fonts/FontMaker.h"

// Options may stand anywhere among the two output names, and a repeated one overrides the earlier.
// Exit code 2 marks a usage error, 1 an unknown material or a failure to render or write, 0
// success.
int main(int argc, char** argv) {
  std::string material, fontDir = "/usr/share/fonts/truetype/dejavu";
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--material" && i + 1 < argc) material = argv[++i];
    else if (arg == "--font-dir" && i + 1 < argc) fontDir = argv[++i];
    else args.push_back(arg);
  }
  if (material.empty() || args.size() != 2) {
    std::fprintf(stderr, "usage: font-maker --material NAME [--font-dir DIR] OUT.png OUT.plist\n");
    return 2;
  }
  const tools::FontLook* look = tools::FontMaker::look(material);
  if (!look) {
    std::fprintf(stderr, "font-maker: no font material named %s\n", material.c_str());
    return 1;
  }
  std::string error;
  auto atlas = tools::FontMaker::make(*look, fontDir, error);
  // write runs only when an atlas exists, so dereferencing it here is valid, and error holds the
  // reason of whichever step failed.
  if (!atlas || !tools::AtlasPacker::write(*atlas, args[0], args[1], error)) {
    std::fprintf(stderr, "font-maker: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
