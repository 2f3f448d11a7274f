#pragma once
// Which games a catalogue scene plays, read from its scene file: the tables
// that concern one kind of game pick their scenes by the game's class, so a
// new scene of that game joins them by existing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/SceneCatalogue.h"

namespace testing_support {

// Calls `visit` with every object of the scene's tree, in file order (nothing
// when the file cannot be read); the source folder's file wins over the build's.
template <typename Visit>
void forEachSceneObject(const std::string& scene, Visit&& visit) {
  for (const char* root : {PROJECT_SOURCE_DIR "/content/scenes/", PROJECT_BINARY_DIR "/content/scenes/"}) {
    std::ifstream in(std::filesystem::path(root) / (scene + ".json"));
    if (!in) continue;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) continue;
    std::vector<const nlohmann::json*> open{&doc};
    for (size_t i = 0; i < open.size(); ++i) {
      const nlohmann::json* o = open[i];
      if (!o->is_object()) continue;
      visit(*o);
      for (const char* key : {"objects", "children"})
        if (auto k = o->find(key); k != o->end() && k->is_array())
          for (const auto& child : *k) open.push_back(&child);
    }
    return;
  }
}

// Calls `visit` with every component of every object of the scene's tree.
template <typename Visit>
void forEachSceneComponent(const std::string& scene, Visit&& visit) {
  forEachSceneObject(scene, [&](const nlohmann::json& o) {
    if (auto c = o.find("components"); c != o.end() && c->is_array())
      for (const auto& comp : *c)
        if (comp.is_object()) visit(comp);
  });
}

// Every component type in the scene's object tree (empty when the file cannot be read).
inline std::set<std::string> sceneComponentTypes(const std::string& scene) {
  std::set<std::string> types;
  forEachSceneComponent(scene, [&](const nlohmann::json& comp) {
    if (comp.contains("type") && comp["type"].is_string()) types.insert(comp["type"]);
  });
  return types;
}

// The first of `classes` the scene plays, or "".
inline std::string sceneGameOf(const std::string& scene, const std::vector<std::string>& classes) {
  const std::set<std::string> types = sceneComponentTypes(scene);
  for (const std::string& c : classes)
    if (types.count(c)) return c;
  return {};
}

// The names of every object in the scene's tree that start with `prefix`, each once, in file order.
inline std::vector<std::string> sceneObjectsNamed(const std::string& scene, const std::string& prefix) {
  std::vector<std::string> names;
  forEachSceneObject(scene, [&](const nlohmann::json& o) {
    if (auto n = o.find("name"); n != o.end() && n->is_string()) {
      const std::string name = *n;
      if (name.rfind(prefix, 0) == 0 && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    }
  });
  return names;
}

// The runners: a road or a track that comes toward the child's runner, steered by buttons or a drag.
inline const std::vector<std::string>& runnerClasses() {
  static const std::vector<std::string> classes{"GameRun",    "GameRunHarvest", "GameRunTime", "GameRunCompetition",
                                                "GameRunNJump", "GameRunTeam",  "GameRace"};
  return classes;
}

// The catalogue scenes that play one of `classes`, in catalogue order.
inline std::vector<std::string> scenesPlaying(const std::vector<std::string>& classes) {
  std::vector<std::string> out;
  for (const CatalogueScene& s : gameScenes())
    if (!sceneGameOf(s.name, classes).empty()) out.push_back(s.name);
  return out;
}

}  // namespace testing_support
