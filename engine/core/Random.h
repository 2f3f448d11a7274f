#pragma once
// A seeded random source; tests fix the seed so runs repeat.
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

 private:
  std::mt19937 gen_;
};

}  // namespace engine
