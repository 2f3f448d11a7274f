/*
 * Finds an atlas's property-list description, loads it once and turns its "frames" entries into
 * picture records. init stores the name and hands it to load, which gets a content path from
 * descriptionPath, parses the text and keeps the root only when it is a dictionary. getItem and
 * getItemList read that table through getHashTable, and TextureMapItem::init parses the texts of
 * one entry into numbers. Look-ups before a successful load give nothing, so init or load has to
 * come first.
 */
#include "game/framework/sprites/TextureMapPlist.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

using engine::Rect;
using engine::Vec2;
using engine::io::PlistValue;

namespace {

// The numbers of a "{{x,y},{w,h}}" or "{x,y}" text, at most `count` of them.
// A number beyond TextureMapItem::kMaxExtent (or not finite) is held at the
// bound (0 when not a number) and `clamped` is set.
void readNumbers(const std::string& text, float* out, int count, bool* clamped = nullptr) {
  // Works on a copy with the braces blanked, which leaves a plain comma list: "{{1,2},{30,40}}"
  // splits into parts that strtod reads as 1, 2, 30 and 40, skipping the blanks in front. Slots of
  // `out` beyond the last part are not written, so the caller must zero them first.
  std::string t = text;
  for (char& c : t)
    if (c == '{' || c == '}') c = ' ';
  std::stringstream parts(t);
  std::string part;
  for (int i = 0; i < count && std::getline(parts, part, ','); ++i) {
    const char* s = part.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s) v = 0;
    const double bound = TextureMapItem::kMaxExtent;
    // Written as a negated <= because a comparison with NaN is false, so NaN enters this branch
    // together with too large and infinite values. copysign keeps the side: -1e9 becomes -65536.
    if (!(std::fabs(v) <= bound)) {
      v = std::isnan(v) ? 0.0 : std::copysign(bound, v);
      if (clamped) *clamped = true;
    }
    out[i] = static_cast<float>(v);
  }
}

const std::string& stringOf(const PlistValue& dict, const char* key) {
  // Static, because the function returns a reference and a missing key still needs a string that
  // outlives the call.
  static const std::string empty;
  const PlistValue* v = dict.find(key);
  return v ? v->asString() : empty;
}

bool boolOf(const PlistValue& dict, const char* key) {
  const PlistValue* v = dict.find(key);
  return v && v->asBool();
}

std::string pairText(Vec2 v) {
  std::ostringstream o;
  o << "(" << v.x << ", " << v.y << ")";
  return o.str();
}

std::string rectText(Rect r) {
  std::ostringstream o;
  o << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
  return o.str();
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test comes first: with a shorter `s` the unsigned subtraction would wrap round.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Rect TextureMapItem::parseRect(const std::string& text, bool* clamped) {
  float n[4] = {0, 0, 0, 0};
  readNumbers(text, n, 4, clamped);
  return {n[0], n[1], n[2], n[3]};
}

Vec2 TextureMapItem::parsePair(const std::string& text, bool* clamped) {
  float n[2] = {0, 0};
  readNumbers(text, n, 2, clamped);
  return {n[0], n[1]};
}

bool TextureMapItem::init(const std::string& name, const PlistValue* hash) {
  picName = name;
  if (!hash) return true;
  // One flag serves all five parses: readNumbers sets it but does not reset it, so one held number
  // anywhere makes the result false.
  bool clamped = false;
  spriteColorRect = parseRect(stringOf(*hash, "spriteColorRect"), &clamped);
  spriteOffset = parsePair(stringOf(*hash, "spriteOffset"), &clamped);
  spriteSize = parsePair(stringOf(*hash, "spriteSize"), &clamped);
  spriteSourceSize = parsePair(stringOf(*hash, "spriteSourceSize"), &clamped);
  spriteTrimmed = boolOf(*hash, "spriteTrimmed");
  textureRect = parseRect(stringOf(*hash, "textureRect"), &clamped);
  textureRotated = boolOf(*hash, "textureRotated");
  return !clamped;
}

Vec2 TextureMapItem::GetTextureSize() const {
  // A rotated picture stored 50 wide and 30 high stands upright as 30 x 50.
  return textureRotated ? Vec2{textureRect.height, textureRect.width} : Vec2{textureRect.width, textureRect.height};
}

std::string TextureMapItem::ToString() const {
  return "TextureMapItem[ picture=" + picName + ", spriteColorRect=" + rectText(spriteColorRect) +
         ", spriteOffset=" + pairText(spriteOffset) + ", spriteSize=" + pairText(spriteSize) +
         ", spriteSourceSize=" + pairText(spriteSourceSize) + ", spriteTrimmed=" + (spriteTrimmed ? "True" : "False") +
         ", textureRect=" + rectText(textureRect) + ", textureRotated=" + (textureRotated ? "True" : "False") + "]";
}

std::string TextureMapPlist::descriptionPath(engine::World& world, const std::string& name) {
  if (name.empty()) return {};
  auto& content = world.content();
  if (endsWith(name, ".plist")) return content.exists(name) ? name : std::string();
  // With the ending cut, "hero.png" and "hero" both look for "hero.plist" first.
  std::string stem = endsWith(name, ".png") ? name.substr(0, name.size() - 4) : name;
  if (content.exists(stem + ".plist")) return stem + ".plist";
  // Only a stem without a slash is tried in the folders, "atlases/" before "fonts/"; "ui/hero" is
  // found as "ui/hero.plist" or not at all.
  if (stem.find('/') == std::string::npos) {
    for (const char* folder : {"atlases/", "fonts/"}) {
      std::string p = folder + stem + ".plist";
      if (content.exists(p)) return p;
    }
  }
  return {};
}

void TextureMapPlist::init(const std::string& name) {
  if (engine::World* world = engine::World::current()) {
    init(*world, name);
    return;
  }
  if (name.empty()) {
    engine::log::info("------ TextureMapPlist: flistFileName == NULL");
    return;
  }
  plistFileName = name;
  load(name);
}

void TextureMapPlist::init(engine::World& world, const std::string& name) {
  if (name.empty()) {
    engine::log::info("------ TextureMapPlist: flistFileName == NULL");
    return;
  }
  // Stored before loading, so the atlas keeps its name even when the read fails.
  plistFileName = name;
  load(world, name);
}

void TextureMapPlist::load(const std::string& filename) {
  if (engine::World* world = engine::World::current()) {
    load(*world, filename);
    return;
  }
  if (hashTable.isNone())
    engine::log::error("TextureMapPlist: atlas description \"" + filename + "\" not found (no world)");
}

void TextureMapPlist::load(engine::World& world, const std::string& filename) {
  // A loaded table is not replaced here; after a failed load it is still None, so a later call
  // tries again.
  if (!hashTable.isNone()) return;
  const std::string path = descriptionPath(world, filename);
  auto text = path.empty() ? std::nullopt : world.content().readText(path);
  if (!text) {
    engine::log::error("TextureMapPlist: atlas description \"" + filename + "\" not found");
    return;
  }
  // Set before parsing, so sourcePath names the file even when its text turns out to be unusable.
  if (auto resolved = world.content().resolve(path)) sourcePath = resolved->string();
  std::string why;
  PlistValue root = engine::io::parsePropertyList(*text, &why);
  if (root.isNone()) {
    engine::log::error("TextureMapPlist: " + path + ": " + why);
    return;
  }
  if (!root.isDict()) {
    engine::log::error("TextureMapPlist: " + path + ": the root value is not a dictionary");
    return;
  }
  hashTable = std::move(root);
}

std::shared_ptr<TextureMapItem> TextureMapPlist::getItem(const std::string& itemName) const {
  const PlistValue* table = getHashTable();
  if (!table)
    engine::log::info("--------- TextureMapPlist: getItem: hashTable == null, itemName=" + itemName +
                      " in plistFileName=" + plistFileName);
  if (itemName.empty() || !table) return nullptr;
  const PlistValue* frames = table->find("frames");
  if (!frames || !frames->isDict()) return nullptr;
  const PlistValue* entry = frames->find(itemName);
  if (!entry || !entry->isDict()) return nullptr;
  auto item = std::make_shared<TextureMapItem>();
  // insert runs only when init had to hold a number, and its `second` is true just for the first
  // insertion of a name, so repeated look-ups warn once per picture. The record is returned either
  // way.
  if (!item->init(itemName, entry) && warnedItems_.insert(itemName).second)
    engine::log::warning("TextureMapPlist: " + (sourcePath.empty() ? plistFileName : sourcePath) + ": " + itemName +
                         " has a number beyond " + std::to_string(int(TextureMapItem::kMaxExtent)) +
                         " pixels; held at it");
  return item;
}

std::vector<std::shared_ptr<TextureMapItem>> TextureMapPlist::getItemList() const {
  std::vector<std::shared_ptr<TextureMapItem>> items;
  const PlistValue* table = getHashTable();
  if (!table) {
    engine::log::info("--------- TextureMapPlist: getItemList: hashTable == null");
    return items;
  }
  const PlistValue* frames = table->find("frames");
  if (!frames || !frames->isDict()) {
    engine::log::info("--------- TextureMapPlist: getItemList: hash == null");
    return items;
  }
  // Goes through getItem, so entries that are not dictionaries are left out and the list can be
  // shorter than "frames".
  for (const std::string& key : frames->keys())
    if (auto item = getItem(key)) items.push_back(std::move(item));
  return items;
}

const PlistValue* TextureMapPlist::searchHashTable() const {
  const PlistValue* found = nullptr;
  engine::World* world = engine::World::current();
  if (world) {
    // The stack hands back the last object pushed, so roots and children are pushed backwards to
    // be visited in their own order, a parent before its children.
    std::vector<engine::Object*> stack(world->roots().rbegin(), world->roots().rend());
    while (!stack.empty()) {
      engine::Object* obj = stack.back();
      stack.pop_back();
      for (auto* spr : obj->getComponents<SpriteTextureMap2D>()) {
        engine::log::info("~~~" + obj->name());
        if (!spr->texMap) continue;
        const TextureMapPlist& other = *spr->texMap;
        engine::log::info("~~~~~~" + other.plistFileName + " : " +
                          (other.getHashTable() ? std::to_string(other.hashTable.size()) + " entries" : "null"));
        // There is no early exit: a later match overwrites `found`. The pointer leads into the
        // other atlas's own table and is good only while that atlas lives.
        if (other.plistFileName == plistFileName && other.getHashTable()) found = other.getHashTable();
      }
      const auto& children = obj->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }
  if (!found) engine::log::warning("~~~~~~~ not found");
  return found;
}

}  // namespace game
