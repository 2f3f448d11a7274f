/*
 * Draws values from a bag that refills itself when empty.
 */
#include "game/data/Randomizer.h"

#include "engine/core/Random.h"

namespace game {

Randomizer::Randomizer(int count) : minValue(0), maxValue(count) { Reset(); }

Randomizer::Randomizer(int minValue_, int maxValue_) : minValue(minValue_), maxValue(maxValue_) { Reset(); }

void Randomizer::Reset() {
  array.clear();
  if (minValue < maxValue) {
    // Subtracting in 64 bits keeps a very wide range from overflowing.
    array.reserve(static_cast<size_t>(int64_t(maxValue) - minValue));
    for (int64_t v = minValue; v < maxValue; ++v) array.push_back(static_cast<int32_t>(v));
  } else {
    array.push_back(0);
  }
}

int Randomizer::getRandom() {
  if (array.empty()) Reset();  // only if a user emptied the public bag by hand
  const int pos = engine::Random::global().below(static_cast<int>(array.size()));
  const int value = array[static_cast<size_t>(pos)];
  array.erase(array.begin() + pos);
  if (array.empty()) Reset();
  return value;
}

int Randomizer::GetRandom() {
  int value = getRandom();
  // A repeat can only come just after a refill. The rejected value is already out of the bag, so
  // the second draw differs unless the range holds a single value.
  if (value == lastValue) value = getRandom();
  lastValue = value;
  return value;
}

}  // namespace game
