/*
 * Works out where the game keeps its data: one path held for the whole process, or else a default
 * read from the environment. The answer is computed afresh on each call, so a later setDataDir
 * takes effect from the next one.
 */
#include "engine/io/DataDir.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::io {

namespace {
std::filesystem::path& chosen() {
  static std::filesystem::path p;
  return p;
}
}  // namespace

void setDataDir(const std::filesystem::path& path) { chosen() = path; }

std::filesystem::path defaultDataDir() {
  // A variable set to nothing counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "storygame";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "storygame";
  return std::filesystem::path("storygame");
}

std::filesystem::path dataDir() {
  const auto& p = chosen();
  return p.empty() ? defaultDataDir() : p;
}

bool ensureDataDir() {
  std::error_code ec;
  const auto dir = dataDir();
  std::filesystem::create_directories(dir, ec);
  // create_directories returns false for a folder that already exists, so success is judged by ec
  // and by what stands there.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    log::error("cannot create the data folder " + dir.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine::io
