/*
 * Finds, reads and lists pack files across an ordered set of root folders. Names pass safeRelative
 * before a root is joined to them, and readText goes through resolve, so both follow the same
 * search order. File system errors count as "not there" instead of throwing.
 */
#include "engine/core/Content.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {

namespace {
bool safeRelative(std::string_view rel) {
  if (rel.empty()) return false;
  std::filesystem::path p{std::string(rel)};
  // On Windows "C:x" is not absolute yet has a root name, so both are tested.
  if (p.is_absolute() || p.has_root_name()) return false;
  // Compares whole path parts: "a..b" passes, while "a/../b" is refused although it would stay
  // inside.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

std::optional<std::filesystem::path> Content::resolve(std::string_view relative) const {
  if (!safeRelative(relative)) return std::nullopt;
  // The first root holding the file wins, so an earlier root hides the same name in later ones.
  for (const auto& root : roots_) {
    std::error_code ec;
    auto p = root / std::string(relative);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::optional<std::string> Content::readText(std::string_view relative) const {
  auto p = resolve(relative);
  if (!p) return std::nullopt;
  // Binary mode keeps the bytes as stored, with no line ending translation.
  std::ifstream in(*p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Content::list(std::string_view folder, std::string_view extension) const {
  // The set sorts the names and merges a file present under several roots into one entry.
  std::set<std::string> out;
  if (!safeRelative(folder)) return {};
  for (const auto& root : roots_) {
    std::error_code ec;
    auto dir = root / std::string(folder);
    if (!std::filesystem::is_directory(dir, ec)) continue;
    // A folder that cannot be read (to its end) lists what could be read: the
    // walk reports errors through `ec` and never throws.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileEc;
      if (!it->is_regular_file(fileEc)) continue;
      auto name = it->path().filename().string();
      // The extension is compared with its dot: ".json" matches, "json" does not.
      if (!extension.empty() && it->path().extension().string() != extension) continue;
      out.insert(std::string(folder) + "/" + name);
    }
  }
  return {out.begin(), out.end()};
}

std::vector<std::filesystem::path> Content::defaultRoots() {
  std::vector<std::filesystem::path> roots;
#ifdef ENGINE_SOURCE_CONTENT_DIR
  roots.emplace_back(ENGINE_SOURCE_CONTENT_DIR);
#endif
#ifdef ENGINE_GENERATED_CONTENT_DIR
  roots.emplace_back(ENGINE_GENERATED_CONTENT_DIR);
#endif
  // With neither macro defined, falls back to a folder relative to the working directory.
  if (roots.empty()) roots.emplace_back("content");
  return roots;
}

}  // namespace engine
