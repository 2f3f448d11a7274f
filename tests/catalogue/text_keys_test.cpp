// Every interface text the code and the scenes ask for by key is in the
// built-in or the packaged table, so that no screen shows a raw key. The keys
// are read from the sources and the scene files, so a new lookup joins the
// check without being listed here.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "engine/io/Files.h"
#include "game/data/RecordLocalization.h"
#include "game/data/XmlMapping.h"

namespace {

namespace fs = std::filesystem;
using game::RecordLocalization;
using Table = RecordLocalization::Table;
using json = nlohmann::json;

// Literal keys handed to a lookup in the code: getStringLoc("k"), the games'
// loc("k"), a result caption GameWin(stars, "k", value) and the reminder keys.
void keysOfSource(const std::string& text, std::set<std::string>& keys) {
  static const std::regex lookups[] = {
      std::regex(R"(getStringLoc\(\s*"([^"]+)\")"),
      std::regex(R"(\bloc\(\s*"([^"]+)\")"),
      std::regex(R"(GameWin\(\s*[\w>.\-]+(?:\(\))?\s*,\s*"([^"]+)\")"),
      std::regex(R"("(push-[a-z0-9-]+)\")"),
  };
  // std::regex is slow in a debug build: only files that look anything up are scanned.
  if (text.find("loc(") == std::string::npos && text.find("Loc(") == std::string::npos &&
      text.find("GameWin(") == std::string::npos && text.find("\"push-") == std::string::npos)
    return;
  for (const std::regex& r : lookups)
    for (std::sregex_iterator it(text.begin(), text.end(), r), end; it != end; ++it) keys.insert((*it)[1].str());
}

// Keys in a scene's settings: the text of a CanvasText that a TextLocalized
// translates, and the hint key of a quest item.
void keysOfScene(const json& node, std::set<std::string>& keys) {
  if (node.is_array()) {
    for (const json& item : node) keysOfScene(item, keys);
    return;
  }
  if (!node.is_object()) return;
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    bool localized = false;
    for (const json& c : *comps) localized |= c.value("type", "") == "TextLocalized";
    if (localized)
      for (const json& c : *comps)
        if (c.value("type", "") == "CanvasText") keys.insert(c.value("text", ""));
  }
  if (auto hint = node.find("message_notready_key"); hint != node.end() && hint->is_string())
    keys.insert(hint->get<std::string>());
  for (const auto& [name, value] : node.items()) keysOfScene(value, keys);
}

bool holds(const Table& table, const std::string& key) {
  for (const auto& s : table)
    if ((s.key && *s.key == key) || (s.en && *s.en == key)) return s.en && !s.en->empty() && s.ru && !s.ru->empty();
  return false;
}

template <class F>
void eachFile(const fs::path& root, const std::set<std::string>& exts, F&& f) {
  if (!fs::is_directory(root)) return;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && exts.count(e.path().extension().string()))
      if (auto text = engine::io::readFile(e.path())) f(e.path(), *text);
}

TEST(TextKeys, EveryKeyLookedUpIsInATable) {
  std::set<std::string> codeKeys, sceneKeys;
  for (const char* dir : {"game", "app"})
    eachFile(fs::path(PROJECT_SOURCE_DIR) / dir, {".cpp", ".h"},
             [&](const fs::path&, const std::string& text) { keysOfSource(text, codeKeys); });
  for (const fs::path& root : {fs::path(PROJECT_SOURCE_DIR) / "content", fs::path(PROJECT_BINARY_DIR) / "content"})
    for (const char* dir : {"scenes", "templates"})
      eachFile(root / dir, {".json"}, [&](const fs::path& file, const std::string& text) {
        const json scene = json::parse(text, nullptr, false);
        ASSERT_FALSE(scene.is_discarded()) << file;
        keysOfScene(scene, sceneKeys);
      });
  // The scan itself works: keys of the code, of a result caption and of the consent screen.
  for (const char* known : {"time", "score", "push-day7-title", "overtake", "mistakes"})
    EXPECT_TRUE(codeKeys.count(known)) << known << " not found in the code";
  EXPECT_TRUE(sceneKeys.count("txt_gdpr"));

  auto packagedText = engine::io::readFile(fs::path(PROJECT_SOURCE_DIR) / "content/xml/reri.xml");
  ASSERT_TRUE(packagedText);
  auto packaged = game::xml::fromXmlText<Table>(*packagedText);
  ASSERT_TRUE(packaged);
  for (const auto* keys : {&codeKeys, &sceneKeys})
    for (const std::string& key : *keys)
      EXPECT_TRUE(holds(RecordLocalization::BuiltIn(), key) || holds(*packaged, key))
          << "\"" << key << "\" is looked up (" << (keys == &codeKeys ? "code" : "scenes")
          << ") but no table has it in both languages";
}

}  // namespace
