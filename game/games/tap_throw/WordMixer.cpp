/*
 * Produces scrambled versions of a word by exchanging or redrawing its letters with the global
 * random source. Mix is the main path: it lower-cases the word, resets the shared try counter and
 * lets Mix6 shuffle until checkWordSet finds no surviving run of three letters or the tries run
 * out. The other mixers work on the word as given, and two of them turn to Mix when chance returns
 * the same word.
 */
#include "game/games/tap_throw/WordMixer.h"

#include <cmath>
#include <utility>

#include "engine/core/Random.h"

namespace game {

int WordMixer::iteration = 0;

char16_t WordMixer::toLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);  // А..Я
  // Ё (0x0401) becomes ё (0x0451); this block lies 0x50 below its lower case, not 0x20 like А..Я.
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);  // Ѐ..Џ, Ё among them
  return c;
}

std::u16string WordMixer::toLower(const std::u16string& s) {
  std::u16string out(s);
  for (char16_t& c : out) c = toLower(c);
  return out;
}

std::u16string WordMixer::Mix(const std::u16string& word) {
  // Mix6 only counts up, so without this reset a later word would start with its tries already
  // used.
  iteration = 0;
  return Mix6(toLower(word));
}

std::u16string WordMixer::Mix6(const std::u16string& w) {
  auto& random = engine::Random::global();
  const int n = static_cast<int>(w.size());
  const float half = static_cast<float>(n) / 2;
  std::u16string chars;
  do {
    ++iteration;
    chars = w;
    // For five letters this is 3, so places 0, 1 and 2 are each exchanged once; place 2 is the
    // middle and may draw itself.
    const int firstHalf = (n + 1) / 2;
    for (int i = 0; i < firstHalf; ++i) {
      const float r = random.range(0, half);
      int j = static_cast<int>(std::floor(r + half));
      // With n = 5, r runs from 0 to 2.5 and j from 2 to 5; a draw at the very top would give 5,
      // one past the end.
      if (j >= n) j = n - 1;
      std::swap(chars[static_cast<size_t>(i)], chars[static_cast<size_t>(j)]);
    }
  } while (checkWordSet(chars, w) && iteration < kMaxTries);
  return chars;
}

bool WordMixer::checkWordSet(const std::u16string& word, const std::u16string& source) {
  // For "house" the runs are "hou", "ous" and "use", so "useho" counts as too close. A source
  // shorter than three letters has no run and gives false.
  for (size_t i = 0; i + 3 <= source.size(); ++i)
    if (word.find(source.substr(i, 3)) != std::u16string::npos) return true;
  return false;
}

namespace {
// floor(n / 3) exchanges of two places drawn independently (they may coincide).
void randomSwaps(std::u16string& w) {
  auto& random = engine::Random::global();
  const int n = static_cast<int>(w.size());
  for (int k = 0; k < n / 3; ++k)
    std::swap(w[static_cast<size_t>(random.below(n))], w[static_cast<size_t>(random.below(n))]);
}
}  // namespace

std::u16string WordMixer::Mix5(const std::u16string& word) {
  std::u16string w(word.rbegin(), word.rend());
  randomSwaps(w);
  return w;
}

std::u16string WordMixer::Mix4(const std::u16string& word) {
  auto& random = engine::Random::global();
  std::u16string left = word, out;
  while (!left.empty()) {
    const int i = random.below(static_cast<int>(left.size()));
    out += left[static_cast<size_t>(i)];
    left.erase(left.begin() + i);
  }
  // A single letter has no other order, so it is returned directly. The fallback result is in
  // lower case, unlike the normal one.
  if (out == word && word.size() > 1) return Mix(word);
  return out;
}

std::u16string WordMixer::Mix3(const std::u16string& word) {
  std::u16string w = word;
  // "abcde" becomes "badce": neighbours trade places and an odd last letter stays until the random
  // swaps.
  for (size_t i = 0; i + 1 < w.size(); i += 2) std::swap(w[i], w[i + 1]);
  randomSwaps(w);
  return w;
}

std::u16string WordMixer::Mix2(const std::u16string& word) {
  auto& random = engine::Random::global();
  const int n = static_cast<int>(word.size());
  std::u16string w = word;
  for (int i = 0; i < n; ++i)
    for (int tries = 0; tries < n; ++tries) {
      const int j = random.below(n);
      if (word[static_cast<size_t>(j)] == word[static_cast<size_t>(i)]) continue;
      std::swap(w[static_cast<size_t>(i)], w[static_cast<size_t>(j)]);
      break;
    }
  return w;
}

int WordMixer::getIndex(const std::vector<CharItem>& list, const CharItem& item) {
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
    if (list[static_cast<size_t>(i)].id == item.id) return i;
  return -1;
}

std::u16string WordMixer::Mix1(const std::u16string& word) {
  auto& random = engine::Random::global();
  std::vector<CharItem> first, second;
  for (size_t i = 0; i < word.size(); ++i) first.push_back({static_cast<int>(i), word[i], false});
  second = first;
  for (size_t k = 0; k < word.size(); ++k) {
    const int a = random.below(static_cast<int>(first.size()));
    const CharItem item = first[static_cast<size_t>(a)];
    first.erase(first.begin() + a);
    // Letters are matched by id, not by character, so the right one of two equal letters is moved.
    const int b = getIndex(second, item);
    if (b >= 0) second.erase(second.begin() + b);
    second.insert(second.begin() + random.below(static_cast<int>(second.size())), item);
  }
  std::u16string out;
  for (const CharItem& item : second) out += item.c;
  if (out == word) return Mix(word);
  return out;
}

}  // namespace game
