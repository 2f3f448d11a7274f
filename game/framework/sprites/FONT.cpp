/*
 * Turns UTF-8 text into positioned glyph sprites. The text is decoded to UTF-16 units, each unit
 * is measured in one atlas and drawn from a possibly different material, and rows are shifted for
 * alignment as they end. Layout runs in unscaled pixels of the size base; the vertical offset and
 * the scale to the requested size come last. The measuring atlas is cached in statics shared by
 * all callers. Overloads without a world use the current one and log an error when there is none.
 */
#include "game/framework/sprites/FONT.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/TextureMapPlist.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

std::shared_ptr<TextureMapPlist> FONT::baseMapList;
std::string FONT::baseName;
engine::World* FONT::baseWorld_ = nullptr;

namespace {

constexpr char16_t kSmallI = 105;
constexpr char16_t kCapitalI = 73;
constexpr char16_t kQuestion = 63;

// [v]: to the nearest integer, halves to the even neighbour, in single precision.
int roundF(float v) { return engine::roundHalfEven(static_cast<double>(v)); }

// The box of the capital I, or a stand-in of the size base when the atlas
// lacks it (so rows and words still get a height and a gap).
Vec2 capitalIBox(const TextureMapPlist& atlas, int sizeBase, const std::string& where, bool warn) {
  if (auto item = atlas.getItem(FONT::getPicName(kCapitalI))) return item->spriteSize;
  const Vec2 fallback{static_cast<float>(sizeBase) / 4.0f, static_cast<float>(sizeBase)};
  if (warn)
    engine::log::warning(where + " error! picName=" + FONT::getPicName(kCapitalI) + " don't exist in " +
                         atlas.getPlistFileName() + "! Using a line of " + std::to_string(sizeBase) + " pixels");
  return fallback;
}

}  // namespace

std::string FONT::getMatName(FontType type) {
  switch (type) {
    case FontType::GLOW_BLACK: return GLOW_BLACK;
    case FontType::GLOW_WHITE: return GLOW_WHITE;
    case FontType::BASE: return BASE;
    case FontType::BOLD: return BOLD;
    case FontType::BROWN: return BROWN;
    case FontType::ORANGE: return ORANGE;
    case FontType::BLACK: return BLACK;
    case FontType::BOLD_BROWN: return BOLD_BROWN;
  }
  // Reached when the value is none of the listed enumerators.
  return BASE;
}

// Code 65 gives "font-0065.png"; codes above 9999 take five digits, which still fit the buffer.
std::string FONT::getPicName(char16_t c) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "font-%04u.png", static_cast<unsigned>(c));
  return buf;
}

// Decodes by hand so that bad input never fails: a byte that starts no valid sequence yields
// U+FFFD and decoding resumes at the very next byte. A character above U+FFFF becomes two units,
// which getText then looks up as two separate pictures.
std::u16string FONT::toUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = s[i];
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else {
      // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
      // invalid lead. The bounds check after it keeps a sequence cut off at the end of the text
      // from being read past its last byte.
      size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
      if (need && i + need <= n) {
        char32_t v = b & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
        bool ok = true;
        for (size_t k = 1; k < need; ++k) {
          if ((s[i + k] & 0xC0) != 0x80) { ok = false; break; }
          v = (v << 6) | (s[i + k] & 0x3F);
        }
        // The smallest code each length may carry, so overlong forms are rejected, as are
        // surrogates and values above U+10FFFF.
        const char32_t minimum = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
        if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
          cp = v;
          len = need;
        }
      }
    }
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::shared_ptr<TextureMapPlist> FONT::measuringAtlas(engine::World& world, const std::string& baseMatName) {
  // The world is part of the key, so an atlas found in one world is not reused for another.
  if (!baseMapList || baseName != baseMatName || baseWorld_ != &world) {
    baseMapList = ResourceManager::getAtlas(world, baseMatName);
    baseName = baseMatName;
    baseWorld_ = &world;
  }
  return baseMapList;
}

Vec2 FONT::getSpaceSize(int size) { return getSpaceSize(size, BASE, SIZE_BASE); }

Vec2 FONT::getSpaceSize(int size, const std::string& atlasName, int sizeBase) {
  engine::World* world = engine::World::current();
  if (!world) {
    engine::log::error("FONT.getSpaceSize: no world to measure in");
    return Vec2{};
  }
  return getSpaceSize(*world, size, atlasName, sizeBase);
}

Vec2 FONT::getSpaceSize(engine::World& world, int size, const std::string& atlasName, int sizeBase) {
  auto atlas = ResourceManager::getAtlas(world, atlasName);
  const Vec2 box = capitalIBox(*atlas, sizeBase, "FONT.getSpaceSize", true);
  // Size 45 on a base of 90 halves the box; a base of 0 gives a zero size instead of a division by
  // zero.
  const float k = sizeBase != 0 ? static_cast<float>(size) / static_cast<float>(sizeBase) : 0.0f;
  return box * k;
}

Object* FONT::getText(int size, FontType type, Align align, VAlign valign, const std::string& text) {
  return getText(size, getMatName(type), BASE, align, valign, SIZE_BASE, text);
}

Object* FONT::getText(int size, const std::string& fontMatName, const std::string& baseMatName, Align align,
                      VAlign valign, int sizeBase, const std::string& text) {
  engine::World* world = engine::World::current();
  if (!world) {
    engine::log::error("FONT.getText: no world to build \"" + text + "\" in");
    return nullptr;
  }
  return getText(*world, size, fontMatName, baseMatName, align, valign, sizeBase, text);
}

// Lays glyphs out from x = 0 to the right and downwards from y = 0, while the parent still has
// scale 1. Positions are whole advances in size-base pixels, so the chosen text size does not
// affect the rounding.
Object* FONT::getText(engine::World& world, int size, const std::string& fontMatName, const std::string& baseMatName,
                      Align align, VAlign valign, int sizeBase, const std::string& text) {
  Object* textObj = world.createObject("text-data");
  auto atlas = measuringAtlas(world, baseMatName);

  int x = 0, y = 0;
  int lineHeight = 0;  // L; 0 until measured at a line's first character
  bool lineHeightWarned = false;
  std::vector<Object*> row;
  const float spacing = static_cast<float>(sizeBase) / 15.0f;

  for (char16_t c : toUtf16(text)) {
    if (isEnter(c)) {
      // The row is aligned once its full width x is known. With a capital I 60 high the line
      // height is 72, so y goes 0, -83, -166. A line with no measured character has height 0 and
      // leaves y where it was.
      shiftRow(row, align, static_cast<float>(x));
      row.clear();
      y = roundF(static_cast<float>(y) - 1.15f * static_cast<float>(lineHeight));
      lineHeight = 0;
      x = 0;
      continue;
    }
    const bool space = isSpace(c);
    // A space advances by the width of the small i and gets no sprite.
    std::string picName = getPicName(space ? kSmallI : c);
    auto item = atlas->getItem(picName);
    if (!item) {
      engine::log::warning("FONT.getText error! picName=" + picName + " don't exist in fontMatName=" + fontMatName +
                           "!");
      // The question mark replaces the name for drawing as well as for measuring.
      picName = getPicName(kQuestion);
      item = atlas->getItem(picName);
      if (!item) {
        // A font without its stand-in glyph: leave the character out.
        engine::log::warning("FONT.getText error! picName=" + picName + " don't exist in fontMatName=" +
                             fontMatName + "! The character is left out");
        // Skipping here also leaves x unchanged, so no gap appears.
        continue;
      }
    }
    const int w = roundF(spacing + item->GetTextureSize().x);
    if (lineHeight == 0) {
      const Vec2 box = capitalIBox(*atlas, sizeBase, "FONT.getText", !lineHeightWarned);
      lineHeightWarned = true;
      lineHeight = roundF(1.2f * box.y);
    }
    if (!space) {
      if (Object* glyph = ResourceManager::createSprite(world, fontMatName, picName)) {
        // The glyph is centred in its advance, which includes the spacing of sizeBase / 15, or 6
        // pixels for 90.
        glyph->setPosition(Vec3{static_cast<float>(x) + static_cast<float>(w) / 2.0f, static_cast<float>(y), 0});
        glyph->setParent(textObj, true);
        row.push_back(glyph);
      }
    }
    x += w;
  }
  // The last row has no line break after it to trigger its alignment.
  shiftRow(row, align, static_cast<float>(x));

  float offset = 0;
  // The distance from the first row to the last: with rows at 0 and -83, MIDDLE raises both by
  // 41.5 and BOTTOM by 83.
  const float depth = std::fabs(static_cast<float>(y));
  if (valign == VAlign::MIDDLE) offset = depth / 2.0f;
  else if (valign == VAlign::BOTTOM) offset = depth;
  if (offset != 0)
    for (Object* child : textObj->children()) child->setLocalPosition(child->localPosition() + Vec3{0, offset, 0});

  // Applied after all glyphs are parented; since they keep their world placement on parenting,
  // scaling earlier would change their local positions.
  const float k = sizeBase != 0 ? static_cast<float>(size) / static_cast<float>(sizeBase) : 0.0f;
  textObj->setLocalScale(Vec3{k, k, k});
  return textObj;
}

void FONT::shiftRow(const std::vector<Object*>& row, Align align, float dW) {
  float shift = 0;
  if (align == Align::CENTER) shift = dW / 2.0f;
  else if (align == Align::RIGHT) shift = dW;
  if (shift == 0) return;
  for (Object* glyph : row)
    if (glyph && !glyph->destroyed()) glyph->setLocalPosition(glyph->localPosition() - Vec3{shift, 0, 0});
}

Object* FONT::outText(float x0, float y0, float z0, Object* parent, int size, FontType type, Align align,
                      VAlign valign, const std::string& text) {
  Object* obj = getText(size, type, align, valign, text);
  if (!obj) return nullptr;
  // Placed before it is parented, so the coordinates are world ones whatever the parent's
  // transform.
  obj->setPosition(Vec3{x0, y0, z0});
  obj->setParent(parent, true);
  return obj;
}

void FONT::ResetForTests() {
  baseMapList.reset();
  baseName.clear();
  baseWorld_ = nullptr;
}

}  // namespace game
