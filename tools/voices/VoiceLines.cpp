/*
 * Collects what is to be spoken, as pairs of clip name and text, from the compiled-in level table
 * and from JSON scene files. sceneLines walks the parsed document with eachObject and picks out
 * three component types; puzzle pieces only refer to their word, so findObject and wordOf look it
 * up elsewhere in the same document. Neither source vets clip names or looks for duplicates:
 * mergeLines does that for both, so lists need to pass through it before a clip name becomes a
 * file path.
 */
#include "tools/voices/VoiceLines.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/LEVELS.h"

namespace tools {

namespace {

using Json = nlohmann::json;

// Falls back to English when the Russian text is missing or empty, and to an empty string without
// either, which mergeLines then drops.
std::string russian(const game::StringLocalized& s) {
  if (s.ru && !s.ru->empty()) return *s.ru;
  return s.en.value_or("");
}

// A missing key and a value of another type both read as empty, so callers test only for
// emptiness.
std::string text(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Calls fn on every JSON object of the document (components and template
// overrides alike), depth first, in file order.
void eachObject(const Json& j, const std::function<void(const Json&, const std::string&)>& fn,
                const std::string& pointer = "") {
  if (j.is_object()) {
    fn(j, pointer);
    // nlohmann::json keeps an object's keys sorted, so members come in key order while array items
    // keep the file's order. The pointer grows along the way, as in /objects/0/components/1.
    for (auto it = j.begin(); it != j.end(); ++it) eachObject(it.value(), fn, pointer + "/" + it.key());
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) eachObject(j[i], fn, pointer + "/" + std::to_string(i));
  }
}

// The scene object a setting names: by id, else by path of names from a root
// ("menu/word"), else the first object of that name.
const Json* findObject(const Json& doc, const std::string& ref) {
  const Json* byName = nullptr;
  const Json* byId = nullptr;
  eachObject(doc, [&](const Json& o, const std::string&) {
    // Only nodes with components or children count as scene objects, so a component that happens
    // to have a matching name is passed over.
    if (!o.contains("components") && !o.contains("children")) return;
    if (!byId && text(o, "id") == ref) byId = &o;
    if (!byName && text(o, "name") == ref) byName = &o;
  });
  if (byId) return byId;
  if (ref.find('/') != std::string::npos && doc.contains("objects") && doc["objects"].is_array()) {
    const Json* level = &doc["objects"];
    const Json* found = nullptr;
    std::stringstream parts(ref);
    for (std::string part; std::getline(parts, part, '/');) {
      // Reset at each step so that running out of children is a miss and does not return the
      // parent. For "menu/word", menu is sought among the roots, then word among menu's children;
      // the first object of a name is followed without trying its namesakes.
      found = nullptr;
      if (!level || !level->is_array()) break;
      for (const Json& o : *level)
        if (o.is_object() && text(o, "name") == part) {
          found = &o;
          break;
        }
      if (!found) break;
      level = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    if (found) return found;
  }
  return byName;
}

// The word a text object shows: a canvas text's text, a bitmap text's Russian text.
std::string wordOf(const Json& object) {
  const Json& components = object.value("components", Json::array());
  if (!components.is_array()) return {};
  // The first text component decides, even if its text is empty.
  for (const Json& c : components) {
    if (!c.is_object()) continue;
    const std::string type = text(c, "type");
    if (type == "CanvasText") return text(c, "text");
    if (type == "ObjectText" || type == "ObjectTextMaterial") {
      std::string ru = text(c, "textRus");
      return ru.empty() ? text(c, "text") : ru;
    }
  }
  return {};
}

// Compares whole path parts, so "sounds/../x" is refused while "a..b" passes.
bool safeClip(const std::string& clip) {
  if (clip.empty()) return false;
  std::filesystem::path p(clip);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace

std::vector<VoiceLine> levelTableLines() {
  std::vector<VoiceLine> out;
  for (const game::LEVELS::Levels* line : game::LEVELS::levels_set())
    for (const game::RecordLevel& l : *line) {
      const std::string source = "level " + l.id;
      out.push_back({"sounds/" + l.audio_intro, russian(l.txt_intro), source + " intro"});
      out.push_back({"sounds/" + l.audio_finish, russian(l.txt_finish), source + " finish"});
      out.push_back({"sounds/" + l.audio_fail, russian(l.txt_fail), source + " fail"});
    }
  return out;
}

std::vector<VoiceLine> sceneLines(const std::filesystem::path& sceneFile) {
  std::ifstream in(sceneFile, std::ios::binary);
  if (!in) {
    engine::log::error("voices: cannot read " + sceneFile.string());
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  Json doc = Json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded()) {
    engine::log::error("voices: " + sceneFile.string() + " is not JSON; its lines are left out");
    return {};
  }
  const std::string file = sceneFile.filename().string();
  std::vector<VoiceLine> out;
  eachObject(doc, [&](const Json& c, const std::string& pointer) {
    const std::string type = text(c, "type");
    const std::string where = file + ":" + pointer;
    if (type == "DemoLevel") {
      const struct {
        const char* text;
        const char* clip;
      } parts[] = {{"intro", "audioIntro"}, {"finish", "audioFinish"}, {"fail", "audioFail"}};
      for (const auto& p : parts) {
        const std::string clip = text(c, p.clip);
        if (clip.empty()) continue;
        out.push_back({"sounds/" + clip, text(c, p.text), where + "/" + p.text});
      }
    } else if (type == "ObjectInfo") {
      // An item's task line, spoken in Russian under its Russian clip name.
      std::string clip = text(c, "audio_rus");
      if (clip.empty()) return;
      // Both endings are 4 characters long, hence the fixed cut: "sounds/cat.wav" becomes
      // "sounds/cat".
      for (const char* ext : {".wav", ".ogg"})
        if (clip.ends_with(ext)) clip.resize(clip.size() - 4);
      out.push_back({clip, text(c, "txt_rus"), where});
    } else if (type == "GamePuzzle_Info") {
      std::string clip = text(c, "audio");
      if (clip.empty()) return;
      for (const char* ext : {".wav", ".ogg"})
        if (clip.ends_with(ext)) clip.resize(clip.size() - 4);
      std::string word;
      // The first reference that yields a word wins; one that names nothing, or an object without
      // text, falls through to the next.
      for (const char* key : {"text", "worldText"}) {
        const std::string ref = text(c, key);
        if (ref.empty()) continue;
        if (const Json* o = findObject(doc, ref)) word = wordOf(*o);
        if (!word.empty()) break;
      }
      if (word.empty()) {
        engine::log::warning("voices: " + where + ": the word of \"" + clip + "\" has no text to speak");
        return;
      }
      out.push_back({clip, word, where});
    }
  });
  return out;
}

std::vector<VoiceLine> mergeLines(const std::vector<std::vector<VoiceLine>>& lists) {
  std::vector<VoiceLine> out;
  std::map<std::string, size_t> seen;
  for (const auto& list : lists)
    for (const VoiceLine& l : list) {
      if (!safeClip(l.clip)) {
        engine::log::error("voices: " + l.source + ": the clip name \"" + l.clip + "\" is not a name in the pack");
        continue;
      }
      if (l.text.empty()) {
        engine::log::warning("voices: " + l.source + ": no text for \"" + l.clip + "\"");
        continue;
      }
      // seen maps a clip name to its index in out; an index stays valid while out grows, where a
      // pointer would not. Lines with empty text were skipped above, so they do not claim a name
      // that a later line could fill.
      auto [at, added] = seen.emplace(l.clip, out.size());
      if (added) {
        out.push_back(l);
      } else if (out[at->second].text != l.text) {
        engine::log::warning("voices: " + l.source + ": \"" + l.clip + "\" already speaks the text of " +
                             out[at->second].source + "; this one is left out");
      }
    }
  return out;
}

}  // namespace tools
