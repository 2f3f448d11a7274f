/*
 * Builds one text block from the main-line levels and appends it to a file in the data folder.
 * OnFirstFrame does both steps in a row and ignores the result of the save, so a failure shows
 * only in the log. Each start of the scene adds another whole block after the earlier ones.
 */
#include "game/framework/screens/TMP_ExportLevels.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/LEVELS.h"
#include "game/data/XMLStoreClass.h"

namespace game {

void TMP_ExportLevels::OnFirstFrame() { saveText(kFileName, getTexts(Language::Russian)); }

std::optional<std::string> TMP_ExportLevels::getStr(const StringLocalized& str, Language language) {
  switch (language) {
    case Language::English: return str.en;
    case Language::Russian: return str.ru;
    case Language::Unknown: break;
  }
  return std::nullopt;
}

std::string TMP_ExportLevels::getTexts(Language language) {
  std::string out = "Levels:\n";
  for (const RecordLevel& level : LEVELS::GetLevels(GameType::MAIN)) {
    out += "\nid: " + level.id;
    // A text that is absent leaves its label with nothing after it, so each level keeps the same
    // five lines.
    out += "\ntitle: " + getStr(level.txt_title, language).value_or("");
    out += "\nintro: " + getStr(level.txt_intro, language).value_or("");
    out += "\nfinish: " + getStr(level.txt_finish, language).value_or("");
    out += "\nfail: " + getStr(level.txt_fail, language).value_or("");
    out += "\n";
  }
  return out;
}

bool TMP_ExportLevels::saveText(const std::string& fileName, const std::string& text) {
  const std::filesystem::path path = XMLStoreClass::filePath(fileName);
  std::error_code ec;
  // This has to be asked before the stream is opened, because opening creates the file and the
  // byte-order mark would then be left out.
  const bool isNew = !std::filesystem::exists(path, ec);
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (file) {
    if (isNew) file << "\xEF\xBB\xBF";
    file << text;
    // Flushing first brings out write errors still held back by the buffer, so the test below sees
    // them.
    file.flush();
  }
  if (!file) {
    engine::log::error("TMP_ExportLevels: cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::TMP_ExportLevels, game::ObjBase, "TMP_ExportLevels") {}
