#pragma once
// Packs many small pictures into one atlas texture and writes its property
// list. Each picture is trimmed to its visible pixels (alpha above 0), placed
// with a transparent gap of `padding` pixels to its neighbours and the texture
// edges, and stored turned by a quarter turn clockwise when that fits better.
// The texture is cut to the extent its pictures use, padding included.
// Transparent pixels next to visible ones carry their neighbours' colour, so
// linear filtering at a picture's edge does not darken it.
//
// Property list, per picture under "frames" (pixels, y of rectangles from the
// top of the texture, offsets with y upward):
//   spriteColorRect  {{x,y},{w,h}}  visible part within the untrimmed picture
//   spriteOffset     {x,y}          centre of the stored part relative to the
//                                   centre of the untrimmed picture
//   spriteSize       {w,h}          stored part, upright
//   spriteSourceSize {w,h}          untrimmed picture
//   spriteTrimmed    true|false
//   textureRect      {{x,y},{w,h}}  where it lies in the texture, w and h as it lies
//   textureRotated   true|false     turned clockwise: its left edge runs along
//                                   the top of textureRect
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/atlas/Image.h"

namespace tools {

struct AtlasEntry {
  std::string name;
  int sourceWidth = 0, sourceHeight = 0;  // untrimmed picture
  int trimX = 0, trimY = 0;               // visible part within the untrimmed picture
  int width = 0, height = 0;              // visible part, upright
  int x = 0, y = 0;                       // top-left corner in the texture
  bool rotated = false;
  bool trimmed() const { return width != sourceWidth || height != sourceHeight; }
  // Centre of the stored part relative to the untrimmed centre, y upward.
  double offsetX() const { return trimX + width / 2.0 - sourceWidth / 2.0; }
  double offsetY() const { return sourceHeight / 2.0 - (trimY + height / 2.0); }
};

struct Atlas {
  Image texture;
  std::vector<AtlasEntry> entries;  // sorted by name
};

class AtlasPacker {
 public:
  explicit AtlasPacker(int padding = 2, int maxSize = 4096) : padding_(padding), maxSize_(maxSize) {}

  // False (with the reason) for a duplicate name or an empty picture.
  bool add(std::string name, Image image, std::string& error);
  // Nothing when the pictures do not fit a texture of maxSize by maxSize.
  std::optional<Atlas> pack(std::string& error) const;
  // Trim only rows, keeping every picture's full width (glyphs keep their side
  // bearings, which the text layout reads as letter and word spacing).
  void keepWidths(bool keep) { keepWidths_ = keep; }

  // The property list of an atlas whose texture file is `textureFileName`.
  static std::string plist(const Atlas& atlas, const std::string& textureFileName);
  // Writes the texture and its property list.
  static bool write(const Atlas& atlas, const std::filesystem::path& png, const std::filesystem::path& plistPath,
                    std::string& error);

 private:
  struct Input {
    std::string name;
    Image image;
  };
  int padding_;
  int maxSize_;
  bool keepWidths_ = false;
  std::vector<Input> inputs_;
};

}  // namespace tools
