/*
 * Picks the text for the current language and joins or prints pairs, treating an absent text as
 * empty when building new ones.
 */
#include "game/data/StringLocalized.h"

#include "game/data/DataHooks.h"

namespace game {

// An absent text stays absent: the other language is not used in its place.
std::optional<std::string> StringLocalized::getString() const {
  return DataHooks::language == Language::Russian ? ru : en;
}

StringLocalized StringLocalized::Summ(const StringLocalized& strLoc, const std::string& suff) {
  StringLocalized s;
  s.en = strLoc.en.value_or("") + suff;
  s.ru = strLoc.ru.value_or("") + suff;
  return s;
}

StringLocalized StringLocalized::Summ(const StringLocalized& strLoc1, const StringLocalized& strLoc2) {
  StringLocalized s;
  s.en = strLoc1.en.value_or("") + strLoc2.en.value_or("");
  s.ru = strLoc1.ru.value_or("") + strLoc2.ru.value_or("");
  return s;
}

std::string StringLocalized::ToString() const {
  std::string out = "[";
  out += en.value_or("");
  out += ", ";
  out += ru.value_or("");
  out += ']';
  return out;
}

}  // namespace game
