#pragma once

// The few shared values the data layer needs from the game shell. Until the
// shell exists they live here as plain values; the shell's static services
// read and write these same values (and set the root hook) so that this
// folder never has to reach up into the shell.

#include <functional>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace game {

// The interface language. Stored in the account as its member name.
enum class Language { Unknown = 0, Russian = 1, English = 2 };

// Member names as they appear in stored files and scene settings.
const char* languageName(Language value);
// The member named `text` ("Unknown", "Russian", "English"); false when none.
bool parseLanguageName(const std::string& text, Language& out);

struct DataHooks {
  // The current interface language; Unknown until someone sets it.
  static Language language;

  // Sends a message to the root's message routing. Empty while no root exists;
  // the shell sets it when the root is created and clears it when it goes.
  static std::function<void(const std::string&)> sendToRoot;

  // Debug outputs that deliberately write nothing.
  template <class... Args>
  static void OutDebug(const Args&...) {}
  template <class... Args>
  static void OutDebugWarning(const Args&...) {}
};

}  // namespace game

ENGINE_ENUM_NAMES(game::Language, {"Unknown", game::Language::Unknown},
                  {"Russian", game::Language::Russian}, {"English", game::Language::English})
