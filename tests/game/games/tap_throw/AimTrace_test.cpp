// The aim trace drawn on its own: dots on the path down to the floor, and
// hidden while the path never comes down to the floor at all.
#include <cmath>

#include "engine/core/Object.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/games/tap_throw/AimTrace.h"
#include "tests/support/PlayFixture.h"

namespace {

class AimTraceTest : public testing_support::PlayFixture {};

TEST_F(AimTraceTest, DotsFollowThePathAndHideWhenItNeverReachesTheFloor) {
  engine::Object* owner = world().createObject("owner");
  engine::Object* dot = world().createObject("dot", owner);
  dot->setActive(false);
  game::AimTrace trace;
  trace.dotTemplate = dot;
  trace.count = 10;
  trace.floorY = 100;  // the floor above the start: a weak throw never gets there
  const engine::Vec3 start{-200, 0, 0};

  trace.redraw(*owner, start, {10, 20, 0});
  ASSERT_EQ(trace.items().size(), 10u);
  for (const auto& d : trace.items()) {
    EXPECT_FALSE(d->activeSelf()) << "no reach: no dots";
    EXPECT_TRUE(std::isfinite(d->position().x));
  }

  const engine::Vec3 v{10, 60, 0};
  trace.redraw(*owner, start, v);
  const float reach = trace.reach(v);
  ASSERT_TRUE(std::isfinite(reach));
  for (size_t k = 0; k < trace.items().size(); ++k) {
    const engine::Object* d = trace.items()[k].get();
    EXPECT_TRUE(d->activeSelf());
    const float x = reach * static_cast<float>(k) / 10;
    EXPECT_NEAR(d->position().x, start.x + x, 1e-3);
    EXPECT_NEAR(d->position().y, game::ObjectBallistic::calcY(start, start.x + x, v, 9.8f), 1e-2);
    EXPECT_NEAR(d->localScale().x, 1 - 0.08f * static_cast<float>(k), 1e-5);
  }

  trace.clear();
  EXPECT_TRUE(trace.items().empty());
  EXPECT_EQ(owner->children().size(), 1u) << "only the template stays";
}

}  // namespace
