/*
 * Draws floats and whole numbers from one generator, and makes seeds by mixing the clock with
 * random_device.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

float Random::range(float a, float b) {
  if (b < a) std::swap(a, b);
  // 24 random bits give an even grid over [0, 1] with both ends reachable.
  uint32_t bits = gen_() >> 8;
  // The divisor, 16777215, is the largest value bits can hold, so t reaches 1.
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * t;
}

int Random::rangeInt(int a, int b) {
  if (b <= a) return a;
  // This distribution includes both ends, so rangeInt(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(gen_);
}

uint32_t Random::clockSeed() {
  const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::seed_seq mix{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32), std::random_device{}()};
  uint32_t seed = 0;
  mix.generate(&seed, &seed + 1);
  return seed;
}

Random& Random::global() {
  static Random r;
  return r;
}

}  // namespace engine
