/*
 * Writes a small bitmap font to disk and reads back what the layout made of it. The glyph tables
 * feed writeFont, which produces a texture, a property list and a material that refer to each
 * other by paths below the same folder. The two child readers then turn a finished text object
 * into plain lists for comparison. The frame sizes here and the advance constants in the header
 * depend on each other and must be changed together.
 */
#include "tests/game/framework/font_pack.h"

#include <SDL.h>

#include <fstream>
#include <stdexcept>

#include "engine/io/Png.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace font_pack {

// The A is 30 wide and advances by 30 + 6 = 36. Z lies on its side as 40 x 16, so its upright
// width is 16 and its advance 22.
const std::vector<Glyph>& fullGlyphs() {
  static const std::vector<Glyph> glyphs = {
      {65, 0, 0, 30, 40},  {66, 32, 0, 20, 40},       {73, 54, 0, 10, 50}, {105, 66, 0, 8, 40},
      {63, 76, 0, 24, 40}, {90, 0, 60, 40, 16, true}, {1071, 0, 80, 28, 40},
  };
  return glyphs;
}

const std::vector<Glyph>& bareGlyphs() {
  static const std::vector<Glyph> glyphs = {{65, 0, 0, 30, 40}, {66, 32, 0, 20, 40}};
  return glyphs;
}

namespace {

// Binary mode matters for the PNG, whose bytes a newline translation would corrupt.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string pair(int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; }

}  // namespace

void writeFont(const std::filesystem::path& dir, const std::string& name, const std::vector<Glyph>& glyphs) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error("no surface");
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  auto png = engine::io::encodePng(s);
  // Freed before the result is checked, so the throw below does not leak the surface.
  SDL_FreeSurface(s);
  if (!png) throw std::runtime_error("no png");
  writeFile(dir / "fonts" / (name + ".png"), *png);

  std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
  for (const Glyph& g : glyphs) {
    // The sizes are given upright and textureRect as the picture lies: Z gets the size {16,40} but
    // the rectangle {{0,60},{40,16}}.
    const int uw = g.rotated ? g.h : g.w, uh = g.rotated ? g.w : g.h;
    char key[32];
    // The padding has to match FONT::getPicName, or the layout would not find the glyph.
    std::snprintf(key, sizeof key, "font-%04d.png", g.code);
    plist += std::string("<key>") + key + "</key>\n<dict>\n";
    plist += "<key>spriteOffset</key><string>{0,0}</string>\n";
    plist += "<key>spriteSize</key><string>" + pair(uw, uh) + "</string>\n";
    plist += "<key>spriteSourceSize</key><string>" + pair(uw, uh) + "</string>\n";
    plist += "<key>textureRect</key><string>{" + pair(g.x, g.y) + "," + pair(g.w, g.h) + "}</string>\n";
    plist += std::string("<key>textureRotated</key>") + (g.rotated ? "<true/>" : "<false/>") + "\n</dict>\n";
  }
  plist += "</dict>\n</dict>\n</plist>\n";
  writeFile(dir / "fonts" / (name + ".plist"), plist);
  writeFile(dir / "materials" / (name + ".json"),
            "{\"texture\": \"fonts/" + name + ".png\", \"atlas\": \"fonts/" + name +
                ".plist\", \"color\": [1, 1, 1, 1], \"blend\": \"alpha\"}");
}

// A null object gives an empty list, so a test fails on the count instead of crashing.
std::vector<engine::Vec3> childPositions(const engine::Object* obj) {
  std::vector<engine::Vec3> out;
  if (obj)
    for (const engine::Object* c : obj->children()) out.push_back(c->localPosition());
  return out;
}

// Children without an atlas sprite are skipped, so an index here need not match one in
// childPositions.
std::vector<std::string> childPictures(const engine::Object* obj) {
  std::vector<std::string> out;
  if (obj)
    for (const engine::Object* c : obj->children())
      if (auto* s = c->getComponent<game::SpriteTextureMap2D>()) out.push_back(s->getPictureName());
  return out;
}

}  // namespace font_pack
