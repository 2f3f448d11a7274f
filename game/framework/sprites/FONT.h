#pragma once
// Bitmap fonts: a string becomes a "text-data" object holding one atlas sprite
// per visible character, laid out in rows, each row aligned by itself, the
// block placed vertically and scaled to the requested size.
//
// Glyph pictures are "font-" + the UTF-16 code in at least four decimal digits
// + ".png". Two atlases take part: the measuring atlas, whose picture sizes
// give every advance and the line height, and the drawing material, whose
// sprites are shown. Only statics; nothing makes an instance.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class World;
}

namespace game {

class TextureMapPlist;

class FONT {
 public:
  FONT() = delete;

  enum class FontType { GLOW_BLACK = 0, GLOW_WHITE = 1, BASE = 2, BOLD = 3, BROWN = 4, ORANGE = 5, BLACK = 6,
                        BOLD_BROWN = 7 };
  // Horizontal alignment of each row.
  enum class Align { CENTER = 0, LEFT = 1, RIGHT = 2 };
  // Vertical placement of the block of rows.
  enum class VAlign { MIDDLE = 0, TOP = 1, BOTTOM = 2 };

  // The drawing materials.
  static constexpr const char* GLOW_BLACK = "font-glow-black";
  static constexpr const char* GLOW_WHITE = "font-glow-white";
  static constexpr const char* BASE = "font-base";
  static constexpr const char* BOLD = "font-bold";
  static constexpr const char* BOLD_BROWN = "font-bold-brown";
  static constexpr const char* BROWN = "font-base-brown";
  static constexpr const char* ORANGE = "font-base-orange";
  static constexpr const char* BLACK = "font-base-black";
  // The text size at which glyph pictures show at their own pixel size.
  static constexpr int SIZE_BASE = 90;
  // The no-break space, which counts as a space.
  static constexpr char16_t spaceX = 160;

  // A one-entry cache of the measuring atlas.
  static std::shared_ptr<TextureMapPlist> baseMapList;
  static std::string baseName;

  static std::string getMatName(FontType type);
  static std::string getPicName(char16_t c);
  static bool isSpace(char16_t c) { return c == 32 || c == spaceX; }
  // Line feed and backslash both break a line.
  static bool isEnter(char16_t c) { return c == 10 || c == 92; }

  // The size of the capital I of the measuring atlas times size / sizeBase:
  // x is the gap between words, y the unit of line spacing.
  static engine::Vec2 getSpaceSize(int size);
  static engine::Vec2 getSpaceSize(int size, const std::string& baseName, int sizeBase);
  static engine::Vec2 getSpaceSize(engine::World& world, int size, const std::string& baseName, int sizeBase);

  static engine::Object* getText(int size, FontType type, Align align, VAlign valign, const std::string& text);
  // A new object "text-data" (no parent, at the world origin) whose children
  // are the glyph sprites; the caller owns it.
  static engine::Object* getText(int size, const std::string& fontMatName, const std::string& baseMatName,
                                 Align align, VAlign valign, int sizeBase, const std::string& text);
  // The same in a given world (the others use the world made last).
  static engine::Object* getText(engine::World& world, int size, const std::string& fontMatName,
                                 const std::string& baseMatName, Align align, VAlign valign, int sizeBase,
                                 const std::string& text);
  // Moves the glyphs of one row left by dW / 2 (CENTER), dW (RIGHT) or 0.
  static void shiftRow(const std::vector<engine::Object*>& row, Align align, float dW);
  // getText placed at a world position, then made a child of `parent` keeping it.
  static engine::Object* outText(float x0, float y0, float z0, engine::Object* parent, int size, FontType type,
                                 Align align, VAlign valign, const std::string& text);

  // The UTF-16 units of a UTF-8 text; a byte that does not start a valid
  // sequence reads as U+FFFD.
  static std::u16string toUtf16(const std::string& text);

  // Forgets the measuring-atlas cache.
  static void ResetForTests();

 private:
  static std::shared_ptr<TextureMapPlist> measuringAtlas(engine::World& world, const std::string& baseMatName);
  static engine::World* baseWorld_;  // the world the cached atlas was found in
};

}  // namespace game

ENGINE_ENUM_NAMES(game::FONT::FontType, {"GLOW_BLACK", game::FONT::FontType::GLOW_BLACK},
                  {"GLOW_WHITE", game::FONT::FontType::GLOW_WHITE}, {"BASE", game::FONT::FontType::BASE},
                  {"BOLD", game::FONT::FontType::BOLD}, {"BROWN", game::FONT::FontType::BROWN},
                  {"ORANGE", game::FONT::FontType::ORANGE}, {"BLACK", game::FONT::FontType::BLACK},
                  {"BOLD_BROWN", game::FONT::FontType::BOLD_BROWN})
ENGINE_ENUM_NAMES(game::FONT::Align, {"CENTER", game::FONT::Align::CENTER}, {"LEFT", game::FONT::Align::LEFT},
                  {"RIGHT", game::FONT::Align::RIGHT})
ENGINE_ENUM_NAMES(game::FONT::VAlign, {"MIDDLE", game::FONT::VAlign::MIDDLE}, {"TOP", game::FONT::VAlign::TOP},
                  {"BOTTOM", game::FONT::VAlign::BOTTOM})
