#pragma once
// The persistent data folder: where the game keeps its save file and caches.
#include <filesystem>

namespace engine::io {

// Sets the folder (the executable's --data-dir). An empty path restores the default.
void setDataDir(const std::filesystem::path& path);

// The folder in use: the one set, else $XDG_DATA_HOME/storygame, else
// ~/.local/share/storygame, else "storygame" under the working folder.
std::filesystem::path dataDir();

// The default folder, ignoring any set one.
std::filesystem::path defaultDataDir();

// Makes sure the folder exists; false (with a log line) when it cannot be made.
bool ensureDataDir();

}  // namespace engine::io
