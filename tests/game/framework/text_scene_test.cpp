// Bitmap texts drawn headless: glyph pixels where the layout puts them, and a
// scene of texts and atlas sprites drawn in both languages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "game/framework/sprites/FONT.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/RootFixture.h"
#include "tests/game/framework/font_pack.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec3;
using game::FONT;
using game::Language;
using game::PUBLIC;

bool bright(Color c) { return c.r + c.g + c.b > 1.5f; }
bool dark(Color c) { return c.r + c.g + c.b < 0.1f; }

struct TextScreenTest : ::testing::Test {
  shell_test::ShellState state;
  testing_support::TestWorld tw{std::vector<std::filesystem::path>{
      PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR}};
  engine::Display* display = nullptr;

  TextScreenTest() {
    FONT::ResetForTests();
    game::ResourceManager::Refresh();
    display = &tw->service<engine::Display>();
    engine::DisplayOptions o;
    o.headless = true;
    display->open(o);
  }
  ~TextScreenTest() override {
    FONT::ResetForTests();
    game::ResourceManager::Refresh();
  }
  void camera() {
    Object* cam = tw->createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
  }
  // World point (the camera looks at the origin, one unit a pixel) to the frame's pixel.
  Color at(float x, float y) {
    return display->pixel(static_cast<int>(std::floor(512 + x)), 767 - static_cast<int>(std::floor(384 + y)));
  }
  // Leftmost and rightmost bright column in a horizontal band of world y values.
  std::pair<int, int> brightColumns(float yLow, float yHigh) {
    int lo = 100000, hi = -100000;
    for (int y = static_cast<int>(yLow); y <= static_cast<int>(yHigh); ++y)
      for (int x = -512; x < 512; ++x)
        if (bright(at(static_cast<float>(x), static_cast<float>(y)))) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return {lo, hi};
  }
  // The world span along x of the quads of a text object's glyphs.
  static std::pair<float, float> glyphSpan(const Object* textObj) {
    float lo = 1e9f, hi = -1e9f;
    for (const Object* g : textObj->children()) {
      Vec3 c, s;
      if (!g->getComponent<engine::MeshRenderer>()->localBounds(c, s)) continue;
      const float k = g->lossyScale().x;
      lo = std::min(lo, g->position().x + (c.x - s.x / 2) * k);
      hi = std::max(hi, g->position().x + (c.x + s.x / 2) * k);
    }
    return {lo, hi};
  }
};

TEST_F(TextScreenTest, AGlyphIsDrawnInItsFontsColourWhereItsPictureLies) {
  camera();
  Object* white = FONT::getText(90, FONT::FontType::BASE, FONT::Align::CENTER, FONT::VAlign::TOP, "I");
  Object* orange = FONT::getText(90, FONT::FontType::ORANGE, FONT::Align::CENTER, FONT::VAlign::TOP, "I");
  orange->setPosition({0, -200, 0});
  ASSERT_NE(white, nullptr);
  tw.step();

  // The stem's centre is the untrimmed centre moved by the picture's offset.
  auto item = game::ResourceManager::getAtlas("font-base")->getItem("font-0073.png");
  ASSERT_NE(item, nullptr);
  const float ox = item->spriteOffset.x, oy = item->spriteOffset.y;
  const Color stem = at(ox, oy);
  EXPECT_TRUE(bright(stem)) << stem.r << " " << stem.g << " " << stem.b;
  EXPECT_TRUE(dark(at(ox + 20, oy))) << "beside the stem";
  EXPECT_TRUE(dark(at(ox, oy + item->spriteSize.y / 2 + 10))) << "above the stem";

  const Color o = at(ox, oy - 200);
  EXPECT_GT(o.r, 0.8f);
  EXPECT_LT(o.b, 0.4f) << "orange, not white";

  // The screenshot is written and holds the frame.
  testing_support::TempDir out;
  ASSERT_TRUE(display->saveScreenshot((out.path() / "text.png").string()));
  std::ifstream in(out.path() / "text.png", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto surface = engine::io::decodePng(bytes.str());
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->w, 1024);
  EXPECT_EQ(surface->h, 768);
}

TEST_F(TextScreenTest, ASceneOfTextsAndSpritesDrawsInBothLanguages) {
  PUBLIC::language = Language::Russian;
  ASSERT_TRUE(tw->loadScene("text-languages", engine::LoadMode::Additive));
  tw.step(2);
  auto* title = tw.find("title")->getComponent<game::ObjectText>();
  auto* story = tw.find("story")->getComponent<game::ObjectText>();
  auto* play = tw.find("play")->getComponent<game::SpriteTextureMap2D>();

  struct Expect {
    Language language;
    std::string firstGlyph;
    std::string playPicture;
    const char* badgeOn;
  };
  for (const Expect& e : {Expect{Language::Russian, "font-1055.png", "button-play-ru.png", "badge-ru"},
                          Expect{Language::English, "font-0072.png", "button-play.png", "badge-en"}}) {
    SCOPED_TRACE(game::languageName(e.language));
    PUBLIC::language = e.language;
    tw.step();  // one frame to follow the language, drawn at its end
    ASSERT_NE(title->textObject.get(), nullptr);
    EXPECT_EQ(font_pack::childPictures(title->textObject.get()).front(), e.firstGlyph);
    EXPECT_EQ(play->getPictureName(), e.playPicture);
    EXPECT_NE(play->getMapItem(), nullptr);
    EXPECT_TRUE(tw.find(e.badgeOn) != nullptr);

    // The title's bright pixels span what its glyph quads cover, less the
    // side bearings of its first and last letters.
    const auto [lo, hi] = glyphSpan(title->textObject.get());
    const auto [pxLo, pxHi] = brightColumns(220, 280);
    EXPECT_GE(pxLo, lo - 3);
    EXPECT_LE(pxLo, lo + 15);
    EXPECT_LE(pxHi, hi + 3);
    EXPECT_GE(pxHi, hi - 15);
    // The wrapped story starts at its object and stays within its width.
    const auto [sLo, sHi] = glyphSpan(story->textObject.get());
    EXPECT_NEAR(sLo, -300, 6);
    EXPECT_LE(sHi, -300 + 600 + 6);
    EXPECT_GT(story->textObject->children().size(), 20u);
    // The button picture is drawn where it stands.
    EXPECT_FALSE(dark(at(0, 60)));
  }
  EXPECT_EQ(tw.logs().count(engine::log::Level::Warning), 0) << tw.logs().all();
}

}  // namespace
