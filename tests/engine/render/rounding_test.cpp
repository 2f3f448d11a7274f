// The drawing code's own rounding gives the library's results: half away from
// zero, the sign of zero kept, and values beyond a float's fraction untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/render/Rounding.h"

using engine::roundHalfAway;
using engine::roundToInt;

namespace {

// 0.49999997 is the float just below a half: adding 0.5 to it gives 1, so rounding by adding and
// flooring would go wrong. From 8388608 upwards floats have no fraction left.
const float kCases[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f, 0.49999997f, -0.49999997f,
                        0.50000006f, 1.4999999f, 254.5f, 254.49998f, 8388607.5f, -8388607.5f, 8388608.0f,
                        16777217.0f, 1e9f, -1e9f, 2147483520.0f, -2147483648.0f, 1e-40f, -1e-40f,
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

TEST(Rounding, MatchesTheLibraryOnHalvesEdgesAndLargeValues) {
  for (float x : kCases) {
    SCOPED_TRACE(x);
    const float r = roundHalfAway(x);
    EXPECT_EQ(r, std::round(x));
    // Equality treats 0 and -0 as the same, so the sign needs its own check.
    EXPECT_EQ(std::signbit(r), std::signbit(std::round(x)));
    // For the infinities the difference is not a number and the comparison is false, so
    // nearlyWhole must be false too.
    EXPECT_EQ(engine::nearlyWhole(x), std::fabs(x - std::round(x)) < 1e-3f);
    if (std::fabs(x) < 2147483648.0f) {
      EXPECT_EQ(roundToInt(x), int(std::lround(x)));
    }
  }
  // Every quarter step across the colour and pixel ranges.
  for (int i = -4096; i <= 4096; ++i) {
    // The remainder is negative for negative i, so the nudge points away from zero. Every seventh
    // value stays exactly on its quarter: i = 14 gives 3.5.
    const float x = float(i) * 0.25f + 0.001f * float(i % 7);
    ASSERT_EQ(roundHalfAway(x), std::round(x)) << x;
    ASSERT_EQ(roundToInt(x), int(std::lround(x))) << x;
    for (float y : {x, x + 0.0009f, x - 0.0011f, x * 1024.0f + 0.0005f, x * 2048.0f + 4194304.0f})
      ASSERT_EQ(engine::nearlyWhole(y), std::fabs(y - std::round(y)) < 1e-3f) << y;
  }
}

TEST(Rounding, ColourBytesAsTheLibraryRoundsThem) {
  auto library = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int i = -300; i <= 300000; ++i) {
    // Steps of a thousandth of a colour byte, from -0.3 to 300, so both ends of the clamp are
    // crossed.
    const float v = float(i) / 255000.0f;
    ASSERT_EQ(engine::colourByte(v), library(v)) << v;
  }
  for (float v : {0.0f, -0.0f, 1.0f, 0.5f / 255.0f, std::nextafter(0.5f / 255.0f, 0.0f), 2.0f, -1.0f,
                  std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(engine::colourByte(v), library(v)) << v;
}

TEST(Rounding, NotANumberAndValuesBeyondAnInt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(roundHalfAway(nan)));
  EXPECT_FALSE(engine::nearlyWhole(nan));
  // Converting such values with a plain cast is undefined in C++. Here not-a-number gives 0 and
  // the rest stop at the nearest int limit.
  EXPECT_EQ(roundToInt(nan), 0);
  EXPECT_EQ(roundToInt(3e9f), INT_MAX);
  EXPECT_EQ(roundToInt(-3e9f), INT_MIN);
  EXPECT_EQ(roundToInt(std::numeric_limits<float>::infinity()), INT_MAX);
}

}  // namespace
