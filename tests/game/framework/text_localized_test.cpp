// Components that follow the current language: a canvas text by key, an atlas
// picture with its "-ru" twin, children named for a language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "game/framework/sprites/ObjectLocalized.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ResourceManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/RootFixture.h"

namespace {

using engine::Object;
using game::Language;
using game::PUBLIC;

// Starts each test in Russian. The language is a static that the components look at during a
// frame, so a test assigns it and then steps the world to see the effect.
struct LocalizedTest : ::testing::Test {
  shell_test::ShellState state;
  testing_support::TestWorld tw{std::vector<std::filesystem::path>{
      PROJECT_SOURCE_DIR "/content", PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR}};
  LocalizedTest() {
    game::ResourceManager::Refresh();
    PUBLIC::language = Language::Russian;
  }
  // The resource manager's state is static, so it is refreshed again for whatever test comes next.
  ~LocalizedTest() override { game::ResourceManager::Refresh(); }
};

TEST_F(LocalizedTest, CanvasTextShowsTheTranslationOfItsKeyAndFollowsLanguageAndNewKeys) {
  Object* o = tw->createObject("label");
  auto* text = o->addComponent<engine::CanvasText>();
  text->text = "txt_loading";
  // The component reads the text already there as its key and then writes the translation over it.
  // It has to remember the key: when the language changes, the field holds the Russian word, from
  // which "loading" could not be looked up.
  o->addComponent<game::TextLocalized>();
  tw.step();
  EXPECT_EQ(text->text, "загрузка");
  PUBLIC::language = Language::English;
  tw.step();
  EXPECT_EQ(text->text, "loading");
  // Code puts another key there: translated in the next frame.
  text->text = "txt_start";
  tw.step();
  // A text that differs from what the component last wrote counts as a new key.
  EXPECT_EQ(text->text, "start");
  // A key the table lacks shows itself.
  text->text = "no-such-key";
  tw.step();
  EXPECT_EQ(text->text, "no-such-key");
}

TEST_F(LocalizedTest, AtlasSpriteSwitchesToItsRussianPictureWhileItsRendererIsOn) {
  struct Case {
    const char* what;
    const char* picture;
    const char* russian;
    const char* english;
  };
  // The name is cut at its first dot before the ending is added: "button-play.big.png" becomes
  // "button-play", then "button-play-ru.png". The part between the dots is lost, so switching to
  // English gives "button-play.png" and not the name the sprite was created with.
  const std::vector<Case> cases = {
      {"plain name", "button-play.png", "button-play-ru.png", "button-play.png"},
      {"several dots keep the part before the first", "button-play.big.png", "button-play-ru.png",
       "button-play.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PUBLIC::language = Language::Russian;
    Object* o = game::ResourceManager::createSprite("interface", c.picture, "title");
    auto* spr = o->getComponent<game::SpriteTextureMap2D>();
    o->addComponent<game::ObjectLocalized>();
    tw.step();
    EXPECT_EQ(spr->getPictureName(), c.russian);
    EXPECT_NE(spr->getMapItem(), nullptr) << "the Russian twin is in the atlas";
    // The expected text repeats the spelling used in the log message, so the two must be changed
    // together.
    EXPECT_TRUE(tw.logs().contains(std::string("ObjectLocolized.updateSprite, picName=") + c.russian +
                                   " lang=Russian"));

    // A hidden sprite keeps its picture until it shows again.
    auto* renderer = o->getComponent<engine::MeshRenderer>();
    renderer->setEnabled(false);
    PUBLIC::language = Language::English;
    // Several frames pass, to show that the switch waits for the renderer and is not merely a
    // frame late.
    tw.step(3);
    EXPECT_EQ(spr->getPictureName(), c.russian);
    renderer->setEnabled(true);
    // The missed language change is caught up in the first frame after the renderer is on again.
    tw.step();
    EXPECT_EQ(spr->getPictureName(), c.english);
    game::ObjBase::Delete(o);
  }
}

TEST_F(LocalizedTest, OnlyChildrenNamedForTheLanguageAreOn) {
  Object* parent = tw->createObject("logos");
  Object* ru = tw->createObject("logo-ru", parent);
  Object* en = tw->createObject("logo-en", parent);
  Object* frame = tw->createObject("frame", parent);
  parent->addComponent<game::ObjectLocalizedComplex>();
  tw.step();
  EXPECT_TRUE(ru->activeSelf());
  EXPECT_FALSE(en->activeSelf());
  // "frame" carries no language ending, so it matches neither language and stays off in both. A
  // child that should always show cannot sit directly under this component.
  EXPECT_FALSE(frame->activeSelf());
  PUBLIC::language = Language::English;
  tw.step();
  EXPECT_FALSE(ru->activeSelf());
  EXPECT_TRUE(en->activeSelf());
  EXPECT_FALSE(frame->activeSelf());
}

}  // namespace
