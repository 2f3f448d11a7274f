/*
 * Watches for a change of scene name and returns one path per change, once the delay has passed.
 */
#include "app/SceneShots.h"

#include <cstdio>
#include <filesystem>

namespace app {

std::optional<std::string> SceneShots::afterFrame(const std::string& sceneName, int frame) {
  if (folder_.empty()) return std::nullopt;
  if (sceneName != scene_) {
    scene_ = sceneName;
    loadedAt_ = frame;
    taken_ = sceneName.empty();
  }
  // Loaded at frame 10 with a delay of 75, the picture is due at 85.
  if (taken_ || frame - loadedAt_ < delay_) return std::nullopt;
  taken_ = true;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d-", ++count_);
  return (std::filesystem::path(folder_) / (prefix + scene_ + ".png")).string();
}

}  // namespace app
