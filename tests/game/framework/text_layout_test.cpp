// The text component: one block or justified paragraphs, redrawn for the
// language, properties that redraw only on a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <map>
#include <string>
#include <vector>

#include "game/framework/sprites/FONT.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/RootFixture.h"
#include "tests/game/framework/font_pack.h"

namespace {

using engine::Object;
using engine::Vec3;
using game::FONT;
using game::Language;
using game::ObjectText;
using game::PUBLIC;
using namespace font_pack;

// The hand-made font stands in for "font-base": A is 30 wide (advance 36), B
// 20 (26), the capital I 10 x 50, so at size 90 words are 10 apart and lines
// 1.6 * 50 = 80 apart. A word "AA" is 66 wide, "A" 30, "B" 20.
struct TextTest : ::testing::Test {
  shell_test::ShellState state;
  testing_support::TempDir pack;
  // A pointer, because the world may only be built once the constructor has written the fonts into
  // pack. Declared last, it is destroyed first, while the directory still exists.
  std::unique_ptr<testing_support::TestWorld> tw;

  TextTest() {
    writeFont(pack.path(), "font-base", fullGlyphs());
    writeFont(pack.path(), "font-big", fullGlyphs());
    // FONT, ResourceManager and PUBLIC::language are static and outlive a test. Both resets run
    // before the world is built and again in the destructor, so fonts cached from this pack do not
    // reach the next test.
    FONT::ResetForTests();
    game::ResourceManager::Refresh();
    PUBLIC::language = Language::English;
    tw = std::make_unique<testing_support::TestWorld>(std::vector<std::filesystem::path>{
        pack.path(), PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
  }
  ~TextTest() override {
    FONT::ResetForTests();
    game::ResourceManager::Refresh();
  }

  // The component is added while its object is inactive, so nothing is drawn until every field is
  // set; activating the object then draws once with the final values. type_identity_t keeps T out
  // of deduction from before, which lets callers pass a plain lambda.
  template <class T = ObjectText>
  T* make(const std::string& text, int width, int size = 90,
          const std::function<void(std::type_identity_t<T>&)>& before = {}) {
    Object* o = tw->world().createObject("label");
    o->setActive(false);
    T* t = o->addComponent<T>();
    t->text = text;
    // Both languages get the same text, so the language matters only to tests that change one of
    // them in before.
    t->textRus = text;
    t->size = size;
    t->width = width;
    // Runs after the defaults and before activation, so whatever it sets overrides them and is
    // part of the first draw.
    if (before) before(*t);
    o->setActive(true);  // created now: draws
    return t;
  }
};

// Glyph centres of the text object grouped by row (y), each row sorted by x.
std::map<float, std::vector<float>, std::greater<>> rows(const Object* textObj) {
  // std::greater puts the top row first, since rows go down into negative y. The key is the exact
  // float, so glyphs count as one row only if their y values are identical.
  std::map<float, std::vector<float>, std::greater<>> out;
  for (const Vec3& p : childPositions(textObj)) out[p.y].push_back(p.x);
  for (auto& [y, xs] : out) std::sort(xs.begin(), xs.end());
  return out;
}

TEST_F(TextTest, WrappedParagraphsJustifyFullLinesAndKeepTheNormalGapOtherwise) {
  using Rows = std::map<float, std::vector<float>, std::greater<>>;
  struct Case {
    const char* what;
    std::string text;
    int width;
    Rows want;
  };
  // Seven "AA" at width 200: two words take 66 + 10 + 66 = 142 and a third would make 218, so each
  // full line holds two. Its gap grows to 200 - 132 = 68, the second word starts at 134 and its
  // glyphs are centred at 149 and 185. At width 160 the last line fills 142 / 160, about 89 %, so
  // it is stretched too: the gap is 28 and the second word starts at 94.
  const std::vector<Case> cases = {
      {"two short words keep the gap of the capital I", "A B", 200, {{0.0f, {15, 50}}}},
      {"lines that wrap span the wrap width however empty, a short last line does not", "AA AA AA AA AA AA AA", 200,
       {{0.0f, {15, 51, 149, 185}}, {-80.0f, {15, 51, 149, 185}}, {-160.0f, {15, 51, 149, 185}}, {-240.0f, {15, 51}}}},
      {"a last line more than 80 % full is stretched", "AA AA AA AA", 160,
       {{0.0f, {15, 51, 109, 145}}, {-80.0f, {15, 51, 109, 145}}}},
      {"a word wider than the width stands alone, unbroken", "AA B", 50, {{0.0f, {15, 51}}, {-80.0f, {10}}}},
      {"an empty paragraph still takes a line", "A\n\nB", 200, {{0.0f, {15}}, {-160.0f, {10}}}},
      {"backslashes split paragraphs before line feeds do", "A\\B", 200, {{0.0f, {15}}, {-80.0f, {10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectText* t = make(c.text, c.width);
    Object* data = t->textObject.get();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name(), "text-data");
    EXPECT_EQ(data->parent(), &t->object());
    EXPECT_EQ(data->localScale(), (Vec3{1, 1, 1}));
    // Only glyphs remain: the word, line and paragraph objects are gone.
    for (Object* g : data->children()) EXPECT_NE(g->getComponent<game::SpriteTextureMap2D>(), nullptr) << g->name();
    const Rows got = rows(data);
    ASSERT_EQ(got.size(), c.want.size());
    // Both maps are sorted the same way and their sizes were asserted equal, so the two iterators
    // stay on the same row and w cannot run past the end.
    auto w = c.want.begin();
    for (const auto& [y, xs] : got) {
      EXPECT_FLOAT_EQ(y, w->first);
      ASSERT_EQ(xs.size(), w->second.size()) << "row " << y;
      for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], w->second[i], 1e-3) << "row " << y << " glyph " << i;
      ++w;
    }
    // The helper objects of the layout must not survive as roots of the world either, where a
    // check of the text's own children would miss them.
    for (Object* o : tw->world().roots())
      EXPECT_TRUE(o->name().rfind("txt-word=", 0) != 0 && o->name() != "text-line" && o->name() != "text-abzac")
          << o->name() << " left behind";
    // Removes the label so that the next case starts without its objects.
    game::ObjBase::Delete(&t->object());
  }
}

TEST_F(TextTest, ABlockIsOneTextObjectScaledToItsSizeOnTheObjectsLayer) {
  // A width of -1 means no wrapping, yet the backslash still breaks the line. The layer is set
  // before the first draw because the glyphs take it over from the object when they are made.
  ObjectText* t = make("AB\\A", -1, 45, [](ObjectText& o) { o.object().setLayer(5); });
  Object* data = t->textObject.get();
  ASSERT_NE(data, nullptr);
  // The scale is the size over the default base of 90: 45 / 90 = 0.5.
  EXPECT_EQ(data->localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(data->localPosition(), (Vec3{}));
  const auto r = rows(data);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r.begin()->second.size(), 2u);
  EXPECT_FLOAT_EQ(std::next(r.begin())->first, -kRowStep);
  for (Object* g : data->children()) EXPECT_EQ(g->layer(), 5);
  // The component's object carries only the text now.
  EXPECT_EQ(t->object().children().size(), 1u);
}

TEST_F(TextTest, LanguageSwitchRedrawsWithinOneFrameAndPropertiesRedrawOnlyOnAChange) {
  PUBLIC::language = Language::Russian;
  // These two bytes are one UTF-8 letter, code point 1071. Glyph pictures are named by code point,
  // padded to four digits, so "A" is font-0065.
  ObjectText* t = make("A", -1, 90, [](ObjectText& o) { o.textRus = "\xD0\xAF"; });
  EXPECT_EQ(childPictures(t->textObject.get()), std::vector<std::string>{"font-1071.png"});
  EXPECT_EQ(t->language, Language::Russian);

  PUBLIC::language = Language::English;
  tw.get()->step();
  EXPECT_EQ(childPictures(t->textObject.get()), std::vector<std::string>{"font-0065.png"});
  EXPECT_EQ(t->language, Language::English);
  // A redraw makes a new text object, so the pointer serves as the test for it: the same pointer
  // means nothing was drawn again.
  Object* drawn = t->textObject.get();
  tw.get()->step();
  EXPECT_EQ(t->textObject.get(), drawn) << "no redraw while the language stays";

  // The Russian text changes silently while English shows.
  t->TextRus("B");
  // TextRus only stores the value while English shows, as a redraw would give the same picture.
  EXPECT_EQ(t->textObject.get(), drawn);
  EXPECT_EQ(t->textRus, "B");
  // The English one redraws at once; the same value again does nothing.
  t->Text("B");
  EXPECT_EQ(childPictures(t->textObject.get()), std::vector<std::string>{"font-0066.png"});
  drawn = t->textObject.get();
  t->Text("B");
  // 90 is already the size, so this call must not redraw; the next one, with 45, must.
  t->FontSize(90);
  EXPECT_EQ(t->textObject.get(), drawn);
  t->FontSize(45);
  ASSERT_NE(t->textObject.get(), nullptr);
  EXPECT_EQ(t->textObject->localScale().x, 0.5f);
  // The old text object has to go when a new one is drawn, or the two would lie over each other.
  EXPECT_EQ(t->object().children().size(), 1u);
  // Back in Russian the stored Russian text shows.
  PUBLIC::language = Language::Russian;
  tw.get()->step();
  EXPECT_EQ(childPictures(t->textObject.get()), std::vector<std::string>{"font-0066.png"});
}

TEST_F(TextTest, SetAlphaReachesEveryGlyph) {
  ObjectText* t = make("AB", -1);
  t->setAlpha(0.25f);
  // Each glyph is a sprite of its own with its own alpha, so the text has to pass the value on to
  // all of them.
  for (Object* g : t->textObject->children())
    EXPECT_FLOAT_EQ(g->getComponent<game::SpriteTextureMap2D>()->getAlpha(), 0.25f);
}

TEST_F(TextTest, AMaterialTextMeasuresOnItsTexturesAtlasAtItsOwnSizeBase) {
  auto* t = make<game::ObjectTextMaterial>("AB", -1, 90, [](game::ObjectTextMaterial& o) {
    o.fontMaterial.name = "font-big";
    o.sizeBase = 45;
    o.align = FONT::Align::LEFT;
  });
  Object* data = t->textObject.get();
  ASSERT_NE(data, nullptr);
  // The scale is taken from the component's own base here: 90 / 45 = 2.
  EXPECT_EQ(data->localScale().x, 2.0f);
  // Spacing is size base / 15 = 3: A advances 33.
  const auto pos = childPositions(data);
  ASSERT_EQ(pos.size(), 2u);
  // With LEFT the text starts at 0 and a glyph sits in the middle of its advance: 33 / 2 = 16.5
  // for A. B advances 20 + 3 = 23, so its centre is 33 + 11.5.
  EXPECT_FLOAT_EQ(pos[0].x, 16.5f);
  EXPECT_FLOAT_EQ(pos[1].x, 33 + 11.5f);
  EXPECT_EQ(t->getSpaceSize(45), (engine::Vec2{10, 50}));
  EXPECT_EQ(tw->logs().count(engine::log::Level::Warning), 0) << tw->logs().all();
}

TEST_F(TextTest, ATextSavedWithTheSceneIsReplacedWhenTheSceneLoads) {
  // The scene already holds a "text-data" child from an earlier draw. Loading must put the new
  // text in its place instead of adding a second one.
  tw.get()->load(R"({"objects": [{"name": "title", "layer": 3,
      "components": [{"type": "ObjectText", "text": "AB", "textRus": "B", "size": 90, "align": "LEFT"}],
      "children": [{"name": "text-data", "children": [{"name": "old-glyph"}]}]}]})");
  Object* title = tw->find("title");
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->children().size(), 1u);
  Object* data = title->children()[0];
  // The fixture sets English, so "AB" from text is drawn and not "B" from textRus.
  EXPECT_EQ(childPictures(data), (std::vector<std::string>{"font-0065.png", "font-0066.png"}));
  EXPECT_EQ(data->children()[0]->layer(), 3);
  EXPECT_EQ(tw->find("old-glyph"), nullptr);
}

}  // namespace
