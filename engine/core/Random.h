#pragma once
// A seeded random source. A new one always starts from the same seed, so tests
// repeat; the executable seeds its sources from the clock unless told a seed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 12345) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // Uniform in [a, b], both ends included.
  float range(float a, float b);
  // Whole number in [a, b), like the engines the scene designers know; a when b <= a.
  int rangeInt(int a, int b);
  // Whole number in 0..n-1; 0 when n <= 0.
  int below(int n) { return rangeInt(0, n); }
  // In [0, 1].
  float value() { return range(0.0f, 1.0f); }
  std::mt19937& generator() { return gen_; }

  // The process-wide source (seed it with --seed or in tests).
  static Random& global();
  // A seed that differs from start to start: the clock's finest count, mixed.
  static uint32_t clockSeed();

 private:
  std::mt19937 gen_;
};

}  // namespace engine
