/*
 * Loads one whole scene, steps it for 300 frames while recording how low and how high one object
 * goes, and then checks where the other objects ended up. The log is read straight after loading
 * and again at the end, so that errors raised while the scene runs fail the test as well.
 */
#include <gtest/gtest.h>

#include "tests/game/behaviours/shell_guard.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/io/DataDir.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/SoundManager.h"
#include "game/services/reporters/Analytics.h"
#include "game/behaviours/Followers.h"
#include "game/behaviours/Movers.h"
#include "game/behaviours/Travellers.h"
#include "tests/game/behaviours/motion_fixture.h"

namespace motion_test {
namespace {

using engine::Object;
using engine::Vec3;

using behaviour_test::ShellGuard;

// The showcase scene loads without a bad setting and keeps every family moving.
TEST(MotionScene, LoadsAndRuns) {
  // Declared before the world and so destroyed after it: the shared state is reset once the world
  // is gone.
  ShellGuard shell;
  testing_support::TestWorld tw;
  ASSERT_TRUE(tw->loadScene("behaviours-motion"));
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0) << tw.logs().all();
  EXPECT_FALSE(tw.logs().contains("expected")) << tw.logs().all();
  Object* lift = tw.find("lift");
  Object* patrol = tw.find("patrol");
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(patrol, nullptr);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 300; ++i) {
    tw.step(1);
    const float y = lift->localPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  // The vertical mover wraps within its path instead of running off.
  EXPECT_GE(lowest, -320.001f);
  EXPECT_LE(highest, 120.001f);
  // The limits above lie 440 units apart; a range over 300 shows that the mover really travelled
  // between them.
  EXPECT_GT(highest - lowest, 300);
  EXPECT_GE(patrol->getComponent<game::ObjectPatrol>()->GetCurrentPlaceIndex(), -1);
  // The connector points at the patroller.
  Object* arm = tw.find("arm");
  const Vec3 to = patrol->position() - arm->position();
  // The arm's own x axis in the world. Its dot product with the flattened unit direction to the
  // patroller reaches 1 only when both agree; 1e-3 allows about 2.5 degrees.
  const Vec3 along = arm->rotation() * Vec3{1, 0, 0};
  EXPECT_NEAR(Vec3::dot(along, Vec3{to.x, to.y, 0}.normalized()), 1, 1e-3);
  EXPECT_GT(tw.find("finger")->position().x, 149);
  EXPECT_EQ(tw.logs().count(engine::log::Level::Error), 0) << tw.logs().all();
}

}  // namespace
}  // namespace motion_test
