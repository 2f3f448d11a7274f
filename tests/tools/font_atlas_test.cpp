// The eight font materials the build makes: material files, glyph atlases and
// the glyphs a Russian and an English text need.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "AtlasReader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(PROJECT_BINARY_DIR) / "content";

const char* const kMaterials[] = {"font-glow-black", "font-glow-white", "font-base",       "font-bold",
                                  "font-base-brown", "font-base-orange", "font-base-black", "font-bold-brown"};

// UTF-16 units of a UTF-8 text (all of the test text lies in the first plane).
std::vector<unsigned> units(const std::string& text) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    if (c < 0x80) {
      out.push_back(c);
      i += 1;
    } else if ((c & 0xE0) == 0xC0) {
      out.push_back(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
      i += 2;
    } else {
      out.push_back(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
      i += 3;
    }
  }
  return out;
}

std::string glyphName(unsigned code) {
  char name[32];
  std::snprintf(name, sizeof name, "font-%04u.png", code);
  return name;
}

TEST(FontAtlas, EveryMaterialHasTheGlyphsOfARussianAndAnEnglishText) {
  const std::string text =
      "Съешь же ещё этих мягких французских булок, да выпей чаю! ЁЖИК В ТУМАНЕ: 1234567890. "
      "The quick brown fox jumps over the lazy dog? (ROUND-2; \"stars\" 100%) «Привет» — №5…";
  for (const char* material : kMaterials) {
    SCOPED_TRACE(material);
    std::ifstream file(kContent / "materials" / (std::string(material) + ".json"));
    ASSERT_TRUE(file) << "no material file";
    const nlohmann::json mat = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(mat.is_object());
    const std::string texturePath = mat.value("texture", ""), atlasPath = mat.value("atlas", "");
    EXPECT_EQ(mat.value("blend", ""), "alpha");
    EXPECT_EQ(mat["color"], nlohmann::json::parse("[1, 1, 1, 1]"));
    // A material, its atlas texture and its description share one name.
    EXPECT_EQ(fs::path(texturePath).stem(), material);
    EXPECT_EQ(fs::path(atlasPath).stem(), material);

    std::string error;
    auto frames = tools_test::readAtlas(kContent / atlasPath, error);
    ASSERT_TRUE(frames) << error;
    auto texture = tools_test::readPng(kContent / texturePath);
    ASSERT_TRUE(texture) << texturePath;

    std::vector<unsigned> codes = units(text);
    codes.push_back('?');  // stands in for a missing glyph
    codes.push_back('I');  // gives the line height and the space size
    codes.push_back('i');  // gives the advance of a space
    double lineHeight = -1;
    for (unsigned code : codes) {
      if (code == ' ') continue;
      const std::string name = glyphName(code);
      SCOPED_TRACE(name);
      ASSERT_TRUE(frames->count(name)) << "missing glyph";
      const tools_test::Frame& f = frames->at(name);
      ASSERT_GT(f.size[0], 0);
      ASSERT_GT(f.size[1], 0);
      ASSERT_LE(f.rect[0] + f.rect[2], texture->width);
      ASSERT_LE(f.rect[1] + f.rect[3], texture->height);
      // Glyphs of one material share the height of their untrimmed pictures,
      // so that placing their centres on one line keeps one baseline.
      if (lineHeight < 0) lineHeight = f.sourceSize[1];
      EXPECT_EQ(f.sourceSize[1], lineHeight);
      // The rectangle holds ink.
      const tools_test::Picture glyph = tools_test::rebuild(*texture, f);
      int ink = 0;
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) ink += glyph.at(x, y)[3] > 128;
      EXPECT_GT(ink, 0);
    }
  }
}

TEST(FontAtlas, GlyphPicturesKeepTheirSideBearings) {
  // A text is laid out picture by picture and a space is as wide as an "i":
  // pictures cropped to their ink would run the letters and words together.
  std::string error;
  auto frames = tools_test::readAtlas(kContent / "fonts" / "font-base.plist", error);
  ASSERT_TRUE(frames) << error;
  auto texture = tools_test::readPng(kContent / "fonts" / "font-base.png");
  ASSERT_TRUE(texture);
  for (unsigned code : {unsigned('i'), unsigned('I'), unsigned('m'), 0x0416u}) {
    const tools_test::Frame& f = frames->at(glyphName(code));
    SCOPED_TRACE(glyphName(code));
    EXPECT_EQ(f.size[0], f.sourceSize[0]) << "rows may be trimmed, columns not";
    const tools_test::Picture glyph = tools_test::rebuild(*texture, f);
    int first = glyph.width, last = -1;
    for (int x = 0; x < glyph.width; ++x)
      for (int y = 0; y < glyph.height; ++y)
        if (glyph.at(x, y)[3] > 0) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    EXPECT_GT(first, 0) << "clear space on the left";
    EXPECT_LT(last, glyph.width - 1) << "clear space on the right";
  }
  const auto width = [&](unsigned code) { return frames->at(glyphName(code)).size[0]; };
  EXPECT_GT(width('i'), 0.2 * 90) << "a word gap of at least a fifth of the font size";
}

TEST(FontAtlas, GlyphsOfAllMaterialsShareOneCentre) {
  // The text layout puts every material's glyph where "font-base" measured
  // it, centred on the untrimmed picture, so the ink (with its glow, which
  // grows evenly on all sides) must sit at the same place around that centre
  // in every material, or the glyphs of a bold or glowing text would dance off
  // the line.
  std::map<std::string, std::map<std::string, tools_test::Frame>> atlases;
  for (const char* material : kMaterials) {
    std::string error;
    auto frames = tools_test::readAtlas(kContent / "fonts" / (std::string(material) + ".plist"), error);
    ASSERT_TRUE(frames) << material << ": " << error;
    atlases[material] = *frames;
  }
  for (unsigned code : {unsigned('I'), unsigned('g'), 0x0416u, 0x0443u}) {  // I g Ж у
    const std::string name = glyphName(code);
    SCOPED_TRACE(name);
    const tools_test::Frame& base = atlases["font-base"].at(name);
    for (const char* material : kMaterials) {
      const tools_test::Frame& f = atlases[material].at(name);
      EXPECT_NEAR(f.offset[0], base.offset[0], 1.5) << material;
      EXPECT_NEAR(f.offset[1], base.offset[1], 1.5) << material;
    }
  }
  // Letters that sit on the line and letters that hang below it differ.
  EXPECT_GT(atlases["font-base"].at(glyphName('I')).offset[1], atlases["font-base"].at(glyphName('g')).offset[1] + 10);
}

}  // namespace
