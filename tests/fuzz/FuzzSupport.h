#pragma once
// What the fuzz targets share: quiet logs and a private data folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A data folder of this process under the temporary folder, made once and
// removed when the process ends.
inline const std::filesystem::path& scratch() {
  struct Folder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storygame-fuzz-" + std::to_string(::getpid()));
    Folder() {
      std::filesystem::create_directories(dir);
      engine::io::setDataDir(dir);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  };
  static const Folder folder;
  return folder.dir;
}

inline void quiet() { engine::log::setQuiet(true); }

}  // namespace fuzz
