/*
 * Defines the shared language value and the root hook, and converts languages to and from their
 * stored names; matching is case-sensitive, and a failed parse leaves `out` untouched.
 */
#include "game/data/DataHooks.h"

namespace game {

Language DataHooks::language = Language::Unknown;
std::function<void(const std::string&)> DataHooks::sendToRoot;

const char* languageName(Language value) {
  switch (value) {
    case Language::Russian: return "Russian";
    case Language::English: return "English";
    case Language::Unknown: break;
  }
  // Reached for Unknown and for a value outside the enum.
  return "Unknown";
}

bool parseLanguageName(const std::string& text, Language& out) {
  if (text == "Unknown") { out = Language::Unknown; return true; }
  if (text == "Russian") { out = Language::Russian; return true; }
  if (text == "English") { out = Language::English; return true; }
  return false;
}

}  // namespace game
