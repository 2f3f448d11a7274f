// atlas-packer [--padding N] OUT.png OUT.plist PICTURE.png...
// Packs the pictures into one atlas texture with its property list; each
// picture is named by its file name (".png" included).
#define SDL_MAIN_HANDLED
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/atlas/AtlasPacker.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: atlas-packer [--padding N] OUT.png OUT.plist PICTURE.png...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int padding = 2;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--padding" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 64) return usage();
      padding = static_cast<int>(value);
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() < 3) return usage();

  tools::AtlasPacker packer(padding);
  std::string error;
  for (std::size_t i = 2; i < args.size(); ++i) {
    tools::Image image;
    if (!tools::loadPng(args[i], image, error) ||
        !packer.add(std::filesystem::path(args[i]).filename().string(), std::move(image), error)) {
      std::fprintf(stderr, "atlas-packer: %s\n", error.c_str());
      return 1;
    }
  }
  auto atlas = packer.pack(error);
  if (!atlas || !tools::AtlasPacker::write(*atlas, args[0], args[1], error)) {
    std::fprintf(stderr, "atlas-packer: %s: %s\n", args[0].c_str(), error.c_str());
    return 1;
  }
  return 0;
}
