/*
 * Rates a result with 0 to 3 stars by tests from the best down, where the first one met decides,
 * and blends two values by a rate.
 */
#include "game/games/common/StarRules.h"

#include <algorithm>
#include <cmath>

namespace game {

int StarRules::byMistakes(int mistakes, int maxMistakes, OneStar one) {
  if (mistakes <= 0) return 3;
  if (mistakes == 1) return 2;
  // With a maximum of 3, 3 mistakes give 0 for BelowMax but 1 for UpToMax.
  switch (one) {
    case OneStar::BelowMax: return mistakes < maxMistakes ? 1 : 0;
    case OneStar::UpToMax: return mistakes <= maxMistakes ? 1 : 0;
    case OneStar::Always: return 1;
  }
  return 0;
}

int StarRules::byCount(int count, int gold, int silver, int copper) {
  if (count <= gold) return 3;
  if (count <= silver) return 2;
  if (count <= copper) return 1;
  return 0;
}

int StarRules::byTime(double seconds, float gold, float silver, float copper) {
  if (copper <= 0) return 0;
  // Whole seconds: 30.9 counts as 30 and still meets a gold limit of 30.
  const double t = std::floor(seconds);
  if (t <= gold) return 3;
  if (t <= silver) return 2;
  if (t <= copper) return 1;
  return 0;
}

int StarRules::byKeptShare(float share, float three, float two, float one) {
  if (share >= three) return 3;
  if (share >= two) return 2;
  if (share >= one) return 1;
  return 0;
}

float StarRules::eased(float from, float to, float rate) {
  const float r = std::clamp(rate, 0.0f, 1.0f);
  return from + (to - from) * r;
}

}  // namespace game
