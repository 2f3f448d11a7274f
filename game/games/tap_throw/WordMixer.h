#pragma once
// Shuffles the few letters of a word that the word game mixes. Mix lower-cases
// the word and exchanges each letter of its first half with one at or after
// the middle, trying again (five tries at most) while the result still holds
// three consecutive letters of the word in their order.
#include <string>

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

  // Lower case of Latin and Cyrillic letters; anything else stays.
  static char16_t toLower(char16_t c);
  static std::u16string toLower(const std::u16string& s);
};

}  // namespace game
