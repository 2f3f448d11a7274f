/*
 * Runs one scene for three seconds of game time and follows the position of one thrown object. It
 * must end more than 100 units further along x and rise more than 100 above its start, with no
 * errors logged on loading or in flight.
 */
#include <gtest/gtest.h>

#include "tests/game/behaviours/shell_guard.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/reporters/Analytics.h"
#include "tests/support/TestWorld.h"

namespace physics_scene_test {
namespace {

using engine::Object;
using engine::Vec3;

using behaviour_test::ShellGuard;

// The physics showcase loads without a bad setting and its thrown star flies.
TEST(PhysicsScene, LoadsAndThrows) {
  ShellGuard shell;
  testing_support::TestWorld tw{{PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content"}};
  ASSERT_TRUE(tw->loadScene("behaviours-physics"));
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0) << tw.logs().all();
  Object* thrown = tw.find("thrown");
  ASSERT_NE(thrown, nullptr);
  const Vec3 start = thrown->position();
  float highest = start.y;
  for (int i = 0; i < 48; ++i) {  // three seconds of 1/16 s frames
    tw.step(1, 1.0 / 16);
    // Looked up anew each frame, so that a deletion during the flight fails the assertion below
    // instead of leaving a stale pointer to read.
    thrown = tw.find("thrown");
    ASSERT_NE(thrown, nullptr) << "frame " << i;
    // The peak is kept because the object may have fallen again by the last frame.
    highest = std::max(highest, thrown->position().y);
  }
  EXPECT_GT(thrown->position().x - start.x, 100);
  EXPECT_GT(highest - start.y, 100);
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0) << tw.logs().all();
  EXPECT_FALSE(tw.logs().contains("expected")) << tw.logs().all();
}

}  // namespace
}  // namespace physics_scene_test
