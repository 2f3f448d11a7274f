/*
 * Turns a resource name into a shared material read from the content files. The name becomes a
 * path that keys both the cache and the set of failures, so two spellings of one name meet in the
 * same entry. The cache holds weak pointers: a material lives only while someone else holds it and
 * is read afresh after that.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

// "hero" gives "materials/hero.json", while "ui/hero" has a folder already and becomes
// "ui/hero.json".
std::string Materials::pathFor(std::string_view name) {
  std::string p(name);
  if (p.find('/') == std::string::npos) p = "materials/" + p;
  if (p.size() < 5 || p.compare(p.size() - 5, 5, ".json") != 0) p += ".json";
  return p;
}

std::shared_ptr<Material> Materials::load(std::string_view name) {
  if (name.empty()) return nullptr;
  std::string path = pathFor(name);
  if (auto it = cache_.find(path); it != cache_.end())
    if (auto m = it->second.lock()) return m;
  // A path that failed is not read again, which also keeps its warning to one.
  if (failed_.count(path)) return nullptr;
  auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
    failed_.insert(path);
    log::warning("material " + std::string(name) + ": " + why);
    return nullptr;
  };
  auto text = world_.content().readText(path);
  if (!text) return fail("not found (" + path + ")");
  // With exceptions turned off, broken text comes back as a discarded value.
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail(path + " is not a JSON object");

  auto m = std::make_shared<Material>();
  m->name = std::string(name);
  if (auto it = j.find("texture"); it != j.end() && it->is_string()) {
    m->textureName = it->get<std::string>();
    m->texture = world_.service<Textures>().load(m->textureName);
  }
  if (auto it = j.find("atlas"); it != j.end() && it->is_string()) m->atlas = it->get<std::string>();
  if (auto it = j.find("color"); it != j.end()) {
    float f[4] = {1, 1, 1, 1};
    // Three numbers are enough: alpha then stays at the 1 set above.
    bool ok = it->is_array() && (it->size() == 3 || it->size() == 4);
    for (size_t i = 0; ok && i < it->size(); ++i) {
      if (!(*it)[i].is_number()) ok = false;
      else f[i] = (*it)[i].get<float>();
    }
    if (ok) m->color = {f[0], f[1], f[2], f[3]};
    else log::warning("material " + std::string(name) + ": \"color\" is not [r, g, b, a]; white is used");
  }
  if (auto it = j.find("blend"); it != j.end()) {
    std::string b = it->is_string() ? it->get<std::string>() : "";
    if (b == "alpha") m->blend = BlendMode::Alpha;
    else if (b == "additive") m->blend = BlendMode::Additive;
    else if (b == "none") m->blend = BlendMode::None;
    else log::warning("material " + std::string(name) + ": unknown blend \"" + b + "\"; alpha is used");
  }
  cache_[path] = m;
  return m;
}

}  // namespace engine
