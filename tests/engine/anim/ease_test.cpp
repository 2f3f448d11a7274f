/*
 * Holds each easing curve against a table of known values. The table is keyed by curve name, while
 * the loop walks the names registered for EaseType, so a curve that is added to the enum without a
 * row here fails the test. The same loop turns each name into its type and back, and a second test
 * covers a name that doesn't exist.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/Ease.h"

using engine::EaseType;

// Every curve starts at 0, ends at 1 and passes a known value halfway.
TEST(Ease, EveryCurveHasExactEndsAndItsKnownMidpoint) {
  // Each In and Out pair adds up to 1, as the two mirror each other: easeInQuad gives 0.5 * 0.5 =
  // 0.25 and easeOutQuad 1 - 0.25 = 0.75. Back, elastic and spring may leave the range 0 to 1 on
  // the way.
  const std::map<std::string, float> midpoint = {
      {"linear", 0.5f},
      {"easeInQuad", 0.25f}, {"easeOutQuad", 0.75f}, {"easeInOutQuad", 0.5f},
      {"easeInCubic", 0.125f}, {"easeOutCubic", 0.875f}, {"easeInOutCubic", 0.5f},
      {"easeInQuart", 0.0625f}, {"easeOutQuart", 0.9375f}, {"easeInOutQuart", 0.5f},
      {"easeInQuint", 0.03125f}, {"easeOutQuint", 0.96875f}, {"easeInOutQuint", 0.5f},
      {"easeInSine", 0.2928932f}, {"easeOutSine", 0.7071068f}, {"easeInOutSine", 0.5f},
      {"easeInExpo", 0.03125f}, {"easeOutExpo", 0.96875f}, {"easeInOutExpo", 0.5f},
      {"easeInCirc", 0.1339746f}, {"easeOutCirc", 0.8660254f}, {"easeInOutCirc", 0.5f},
      {"easeInBack", -0.0876975f}, {"easeOutBack", 1.0876975f}, {"easeInOutBack", 0.5f},
      {"easeInElastic", -0.015625f}, {"easeOutElastic", 1.015625f}, {"easeInOutElastic", 0.5f},
      {"easeInBounce", 0.234375f}, {"easeOutBounce", 0.765625f}, {"easeInOutBounce", 0.5f},
      {"spring", 1.0510158f},
  };
  for (const auto& [name, type] : engine::EnumNames<EaseType>::list()) {
    SCOPED_TRACE(name);
    auto it = midpoint.find(name);
    ASSERT_NE(it, midpoint.end()) << "no midpoint for this curve";
    // The ends are compared exactly, so a curve may not miss its final value by rounding; only the
    // midpoint has a tolerance.
    EXPECT_EQ(engine::ease(type, 0.0f), 0.0f);
    EXPECT_EQ(engine::ease(type, 1.0f), 1.0f);
    EXPECT_NEAR(engine::ease(type, 0.5f), it->second, 1e-5f);
    EaseType back = EaseType::linear;
    ASSERT_TRUE(engine::easeFromName(name, back));
    EXPECT_EQ(back, type);
    EXPECT_EQ(engine::easeName(type), name);
  }
}

TEST(Ease, UnknownNameIsRefusedAndLeavesTheValue) {
  // The start value differs from the enum's linear, so a reset to linear on failure would show.
  EaseType e = EaseType::easeInExpo;
  EXPECT_FALSE(engine::easeFromName("easeSideways", e));
  EXPECT_EQ(e, EaseType::easeInExpo);
}
