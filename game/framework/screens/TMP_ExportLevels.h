#pragma once
// A developer's component: placed in a scene, it appends the Russian texts of
// every main-line level to "text-tasks-ru.txt" in the data folder as soon as
// the scene starts. It changes nothing in the game.
#include <optional>
#include <string>

#include "game/data/DataHooks.h"
#include "game/data/StringLocalized.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class TMP_ExportLevels : public ObjBase {
 public:
  static constexpr const char* kFileName = "text-tasks-ru.txt";

  void OnFirstFrame() override;

  // "Levels:\n", then per main-line level "\nid: ...\ntitle: ...\nintro: ...\nfinish: ...\nfail: ...\n".
  static std::string getTexts(Language language);
  // The pair's text of that language; nothing for Unknown.
  static std::optional<std::string> getStr(const StringLocalized& str, Language language);
  // Appends `text` to the data-folder file (a new file starts with the UTF-8 byte-order mark).
  // False, with an error line, when it cannot be written.
  static bool saveText(const std::string& fileName, const std::string& text);
};

}  // namespace game
