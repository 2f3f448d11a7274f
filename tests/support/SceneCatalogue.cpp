/*
 * Scans the source and build content folders once, on first use, and serves the sorted, distinct
 * game scenes from that one result for the rest of the process.
 */
#include "tests/support/SceneCatalogue.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace testing_support {

namespace {

bool isGameScene(const std::string& name) {
  // "demo" alone is the shell's demo screen, not a mini-game.
  return name.rfind("scene-", 0) == 0 || name.rfind("demo-", 0) == 0;
}

}  // namespace

const std::vector<CatalogueScene>& gameScenes() {
  static const std::vector<CatalogueScene> scenes = [] {
    std::set<std::string> names;
    // Both folders feed one set, so a scene present in source and build content gives a single
    // entry.
    for (const char* root : {PROJECT_SOURCE_DIR "/content/scenes", PROJECT_BINARY_DIR "/content/scenes"}) {
      std::error_code ec;
      // With ec, a folder that cannot be opened gives an empty range instead of an exception.
      for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        if (isGameScene(name)) names.insert(name);
      }
    }
    std::vector<CatalogueScene> out;
    for (const std::string& n : names) out.push_back({n, n.rfind("demo-", 0) == 0});
    return out;
  }();
  return scenes;
}

std::vector<std::string> gameSceneNames() {
  std::vector<std::string> out;
  for (const CatalogueScene& s : gameScenes()) out.push_back(s.name);
  return out;
}

std::string paramName(const std::string& scene) {
  std::string out = scene;
  // The cast matters because isalnum is undefined for negative char values.
  std::replace_if(out.begin(), out.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return out;
}

}  // namespace testing_support
