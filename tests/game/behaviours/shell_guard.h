#pragma once
// For tests that load a whole scene with a Game: the shell's process-wide
// state reset before and after, and a data folder and analytics of the test's own.
#include <memory>

#include "engine/device/AnalyticsBackend.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/root/ShellReset.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/reporters/Analytics.h"
#include "tests/support/TestWorld.h"

namespace behaviour_test {

class ShellGuard {
 public:
  ShellGuard() {
    engine::io::setDataDir(data.path());
    engine::device::setAnalyticsBackend(analytics);
    reset();
  }
  ~ShellGuard() {
    reset();
    engine::device::setAnalyticsBackend(nullptr);
    engine::io::setDataDir({});
  }
  static void reset() { game::ResetShellForTests(); }
  testing_support::TempDir data;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics =
      std::make_shared<engine::device::MemoryAnalyticsBackend>();
};

}  // namespace behaviour_test
