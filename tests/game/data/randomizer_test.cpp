#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "game/data/Randomizer.h"

using game::Randomizer;

namespace {
class RandomizerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::global().seed(99); }
};
}  // namespace

TEST_F(RandomizerTest, DegenerateRangesAlwaysGiveZero) {
  struct Case {
    const char* label;
    Randomizer bag;
  };
  Case cases[] = {
      {"one value", Randomizer(1)},   {"count 0", Randomizer(0)},     {"count -3", Randomizer(-3)},
      {"5..5", Randomizer(5, 5)},     {"7..3 reversed", Randomizer(7, 3)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(c.bag.GetRandom(), 0);
      EXPECT_EQ(c.bag.getRandom(), 0);
    }
  }
}

TEST_F(RandomizerTest, EachPassGivesEveryValueOnce) {
  for (int n : {2, 3, 7}) {
    Randomizer bag(n);
    for (int pass = 0; pass < 5; ++pass) {
      std::multiset<int> seen;
      for (int i = 0; i < n; ++i) seen.insert(bag.getRandom());
      std::multiset<int> all;
      for (int v = 0; v < n; ++v) all.insert(v);
      EXPECT_EQ(seen, all) << "n=" << n << " pass " << pass;
    }
  }
}

TEST_F(RandomizerTest, NeverRepeatsInARowAndStaysInRange) {
  struct Case {
    int lo, hi;
  };
  for (const Case c : {Case{0, 2}, Case{10, 13}, Case{-2, 3}, Case{0, 5}}) {
    Randomizer bag(c.lo, c.hi);
    int prev = bag.GetRandom();
    std::set<int> seen{prev};
    for (int i = 0; i < 500; ++i) {
      const int v = bag.GetRandom();
      ASSERT_NE(v, prev) << c.lo << ".." << c.hi << " draw " << i;
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
      prev = v;
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
  }
}

TEST_F(RandomizerTest, TwoValuesAlternate) {
  Randomizer bag(2);
  int prev = bag.GetRandom();
  for (int i = 0; i < 50; ++i) {
    const int v = bag.GetRandom();
    EXPECT_EQ(v, 1 - prev);
    prev = v;
  }
}

TEST_F(RandomizerTest, RepeatIsRedrawnAndSpent) {
  // The range holds -1, so the very first draw is redrawn when it gives -1.
  Randomizer withMinusOne(-1, 1);
  EXPECT_EQ(withMinusOne.lastValue, -1);
  withMinusOne.array = {-1};  // the first draw gives -1 and refills the bag
  withMinusOne.GetRandom();
  EXPECT_EQ(withMinusOne.array.size(), 1u);  // refilled to two, then one more drawn

  // A rejected value stays out of the bag: with {0, 1} left after a 0, the
  // answer is always 1; when the 0 came first both are spent and a new pass starts.
  int spentBoth = 0;
  for (int trial = 0; trial < 40; ++trial) {
    Randomizer bag(3);
    bag.lastValue = 0;
    bag.array = {0, 1};
    ASSERT_EQ(bag.GetRandom(), 1);
    if (bag.array.size() == 3u) ++spentBoth;
    else EXPECT_EQ(bag.array, std::vector<int32_t>{0});
  }
  EXPECT_GT(spentBoth, 0);
  EXPECT_LT(spentBoth, 40);
}
