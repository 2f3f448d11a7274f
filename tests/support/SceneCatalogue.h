#pragma once
// The catalogue of every scene that plays a mini-game: the levels' scenes
// ("scene-*", the assemble levels the build makes included) and the demo
// scenes ("demo-*"). The whole-catalogue tables (pause, idle, deals, text
// keys, random input) run over it, so a new game joins them by having a scene.
#include <string>
#include <vector>

namespace testing_support {

struct CatalogueScene {
  std::string name;  // the scene's name, as `--scene` takes it
  bool demo = false;
};

// Every game scene of the source content and of the build's content, sorted
// by name, each once.
const std::vector<CatalogueScene>& gameScenes();
// Names only, for a parameterised table.
std::vector<std::string> gameSceneNames();
// A test-name-safe form of a scene name ("demo-run-team" -> "demo_run_team").
std::string paramName(const std::string& scene);

}  // namespace testing_support
