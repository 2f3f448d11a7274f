#pragma once
// The texts a child sees now (canvas texts and bitmap texts on active objects)
// that hold a key the text table was asked for and could not find.
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Canvas.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/sprites/ObjectText.h"

namespace testing_support {

// Whether `text` holds `key` as a whole word (not inside a longer word).
inline bool holdsWord(const std::string& text, const std::string& key) {
  auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const size_t end = at + key.size();
    if ((at == 0 || !isWord(text[at - 1])) && (end == text.size() || !isWord(text[end]))) return true;
  }
  return false;
}

inline std::vector<std::string> missedKeysShown(engine::World& world) {
  const std::set<std::string>& missed = game::RecordLocalization::Misses();
  std::vector<std::string> out;
  if (missed.empty()) return out;
  std::vector<std::string> shown;
  for (engine::CanvasText* t : world.findComponents<engine::CanvasText>())
    if (t->enabled()) shown.push_back(t->text);
  for (game::ObjectText* t : world.findComponents<game::ObjectText>())
    if (t->enabled()) shown.push_back(t->currentText());
  for (const std::string& text : shown)
    for (const std::string& key : missed)
      if (!key.empty() && holdsWord(text, key)) out.push_back(text);
  return out;
}

}  // namespace testing_support
