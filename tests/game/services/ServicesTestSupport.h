#pragma once
// A fresh process-wide state for each test of the player services: its own
// data folder and account, an in-memory analytics back-end, a reminder
// back-end over the data folder, a pinned local clock and no root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/device/NotificationBackend.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "game/data/DataHooks.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/ObjBase.h"
#include "game/framework/PUBLIC.h"
#include "game/framework/ROOT.h"
#include "game/framework/SoundManager.h"
#include "game/services/Analytics.h"
#include "game/framework/ShellReset.h"
#include "tests/support/TestWorld.h"

namespace services_test {

inline void resetShellStatics() { game::ResetShellForTests(); }

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    engine::io::setDataDir(dir.path());
    resetShellStatics();
    analytics = std::make_shared<engine::device::MemoryAnalyticsBackend>();
    engine::device::setAnalyticsBackend(analytics);
    reminders = std::make_shared<engine::device::NotificationFileBackend>();
    engine::device::setNotificationBackend(reminders);
    pinClock(engine::device::makeLocalTime(2026, 3, 10, 10, 0));
  }
  void TearDown() override {
    world.reset();
    resetShellStatics();
    engine::device::setAnalyticsBackend(nullptr);
    engine::device::setNotificationBackend(nullptr);
    engine::device::setLocalClock(nullptr);
    engine::io::setDataDir({});
  }

  void pinClock(engine::device::LocalTime t) {
    now = t;
    engine::device::setLocalClock([this] { return now; });
  }

  // A world over the content pack (with the built sounds) holding the root.
  testing_support::TestWorld& makeWorld() {
    world = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        PROJECT_SOURCE_DIR "/content", SHELL_TEST_CONTENT_DIR, PROJECT_BINARY_DIR "/content"});
    return *world;
  }
  testing_support::TestWorld& makeWorldWithRoot() {
    makeWorld();
    game::ObjBase::initROOT(world->world());
    return *world;
  }

  // The analytics events sent so far, as "name field value" texts.
  std::vector<std::string> sent() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events) out.push_back(e.name + " " + e.field + " " + e.value);
    return out;
  }

  testing_support::TempDir dir;
  engine::log::Capture logs;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics;
  std::shared_ptr<engine::device::NotificationFileBackend> reminders;
  engine::device::LocalTime now{};
  std::unique_ptr<testing_support::TestWorld> world;
};

}  // namespace services_test
