#pragma once
// Texture atlases: one large texture holding many pictures and its property-list
// description ("frames": picture name -> where it lies, how large it was before
// its transparent borders were cut). Atlas pixels are world units.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/io/PropertyList.h"

namespace engine {
class World;
}

namespace game {

// One picture's record, built anew from the description on every look-up.
class TextureMapItem {
 public:
  std::string picName;
  engine::Rect spriteColorRect;    // visible part of the untrimmed picture
  engine::Vec2 spriteOffset;       // centre of the stored part from the untrimmed centre, y up
  engine::Vec2 spriteSize;         // the stored (trimmed) part, upright
  engine::Vec2 spriteSourceSize;   // the untrimmed picture
  bool spriteTrimmed = false;
  engine::Rect textureRect;        // in texture pixels, y from the top; w, h as it lies
  bool textureRotated = false;     // lies a quarter turn round in the texture

  // No atlas is larger: a number beyond it is held at it (and NaN read as 0).
  static constexpr float kMaxExtent = 65536;

  // Stores the name and, with a table, reads the seven keys (a missing key
  // reads as zero/false). False when a number had to be held at kMaxExtent.
  bool init(const std::string& picName, const engine::io::PlistValue* hash);
  // The picture's size when upright: textureRect's (w, h), or (h, w) when rotated.
  engine::Vec2 GetTextureSize() const;
  std::string ToString() const;

  // "{{x,y},{w,h}}" and "{x,y}": braces become blanks, parts split at commas.
  // Parts that are missing or are not numbers read as 0; `clamped` is set
  // when a part was held at kMaxExtent.
  static engine::Rect parseRect(const std::string& text, bool* clamped = nullptr);
  static engine::Vec2 parsePair(const std::string& text, bool* clamped = nullptr);
};

// One atlas description.
class TextureMapPlist {
 public:
  std::string plistFileName;     // the atlas's name; empty until init
  engine::io::PlistValue hashTable;  // the root dictionary; None until (or unless) loaded
  std::string sourcePath;        // the file it was read from, empty when none was found

  // Empty name: logs "------ TextureMapPlist: flistFileName == NULL" and changes
  // nothing. Otherwise stores the name and reads the description once.
  void init(const std::string& plistFileName);
  void init(engine::World& world, const std::string& plistFileName);
  // Reads the description `filename` when no table is loaded yet; the name is not stored.
  // Without a world argument the current world's content is read.
  void load(const std::string& filename);
  void load(engine::World& world, const std::string& filename);
  // A new record for the picture (exact name, ".png" included), or nullptr.
  std::shared_ptr<TextureMapItem> getItem(const std::string& itemName) const;
  // One record per entry of "frames"; empty when there is none.
  std::vector<std::shared_ptr<TextureMapItem>> getItemList() const;
  // The root dictionary, or nullptr while none is loaded.
  const engine::io::PlistValue* getHashTable() const { return hashTable.isDict() ? &hashTable : nullptr; }
  const std::string& getPlistFileName() const { return plistFileName; }
  // Diagnostic: logs the atlases of the atlas sprites of the current world and
  // returns the last loaded table of this atlas's name, or nullptr (with a warning).
  const engine::io::PlistValue* searchHashTable() const;

  // The content path of the description an atlas name stands for, in the world's
  // content: the name itself when it ends in ".plist"; a picture path "x.png"
  // gives "x.plist"; a bare name is looked for as "atlases/NAME.plist" and
  // "fonts/NAME.plist". Empty when no such file exists.
  static std::string descriptionPath(engine::World& world, const std::string& name);

 private:
  mutable std::set<std::string> warnedItems_;  // pictures whose numbers were held, logged once each
};

}  // namespace game
