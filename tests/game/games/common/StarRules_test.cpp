// Boundary tables of the shared star rules.
#include "game/games/common/StarRules.h"

#include <gtest/gtest.h>

namespace {

using game::StarRules;
using One = StarRules::OneStar;

// No mistakes, or a negative count, give 3 stars and one mistake gives 2, whatever the maximum: 1
// of 1 still earns 2. From the second mistake on, the variant decides between one star and none,
// so 3 of 3 gives 0 with BelowMax but 1 with UpToMax.
TEST(StarRules, ByMistakesCountsDownFromThreeWithEachVariantOfTheOneStarLimit) {
  struct Case {
    int mistakes, max;
    One one;
    int stars;
  };
  const Case cases[] = {
      {0, 3, One::BelowMax, 3}, {-1, 3, One::BelowMax, 3}, {1, 3, One::BelowMax, 2}, {2, 3, One::BelowMax, 1},
      {3, 3, One::BelowMax, 0}, {4, 3, One::BelowMax, 0}, {4, 5, One::BelowMax, 1}, {5, 5, One::BelowMax, 0},
      {2, 3, One::UpToMax, 1},  {3, 3, One::UpToMax, 1},  {4, 3, One::UpToMax, 0},  {1, 1, One::UpToMax, 2},
      {3, 3, One::Always, 1},   {99, 3, One::Always, 1},  {1, 3, One::Always, 2},   {0, 0, One::Always, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StarRules::byMistakes(c.mistakes, c.max, c.one), c.stars)
        << c.mistakes << " of " << c.max << " variant " << static_cast<int>(c.one);
}

// Each limit is paired with the count just above it, so a comparison that excluded the limit would
// fail at 4, 6 or 8.
TEST(StarRules, ByCountAcceptsEachLimitItself) {
  struct Case {
    int count, stars;
  };
  // Four loads: 3 stars up to 4 steps, 2 up to 6, 1 up to 8.
  for (const Case& c : {Case{0, 3}, Case{4, 3}, Case{5, 2}, Case{6, 2}, Case{7, 1}, Case{8, 1}, Case{9, 0}})
    EXPECT_EQ(StarRules::byCount(c.count, 4, 6, 8), c.stars) << c.count;
}

// The fraction is dropped before comparing: 10.99 counts as 10 and keeps 3 stars, while 11.0 falls
// to 2. A copper limit of zero or less gives no stars at all, even for 5 seconds, which is within
// the first limit.
TEST(StarRules, ByTimeRoundsDownAndAcceptsEquality) {
  struct Case {
    double seconds;
    float copper;
    int stars;
  };
  for (const Case& c : {Case{9.9, 30, 3}, Case{10.0, 30, 3}, Case{10.99, 30, 3}, Case{11.0, 30, 2},
                        Case{20.5, 30, 2}, Case{30.9, 30, 1}, Case{31.0, 30, 0}, Case{5, 0, 0}, Case{5, -1, 0}})
    EXPECT_EQ(StarRules::byTime(c.seconds, 10, 20, c.copper), c.stars) << c.seconds << " copper " << c.copper;
}

// The bounds 0.7, 0.6 and 0.5 belong to the higher rating. The shares are floats, and 0.7f is
// slightly less than the double 0.7, so comparing with a double bound would turn the second case
// into 2 stars.
TEST(StarRules, ByKeptShareCountsFromEachLowerBound) {
  struct Case {
    float share;
    int stars;
  };
  for (const Case& c : {Case{1.0f, 3}, Case{0.7f, 3}, Case{0.69f, 2}, Case{0.6f, 2}, Case{0.59f, 1}, Case{0.5f, 1},
                        Case{0.49f, 0}, Case{0.0f, 0}})
    EXPECT_EQ(StarRules::byKeptShare(c.share), c.stars) << c.share;
}

// Halfway the value is 10 + (4 - 10) * 0.5 = 7. Rates outside 0 to 1 are held at the ends; without
// that, -1 would give 16 and 2 would give -2.
TEST(StarRules, EasedGoesFromTheMaximumToTheMinimumAndStaysThere) {
  struct Case {
    float rate, value;
  };
  for (const Case& c : {Case{0, 10}, Case{0.5f, 7}, Case{1, 4}, Case{-1, 10}, Case{2, 4}})
    EXPECT_FLOAT_EQ(StarRules::eased(10, 4, c.rate), c.value) << c.rate;
}

}  // namespace
