// The letter mixer of the word game: a lower-case permutation that never gives
// distinct letters back in their order, its tries, and the shares of "abc".
#include "game/games/tap_throw/WordMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Random.h"

namespace {

using game::WordMixer;

// Takes its argument by copy, so the caller's word stays as it was. Two words that sort to the
// same string hold the same letters in the same numbers.
std::u16string sorted(std::u16string s) {
  std::sort(s.begin(), s.end());
  return s;
}

TEST(WordMixer, GivesALowerCasePermutationThatNeverKeepsDistinctLettersInOrder) {
  engine::Random::global().seed(7);
  const std::u16string words[] = {u"abc", u"КОТ", u"Нфт", u"abcd", u"ПОДАРОК", u"аб", u"xyzw"};
  for (const std::u16string& word : words) {
    for (int k = 0; k < 200; ++k) {
      const std::u16string mixed = WordMixer::Mix(word);
      const std::u16string lower = WordMixer::toLower(word);
      ASSERT_EQ(sorted(mixed), sorted(lower));
      // The counter is static and describes the latest Mix call, so it has to be read before the
      // next one.
      ASSERT_GE(WordMixer::iteration, 1);
      ASSERT_LE(WordMixer::iteration, WordMixer::kMaxTries);
      // All these words but ПОДАРОК have distinct letters; its first letter
      // still always moves, as position 0 takes a letter of the second half.
      ASSERT_NE(mixed, lower);
    }
  }
}

// Such a word has a single arrangement, so getting it back must not count as a failed try.
TEST(WordMixer, EmptyAndOneLetterWordsTakeOneTry) {
  for (const std::u16string& word : {std::u16string(), std::u16string(u"Я"), std::u16string(u"q")}) {
    EXPECT_EQ(WordMixer::Mix(word), WordMixer::toLower(word));
    EXPECT_EQ(WordMixer::iteration, 1);
  }
}

TEST(WordMixer, RepeatedLettersRetryUpToFiveTimes) {
  engine::Random::global().seed(3);
  int most = 0;
  for (int k = 0; k < 500; ++k) {
    const std::u16string mixed = WordMixer::Mix(u"aab");
    most = std::max(most, WordMixer::iteration);
    // Stopping below the limit means the last try differed from the word. At the limit the result
    // may still be "aab", so nothing is claimed about it.
    if (WordMixer::iteration < WordMixer::kMaxTries) {
      EXPECT_NE(mixed, u"aab");
    }
  }
  EXPECT_GT(most, 1) << "a try that gives the word back is repeated";
  EXPECT_LE(most, WordMixer::kMaxTries);
  EXPECT_TRUE(WordMixer::checkWordSet(u"xabcx", u"abc"));
  EXPECT_FALSE(WordMixer::checkWordSet(u"acb", u"abc"));
  EXPECT_FALSE(WordMixer::checkWordSet(u"ab", u"ab"));
}

TEST(WordMixer, ThreeDifferentLettersComeOutInTheirShares) {
  engine::Random::global().seed(11);
  constexpr int kRuns = 9000;
  std::map<std::u16string, int> seen;
  for (int k = 0; k < kRuns; ++k) {
    ++seen[WordMixer::Mix(u"ABC")];
    // One try each time means no retry skews the shares measured below.
    ASSERT_EQ(WordMixer::iteration, 1);
  }
  const std::map<std::u16string, double> shares = {{u"bac", 1 / 9.0}, {u"bca", 2 / 9.0}, {u"cba", 2 / 9.0},
                                                   {u"cab", 4 / 9.0}};
  // Compared before the loop, because seen[word] would insert a missing arrangement with count 0.
  // It also catches a fifth arrangement, which the loop would not look at. Of 9000 runs about 1000
  // should give "bac" and 4000 "cab", each within 180.
  EXPECT_EQ(seen.size(), shares.size());
  for (const auto& [word, share] : shares)
    EXPECT_NEAR(seen[word] / static_cast<double>(kRuns), share, 0.02) << std::string(word.begin(), word.end());
}

TEST(WordMixer, TheAlternativeMixersGivePermutationsAndTheFallbacksNeverTheWord) {
  engine::Random::global().seed(5);
  using Mixer = std::u16string (*)(const std::u16string&);
  const std::pair<const char*, Mixer> mixers[] = {{"Mix1", WordMixer::Mix1}, {"Mix2", WordMixer::Mix2},
                                                  {"Mix3", WordMixer::Mix3}, {"Mix4", WordMixer::Mix4},
                                                  {"Mix5", WordMixer::Mix5}};
  for (const auto& [name, mix] : mixers)
    for (const std::u16string& word : {std::u16string(u"конфета"), std::u16string(u"ab"), std::u16string(u"x")})
      for (int k = 0; k < 50; ++k) {
        const std::u16string mixed = mix(word);
        ASSERT_EQ(sorted(mixed), sorted(word)) << name;
        // Only these two must differ from the word; the others may return it. One letter has no
        // other order.
        if ((mix == WordMixer::Mix1 || mix == WordMixer::Mix4) && word.size() > 1) {
          ASSERT_NE(mixed, word) << name;
        }
      }
  // Entries are matched by number, not letter: 0 stands at indexes 0 and 2, and the later one is
  // expected. Below, an equal letter with another number finds nothing.
  EXPECT_EQ(WordMixer::getIndex({{0, u'a'}, {2, u'b'}, {0, u'c'}}, {0, u'z'}), 2);
  EXPECT_EQ(WordMixer::getIndex({{1, u'a'}}, {0, u'a'}), -1);
}

}  // namespace
