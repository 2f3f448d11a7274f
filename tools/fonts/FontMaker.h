#pragma once
// Renders the glyph pictures of one font material from DejaVu and packs them
// into the material's atlas. Glyph pictures are named "font-" + the character
// code in at least four decimal digits + ".png" (font-0065.png is "A").
//
// Every glyph picture is as wide as its ink and as tall as the base font's
// line (ascent to descent), with the baseline at the same height in every
// material, so a glyph of any material centred where the text layout puts the
// "font-base" glyph sits on the same baseline. Materials with a glow add the
// same margin on all four sides, which keeps that centre.
#include <optional>
#include <string>
#include <vector>

#include "tools/atlas/AtlasPacker.h"

namespace tools {

struct FontLook {
  std::string material;
  std::string fontFile;  // inside the font folder
  std::uint8_t fill[3];
  bool glow = false;
  std::uint8_t glowColour[3] = {0, 0, 0};
};

class FontMaker {
 public:
  // Glyphs are drawn at this size in pixels: a text of size 90 shows them at
  // their own pixel size.
  static constexpr int kPixelSize = 90;
  static constexpr int kGlowMargin = 10;

  // The eight font materials.
  static const std::vector<FontLook>& looks();
  static const FontLook* look(const std::string& material);
  // Character codes that get a picture: printable ASCII (digits, Latin,
  // punctuation, "?" and "I" among them), Russian Cyrillic and the
  // typographic marks Russian texts use.
  static std::vector<char32_t> characters();
  static std::string pictureName(char32_t code);

  // Nothing (with the reason) when a font cannot be opened or lacks a glyph.
  static std::optional<Atlas> make(const FontLook& look, const std::string& fontDir, std::string& error);
};

}  // namespace tools
