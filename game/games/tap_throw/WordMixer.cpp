#include "game/games/tap_throw/WordMixer.h"

#include <cmath>
#include <utility>

#include "engine/core/Random.h"

namespace game {

int WordMixer::iteration = 0;

char16_t WordMixer::toLower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<char16_t>(c + 0x20);  // А..Я
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);  // Ѐ..Џ, Ё among them
  return c;
}

std::u16string WordMixer::toLower(const std::u16string& s) {
  std::u16string out(s);
  for (char16_t& c : out) c = toLower(c);
  return out;
}

std::u16string WordMixer::Mix(const std::u16string& word) {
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
    const int firstHalf = (n + 1) / 2;
    for (int i = 0; i < firstHalf; ++i) {
      const float r = random.range(0, half);
      int j = static_cast<int>(std::floor(r + half));
      if (j >= n) j = n - 1;
      std::swap(chars[static_cast<size_t>(i)], chars[static_cast<size_t>(j)]);
    }
  } while (checkWordSet(chars, w) && iteration < kMaxTries);
  return chars;
}

bool WordMixer::checkWordSet(const std::u16string& word, const std::u16string& source) {
  for (size_t i = 0; i + 3 <= source.size(); ++i)
    if (word.find(source.substr(i, 3)) != std::u16string::npos) return true;
  return false;
}

}  // namespace game
