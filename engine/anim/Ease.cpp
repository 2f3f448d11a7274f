/*
 * Maps progress from 0 to 1 onto an eased value and converts between curves and their names.
 * Callers go through ease, which settles both ends itself and passes only the range between them
 * to the formulas in raw. Names come from the EnumNames list in both directions, so a curve
 * missing there cannot be found by name.
 */
#include "engine/anim/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness that meet at height 1, each shallower than the one before. The
// second has its low point 0.75 at t = 1.5 / 2.75, about 0.545.
float bounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float raw(EaseType type, float t) {
  using E = EaseType;
  // u runs from -1 to 0 and mirrors the ease-in formulas for the second half. Even powers lose its
  // sign and are subtracted from 1, odd ones keep it and are added: easeInOutQuad at 0.75 has u =
  // -0.25 and gives 1 - 2 * 0.0625 = 0.875.
  const float u = t - 1;
  switch (type) {
    case E::linear: return t;
    case E::easeInQuad: return t * t;
    case E::easeOutQuad: return t * (2 - t);
    case E::easeInOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case E::easeInCubic: return t * t * t;
    case E::easeOutCubic: return u * u * u + 1;
    case E::easeInOutCubic: return t < 0.5f ? 4 * t * t * t : 4 * u * u * u + 1;
    case E::easeInQuart: return t * t * t * t;
    case E::easeOutQuart: return 1 - u * u * u * u;
    case E::easeInOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    case E::easeInQuint: return t * t * t * t * t;
    case E::easeOutQuint: return 1 + u * u * u * u * u;
    case E::easeInOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * u * u * u * u * u;
    case E::easeInSine: return 1 - std::cos(t * kPi / 2);
    case E::easeOutSine: return std::sin(t * kPi / 2);
    case E::easeInOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // Gives about 0.001 rather than 0 at t = 0, one reason why ease fixes the ends.
    case E::easeInExpo: return std::pow(2.0f, 10 * u);
    case E::easeOutExpo: return 1 - std::pow(2.0f, -10 * t);
    case E::easeInOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    // The max keeps rounding from handing sqrt a negative number, which would give NaN.
    case E::easeInCirc: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case E::easeOutCirc: return std::sqrt(std::max(0.0f, 1 - u * u));
    case E::easeInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                      : (std::sqrt(std::max(0.0f, 1 - 4 * u * u)) + 1) / 2;
    // Dips below 0 before rising: at 0.5 it is about 0.338 - 0.425 = -0.088. Users of the back
    // curves must accept values outside 0 to 1.
    case E::easeInBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case E::easeOutBack: return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    case E::easeInOutBack: {
      if (t < 0.5f) {
        float s = 2 * t;
        return s * s * ((kBackInOut + 1) * s - kBackInOut) / 2;
      }
      float s = 2 * t - 2;
      return (s * s * ((kBackInOut + 1) * s + kBackInOut) + 2) / 2;
    }
    case E::easeInElastic: {
      constexpr float c = 2 * kPi / 3;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c);
    }
    case E::easeOutElastic: {
      constexpr float c = 2 * kPi / 3;
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
    }
    // The offset 11.125 makes the sine -1 at t = 0.5, so both halves meet at 0.5.
    case E::easeInOutElastic: {
      constexpr float c = 2 * kPi / 4.5f;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case E::easeInBounce: return 1 - bounceOut(1 - t);
    case E::easeOutBounce: return bounceOut(t);
    // Each half runs bounceOut over its full range at half height. At 0.25 that is (1 -
    // bounceOut(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
    case E::easeInOutBounce: return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) / 2 : (1 + bounceOut(2 * t - 1)) / 2;
    case E::spring: {
      // pow needs 1 - t not to be negative, which holds because ease passes only t below 1.
      float s = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t;
      return s * (1 + 1.2f * (1 - t));
    }
  }
  return t;
}

}  // namespace

float ease(EaseType type, float t) {
  // The ends are exact whatever the curve's formula gives there.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return raw(type, t);
}

std::string_view easeName(EaseType type) {
  for (const auto& [name, e] : EnumNames<EaseType>::list())
    if (e == type) return name;
  return "linear";
}

// Matches the exact name; out keeps its old value when there is none, so a caller can preset a
// default.
bool easeFromName(std::string_view name, EaseType& out) {
  for (const auto& [n, e] : EnumNames<EaseType>::list())
    if (n == name) {
      out = e;
      return true;
    }
  return false;
}

}  // namespace engine
