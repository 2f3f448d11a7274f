#pragma once
// What the fuzz targets share: quiet logs and a private data folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A data folder of this process under the temporary folder, made once.
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("storygame-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    engine::io::setDataDir(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch(), ec);
    });
    return d;
  }();
  return dir;
}

inline void quiet() { engine::log::setQuiet(true); }

}  // namespace fuzz
