// Bitmap-font layout: advances and rows measured on the atlas, alignment of
// each row and of the block, scale, the stand-in glyph for missing ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/sprites/FONT.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/RootFixture.h"
#include "tests/game/framework/font_pack.h"

namespace {

using engine::Object;
using engine::Vec3;
using game::FONT;
using namespace font_pack;

// The world is held by pointer because the font files must be on disk before it is built, which a
// plain member could not wait for. As the last member it is destroyed first, while the pack folder
// still exists.
struct FontTest : ::testing::Test {
  shell_test::ShellState state;
  testing_support::TempDir pack;
  std::unique_ptr<testing_support::TestWorld> tw;

  FontTest() {
    writeFont(pack.path(), "font-base", fullGlyphs());
    writeFont(pack.path(), "font-bare", bareGlyphs());
    // These are static calls, so what they reset is shared by all tests. They run before the world
    // is built and again in the destructor, whose body runs while the world is still alive, so
    // that no test works with the fonts of another.
    FONT::ResetForTests();
    game::ResourceManager::Refresh();
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        pack.path(), PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
  }
  ~FontTest() override {
    FONT::ResetForTests();
    game::ResourceManager::Refresh();
  }
  // With the size equal to the size base of 90 the text has scale 1. Only tests that pass another
  // size see a scaled object.
  Object* text(const std::string& s, FONT::Align a = FONT::Align::CENTER, FONT::VAlign v = FONT::VAlign::TOP,
               int size = 90) {
    return FONT::getText(size, "font-base", "font-base", a, v, 90, s);
  }
};

TEST_F(FontTest, GlyphCentresFollowAdvancesRowsAndAlignment) {
  struct Case {
    const char* what;
    std::string text;
    FONT::Align align;
    FONT::VAlign valign;
    std::vector<Vec3> centres;
  };
  // wAB is 36 + 26 = 62. Centred, the row starts at -31, so A has its centre at -31 + 18 = -13 and
  // B at -31 + 36 + 13 = 18.
  const float wAB = kAdvA + kAdvB;
  const float r = kRowStep;
  // Centres are listed in child order, and characters without a sprite have no entry: "A B"
  // expects two. The text with the no-break space is split into two literals because B is a hex
  // digit and would otherwise be read as part of the escape before it.
  const std::vector<Case> cases = {
      {"two letters centred", "AB", FONT::Align::CENTER, FONT::VAlign::TOP,
       {{-wAB / 2 + kAdvA / 2.0f, 0}, {-wAB / 2 + kAdvA + kAdvB / 2.0f, 0}}},
      {"left starts at 0", "AB", FONT::Align::LEFT, FONT::VAlign::TOP, {{kAdvA / 2.0f, 0}, {kAdvA + kAdvB / 2.0f, 0}}},
      {"right ends at 0", "AB", FONT::Align::RIGHT, FONT::VAlign::TOP,
       {{kAdvA / 2.0f - wAB, 0}, {kAdvA + kAdvB / 2.0f - wAB, 0}}},
      {"line feed: each row aligned by itself", "AB\nA", FONT::Align::CENTER, FONT::VAlign::TOP,
       {{-wAB / 2 + kAdvA / 2.0f, 0}, {-wAB / 2 + kAdvA + kAdvB / 2.0f, 0}, {0, -r}}},
      {"backslash breaks like a line feed", "AB\\A", FONT::Align::CENTER, FONT::VAlign::TOP,
       {{-wAB / 2 + kAdvA / 2.0f, 0}, {-wAB / 2 + kAdvA + kAdvB / 2.0f, 0}, {0, -r}}},
      {"a leading break adds no height", "\nA", FONT::Align::CENTER, FONT::VAlign::TOP, {{0, 0}}},
      {"three rows in the middle", "A\nA\nA", FONT::Align::CENTER, FONT::VAlign::MIDDLE, {{0, r}, {0, 0}, {0, -r}}},
      {"bottom puts the last row at 0", "A\nA", FONT::Align::CENTER, FONT::VAlign::BOTTOM, {{0, r}, {0, 0}}},
      {"space: advance of i, no sprite", "A B", FONT::Align::LEFT, FONT::VAlign::TOP,
       {{kAdvA / 2.0f, 0}, {kAdvA + kAdvSpace + kAdvB / 2.0f, 0}}},
      {"no-break space is a space", "A\xC2\xA0" "B", FONT::Align::LEFT, FONT::VAlign::TOP,
       {{kAdvA / 2.0f, 0}, {kAdvA + kAdvSpace + kAdvB / 2.0f, 0}}},
      {"rotated picture advances by its upright width", "ZA", FONT::Align::LEFT, FONT::VAlign::TOP,
       {{kAdvZ / 2.0f, 0}, {kAdvZ + kAdvA / 2.0f, 0}}},
      {"Cyrillic by its UTF-16 code", "\xD0\xAF", FONT::Align::LEFT, FONT::VAlign::TOP, {{kAdvYa / 2.0f, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* t = text(c.text, c.align, c.valign);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "text-data");
    const auto got = childPositions(t);
    ASSERT_EQ(got.size(), c.centres.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, c.centres[i].x) << "glyph " << i;
      EXPECT_FLOAT_EQ(got[i].y, c.centres[i].y) << "glyph " << i;
    }
  }
  EXPECT_EQ(tw->logs().count(engine::log::Level::Warning), 0) << tw->logs().all();
}

TEST_F(FontTest, GlyphsShowTheirOwnPicturesAndTheTextIsScaledToItsSize) {
  // Size 45 on a base of 90 gives the scale 0.5. The two escaped bytes are U+042F, which is 1071
  // in decimal and so names the picture font-1071.png.
  Object* t = text("A\xD0\xAFZ", FONT::Align::CENTER, FONT::VAlign::TOP, 45);
  EXPECT_EQ(childPictures(t), (std::vector<std::string>{"font-0065.png", "font-1071.png", "font-0090.png"}));
  EXPECT_EQ(t->localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(t->parent(), nullptr);
  // Every glyph sprite found its picture: its size is the atlas item's.
  auto* a = t->children()[0]->getComponent<game::SpriteTextureMap2D>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getSize(), (engine::Vec2{30, 40}));

  // An empty text still yields an object, scaled like any other, so callers get something to place
  // even when there is nothing to draw.
  Object* empty = text("", FONT::Align::CENTER, FONT::VAlign::MIDDLE, 45);
  EXPECT_TRUE(empty->children().empty());
  EXPECT_EQ(empty->localScale(), (Vec3{0.5f, 0.5f, 0.5f}));

  // This is half of the capital I's 10 x 50 frame, not of the small i's 8 x 40.
  EXPECT_EQ(FONT::getSpaceSize(45), (engine::Vec2{5, 25}));
}

TEST_F(FontTest, MissingGlyphIsDrawnAndMeasuredAsTheQuestionMarkWithAWarning) {
  // The pack has no font-bold, yet the positions follow its font-base numbers: the second argument
  // names the font that is drawn, the third the one that is measured. The percent sign has code 37
  // and takes the question mark's advance, so B has its centre at 36 + 30 + 13 = 79.
  Object* t = FONT::getText(90, "font-bold", "font-base", FONT::Align::LEFT, FONT::VAlign::TOP, 90, "A%B");
  EXPECT_EQ(childPictures(t), (std::vector<std::string>{"font-0065.png", "font-0063.png", "font-0066.png"}));
  const auto pos = childPositions(t);
  ASSERT_EQ(pos.size(), 3u);
  EXPECT_FLOAT_EQ(pos[2].x, kAdvA + kAdvQuestion + kAdvB / 2.0f);
  EXPECT_EQ(tw->logs().count("FONT.getText error! picName=font-0037.png don't exist in fontMatName=font-bold!"), 1);
  // A tab has no picture either, and each occurrence is reported.
  tw->logs().clear();
  text("\t\t");
  EXPECT_EQ(tw->logs().count("picName=font-0009.png"), 2);
}

TEST_F(FontTest, AFontWithoutQuestionMarkOrCapitalISkipsTheGlyphAndKeepsRowsApart) {
  Object* t = FONT::getText(90, "font-bare", "font-bare", FONT::Align::LEFT, FONT::VAlign::TOP, 90, "A%B\nA");
  ASSERT_NE(t, nullptr);
  // The unknown character is left out: A and B stand side by side.
  EXPECT_EQ(childPictures(t), (std::vector<std::string>{"font-0065.png", "font-0066.png", "font-0065.png"}));
  // Four characters and a line feed leave three children. B has its centre at 36 + 13 = 49, as if
  // the percent sign were not there. The second row is at -124: 1.2 * 90 = 108, and 1.15 * 108 =
  // 124.2 is rounded.
  const auto pos = childPositions(t);
  ASSERT_EQ(pos.size(), 3u);
  EXPECT_FLOAT_EQ(pos[1].x, kAdvA + kAdvB / 2.0f);
  // Without the capital I the line falls back to the size base, so rows do not overlap.
  EXPECT_FLOAT_EQ(pos[2].y, -engine::roundHalfEven(1.15 * engine::roundHalfEven(1.2 * 90)));
  EXPECT_TRUE(
      tw->logs().contains("picName=font-0063.png don't exist in fontMatName=font-bare! The character is left out"));
  EXPECT_TRUE(tw->logs().contains("picName=font-0073.png don't exist in font-bare"));
  EXPECT_GT(FONT::getSpaceSize(90, "font-bare", 90).y, 0);
}

// These functions need neither a world nor a font on disk, so the test does without the fixture.
// Four digits are a minimum: 65 is padded to 0065, while 65281 keeps its five.
TEST(FontNames, PicturesAreNamedByTheirUtf16CodeInAtLeastFourDigits) {
  EXPECT_EQ(FONT::getPicName(u'A'), "font-0065.png");
  EXPECT_EQ(FONT::getPicName(10), "font-0010.png");
  EXPECT_EQ(FONT::getPicName(u'\u042F'), "font-1071.png");
  EXPECT_EQ(FONT::getPicName(u'\uFF01'), "font-65281.png");
  // UTF-8 in, UTF-16 units out; a broken byte becomes U+FFFD.
  EXPECT_EQ(FONT::toUtf16("A\xD0\xAF\xF0\x9F\x98\x80\xFF"), (std::u16string{u'A', 0x042F, 0xD83D, 0xDE00, 0xFFFD}));
  EXPECT_EQ(FONT::getMatName(FONT::FontType::BOLD_BROWN), "font-bold-brown");
  // A value outside the enum falls back to the base font.
  EXPECT_EQ(FONT::getMatName(static_cast<FONT::FontType>(42)), "font-base");
}

// A tampered atlas with frames far beyond any texture: the numbers are held
// at the largest extent (logged once each with the file) and the layout
// stays within whole numbers.
TEST_F(FontTest, HugeFramesAreHeldAndLogged) {
  writeFont(pack.path(), "font-huge", {{65, 0, 0, 2000000000, 10}, {73, 0, 0, 10, 2000000000}});
  // The font is written after the world was built, so the resources are refreshed before it is
  // first asked for.
  game::ResourceManager::Refresh();
  Object* t = FONT::getText(90, "font-huge", "font-huge", FONT::Align::CENTER, FONT::VAlign::TOP, 90, "AA\nA");
  ASSERT_TRUE(t);
  // Once for each atlas that reads the file (the measuring and the drawing one), not for every glyph.
  const int logged = tw->logs().count("fonts/font-huge.plist: font-0065.png has a number beyond 65536 pixels; held at it");
  EXPECT_GE(logged, 1) << tw->logs().all();
  EXPECT_LE(logged, 2);
  EXPECT_GE(tw->logs().count("font-0073.png has a number beyond"), 1);
  for (const Vec3& p : childPositions(t)) {
    EXPECT_LE(std::abs(p.x), 1e6f);
    EXPECT_LE(std::abs(p.y), 1e6f);
  }
}

}  // namespace
