#pragma once
// A shuffle bag of whole numbers: every value of the range comes once per
// pass, in random order, and GetRandom never repeats the previous value when
// another can be drawn.
#include <cstdint>
#include <vector>

namespace game {

class Randomizer {
 public:
  std::vector<int32_t> array;  // the values not drawn yet in this pass
  int32_t minValue = -1;
  int32_t maxValue = 1;  // the range's end, not included
  int32_t lastValue = -1;

  // The range 0 .. count - 1.
  explicit Randomizer(int count);
  // The range minValue .. maxValue - 1. An empty or reversed range holds only 0.
  Randomizer(int minValue, int maxValue);

  // Refills the bag with the whole range.
  void Reset();
  // One value out of the bag, no repeat check; an emptied bag refills at once.
  int getRandom();
  // One value, drawn again once when it equals the previous result.
  int GetRandom();
};

}  // namespace game
