#pragma once
// A test world over the game content and the shell's test scenes, with the
// shell's process-wide state cleared before and after, a data folder of its
// own, analytics kept in memory and web addresses caught instead of opened.
#include <functional>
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
#include "game/framework/sprites/Camera2D.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/root/SoundManager.h"
#include "game/services/reporters/Analytics.h"
#include "game/services/reporters/NotificationsManager.h"
#include "game/framework/root/ShellReset.h"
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

// A stub scene: one object named "opened:NAME" holding a test game (a level
// scene without a game is refused as unreadable), so that an opened scene can
// be seen.
inline std::string stubScene(const std::string& name) {
  return "{\"objects\": [{\"name\": \"opened:" + name +
         "\", \"components\": [{\"type\": \"TestPuzzleGame\", \"interfaceOn\": false}]}]}";
}

// Names of the objects whose name starts with "opened:" (the stub scenes; a
// game moves its object under the root object, so the whole tree is searched).
inline std::vector<std::string> openedScenes(engine::World& world) {
  std::vector<std::string> out;
  std::function<void(engine::Object*)> visit = [&](engine::Object* o) {
    if (o->destroyed()) return;
    if (o->name().rfind("opened:", 0) == 0) out.push_back(o->name().substr(7));
    for (engine::Object* c : o->children()) visit(c);
  };
  for (engine::Object* o : world.roots()) visit(o);
  return out;
}

}  // namespace shell_test
