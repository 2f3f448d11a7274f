#pragma once
// A test world over the game content and the shell's test scenes, with the
// shell's process-wide state cleared before and after, a data folder of its
// own, analytics kept in memory and web addresses caught instead of opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/device/Platform.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "game/data/DataHooks.h"
#include "game/framework/Camera2D.h"
#include "game/framework/Game.h"
#include "game/framework/ObjBase.h"
#include "game/framework/PUBLIC.h"
#include "game/framework/ROOT.h"
#include "game/framework/SoundManager.h"
#include "game/services/Analytics.h"
#include "game/services/NotificationsManager.h"
#include "game/framework/ShellReset.h"
#include "tests/support/TestWorld.h"

namespace shell_test {

inline void resetShellState() { game::ResetShellForTests(); }

// The shell's state and device stand-ins for one test (or one case of a table).
class ShellState {
 public:
  ShellState() {
    engine::io::setDataDir(data.path());
    engine::device::setAnalyticsBackend(analytics);
    engine::device::setUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    resetShellState();
  }
  ~ShellState() {
    resetShellState();
    engine::device::setUrlOpener(nullptr);
    engine::device::setAnalyticsBackend(nullptr);
    engine::io::setDataDir({});
  }
  ShellState(const ShellState&) = delete;
  ShellState& operator=(const ShellState&) = delete;

  testing_support::TempDir data;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics =
      std::make_shared<engine::device::MemoryAnalyticsBackend>();
  std::vector<std::string> opened;  // web addresses handed to the opener
};

// The shell's test content comes first, so its stub scenes ("end", the indexes)
// stand in for the game's real ones.
inline std::vector<std::filesystem::path> shellContent(const std::filesystem::path& extra = {}) {
  std::vector<std::filesystem::path> roots{SHELL_TEST_CONTENT_DIR, PROJECT_SOURCE_DIR "/content"};
  if (!extra.empty()) roots.push_back(extra);
  return roots;
}

// Names of the root objects whose name starts with "opened:" (the stub scenes).
inline std::vector<std::string> openedScenes(engine::World& world) {
  std::vector<std::string> out;
  for (engine::Object* o : world.roots())
    if (o->name().rfind("opened:", 0) == 0) out.push_back(o->name().substr(7));
  return out;
}

}  // namespace shell_test
