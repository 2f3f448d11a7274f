#pragma once
// Shuffles the few letters of a word that the word game mixes. Mix lower-cases
// the word and exchanges each letter of its first half with one at or after
// the middle, trying again (five tries at most) while the result still holds
// three consecutive letters of the word in their order.
#include <string>
#include <vector>

namespace game {

class WordMixer {
 public:
  WordMixer() = delete;
  static constexpr int kMaxTries = 5;

  // Tries made by the last Mix.
  static int iteration;

  // The mixed word, in lower case.
  static std::u16string Mix(const std::u16string& word);
  // One mixing with its retries; counts on `iteration`.
  static std::u16string Mix6(const std::u16string& w);
  // Whether `word` holds any three consecutive letters of `source`.
  static bool checkWordSet(const std::u16string& word, const std::u16string& source);

  // Alternative mixers; the word game uses Mix. Each gives a permutation of
  // its input (Mix1 and Mix4 fall back to Mix when they give the word back).
  static std::u16string Mix1(const std::u16string& word);
  static std::u16string Mix2(const std::u16string& word);
  static std::u16string Mix3(const std::u16string& word);
  static std::u16string Mix4(const std::u16string& word);
  static std::u16string Mix5(const std::u16string& word);

  // A letter and its place in the word, for Mix1.
  struct CharItem {
    int id = 0;
    char16_t c = 0;
    bool mixed = false;
  };
  // The index of the last entry with the item's id; -1 when none.
  static int getIndex(const std::vector<CharItem>& list, const CharItem& item);

  // Lower case of Latin and Cyrillic letters; anything else stays.
  static char16_t toLower(char16_t c);
  static std::u16string toLower(const std::u16string& s);
};

}  // namespace game
