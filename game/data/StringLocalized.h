#pragma once
// A text in the two interface languages, with the key it is looked up by.
// Any of the three may be absent: level texts carry no key and often no English.
#include <array>
#include <optional>
#include <string>

namespace game {

struct StringLocalized {
  static constexpr const char* kXmlName = "StringLocalized";

  std::optional<std::string> key;
  std::optional<std::string> en;
  std::optional<std::string> ru;

  template <class V>
  void fields(V& v) {
    v("key", key);
    v("en", en);
    v("ru", ru);
  }

  // The Russian text when the current language is Russian, else the English one.
  std::optional<std::string> getString() const;
  // English first, then Russian.
  std::array<std::optional<std::string>, 2> getStringSet() const { return {en, ru}; }

  // A pair without key: each text followed by the suffix (an absent text counts as empty).
  static StringLocalized Summ(const StringLocalized& strLoc, const std::string& suff);
  // A pair without key: the English texts joined, the Russian texts joined, first pair first.
  static StringLocalized Summ(const StringLocalized& strLoc1, const StringLocalized& strLoc2);

  // "[" + en + ", " + ru + "]"
  std::string ToString() const;

  bool operator==(const StringLocalized&) const = default;
};

}  // namespace game
