#pragma once
// A pair of grid indices.
#include <cstdint>
#include <string>

namespace game {

struct Index {
  int32_t i = 0;
  int32_t j = 0;

  std::string ToString() const { return "{i=" + std::to_string(i) + ", j=" + std::to_string(j) + "}"; }
  bool operator==(const Index&) const = default;
};

}  // namespace game
