#pragma once
// A small hand-made bitmap font for layout tests: a white 128 x 128 texture,
// a property list with a few glyphs of known sizes, and its material. Written
// into a folder that the test world puts first among its content roots, so it
// can stand in for "font-base" as well.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace font_pack {

struct Glyph {
  int code;
  int x, y, w, h;        // textureRect as it lies in the texture
  bool rotated = false;  // then the upright picture is h wide and w tall
};

// Advance of a glyph at size base 90: round(90 / 15 + upright width).
constexpr int kAdvA = 36, kAdvB = 26, kAdvI = 16, kAdvSpace = 14, kAdvQuestion = 30, kAdvZ = 22, kAdvYa = 34;
// The capital I is 10 x 50: lines are round(1.2 * 50) = 60 high and rows
// round(1.15 * 60) = 69 apart.
constexpr int kRowStep = 69;

// Glyphs A, B, I, i, ?, Z (rotated) and the Cyrillic Ya.
const std::vector<Glyph>& fullGlyphs();
// Only A and B: no question mark and no capital I.
const std::vector<Glyph>& bareGlyphs();

// Writes fonts/NAME.png, fonts/NAME.plist and materials/NAME.json below dir.
void writeFont(const std::filesystem::path& dir, const std::string& name, const std::vector<Glyph>& glyphs);

// Local positions of the children of a text object, in child order.
std::vector<engine::Vec3> childPositions(const engine::Object* obj);
// Picture names of the atlas sprites among the children, in child order.
std::vector<std::string> childPictures(const engine::Object* obj);

}  // namespace font_pack
