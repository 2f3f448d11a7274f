#pragma once
// Rounding for the drawing code, half away from zero as std::round and
// std::lround do, but inline: the library calls cost more than the rest of a
// sprite's corner arithmetic.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {

// std::round for floats, sign of zero included.
[[gnu::always_inline]] inline float roundHalfAway(float x) {
  if (!(std::fabs(x) < 8388608.0f)) return x;  // 2^23 and beyond are whole already; NaN stays NaN
  const float t = static_cast<float>(static_cast<int32_t>(x));
  const float f = x - t;  // exact: the part after the point
  return std::copysign(f >= 0.5f ? t + 1.0f : f <= -0.5f ? t - 1.0f : t, x);
}

// int(std::lround(x)) for every x that fits an int, and 0 for NaN as there;
// beyond the range, its nearest end (where the library's result wraps around).
[[gnu::always_inline]] inline int roundToInt(float x) {
  if (!(std::fabs(x) < 2147483648.0f)) return std::isnan(x) ? 0 : x > 0 ? INT_MAX : INT_MIN;
  const int t = static_cast<int>(x);
  const float f = x - static_cast<float>(t);
  return t + (f >= 0.5f) - (f <= -0.5f);
}

// std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f) as a colour byte (0 for NaN).
[[gnu::always_inline]] inline uint8_t colourByte(float v) {
  const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  if (!(x >= 0.0f)) return 0;
  const int t = static_cast<int>(x);
  return static_cast<uint8_t>(t + (x - static_cast<float>(t) >= 0.5f));
}

// Within a thousandth of a whole number: fabs(x - std::round(x)) < 1e-3f.
[[gnu::always_inline]] inline bool nearlyWhole(float x) {
  const float a = std::fabs(x);
  if (a < 4194304.0f) {
    // Below 2^22 the sum lands where floats are whole numbers one apart, so it
    // rounds `a` to the nearest one (a tie is half a unit off either way).
    const float r = (a + 12582912.0f) - 12582912.0f;
    return std::fabs(a - r) < 1e-3f;
  }
  return std::fabs(x - roundHalfAway(x)) < 1e-3f;  // large, infinite or NaN
}

}  // namespace engine
