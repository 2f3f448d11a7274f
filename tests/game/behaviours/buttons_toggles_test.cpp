/*
 * Checks that the music, sound and language controls keep three things in step: what the button
 * shows, the setting in force while the game runs, and the value stored in the account. A test
 * taps a control, compares the button with the shared state (the music player, ObjBase::mute or
 * PUBLIC::language), then drops the account from memory so that the next read comes from the saved
 * data. Other tests store a setting first and check that a control picks it up in its first frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.h"
#include "game/behaviours/SettingToggles.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ROOT.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/behaviours/buttons_fixture.h"

namespace ui_test {
namespace {

using game::ACCOUNT;
using game::Language;

// No child and several children both give an empty string, which matches neither "state-on" nor
// "state-off".
std::string shownState(const engine::Object* o) {
  return o->children().size() == 1 ? o->children().front()->name() : "";
}

// Makes a control of type T at (x, 0) with the off look as state 0 and the on look as state 1, so
// a muted control shows "state-off".
template <class T>
T* toggle(UiFixture& f, const std::string& name, float x) {
  auto* t = f.box(name, x, 0)->addComponent<T>();
  t->stateNames = {"buttons-off", "buttons-on"};
  return t;
}

TEST_F(UiFixture, MusicToggleMutesStoresAndSavesAndFollowsTheMusicPlayer) {
  game::SoundManager::init();
  game::SoundManager* player = game::SoundManager::MANAGER.get();
  ASSERT_NE(player, nullptr);
  auto* music = toggle<game::ControlMusic>(*this, "music", 0);
  frames(1);
  EXPECT_EQ(shownState(&music->object()), "state-on");

  tap(0, 0);
  EXPECT_TRUE(player->isMuted());
  EXPECT_EQ(shownState(&music->object()), "state-off");
  // Without this the getter could answer from memory; after it, the value must come from what the
  // tap saved.
  reloadAccount();
  EXPECT_FALSE(ACCOUNT::GetMusicState());

  // The player is changed behind the control's back, so the control has to notice by itself in the
  // next frame and clear its own muted flag.
  player->Unmute();  // something else brings the music back
  frames(1);
  EXPECT_EQ(shownState(&music->object()), "state-on");
  EXPECT_FALSE(music->muted);

  // The first tap mutes and the second unmutes, so the stored value has to end as true.
  tap(0, 0);
  tap(0, 0);
  reloadAccount();
  EXPECT_TRUE(ACCOUNT::GetMusicState());
  EXPECT_FALSE(player->isMuted());
}

TEST_F(UiFixture, MusicToggleInASceneWithoutAPlayerMakesOneThatFollowsTheStoredSetting) {
  ACCOUNT::SetMusicState(false);
  // The setting must be saved before the reload, which would otherwise throw away the change made
  // in memory.
  ACCOUNT::Save();
  reloadAccount();
  ASSERT_EQ(game::SoundManager::MANAGER.get(), nullptr);
  auto* music = toggle<game::ControlMusic>(*this, "music", 0);
  frames(1);
  ASSERT_NE(game::SoundManager::MANAGER.get(), nullptr);
  EXPECT_TRUE(game::SoundManager::MANAGER->isMuted());
  EXPECT_EQ(shownState(&music->object()), "state-off");
}

TEST_F(UiFixture, SoundToggleAppliesTheStoredSettingAtItsStartAndSavesEachTap) {
  ACCOUNT::SetSoundState(false);
  ACCOUNT::Save();
  reloadAccount();
  auto* sound = toggle<game::ControlSound>(*this, "sound", 0);
  frames(1);
  EXPECT_EQ(shownState(&sound->object()), "state-off");
  EXPECT_TRUE(game::ObjBase::mute);
  EXPECT_TRUE(sound->muted);

  tap(0, 0);
  EXPECT_FALSE(game::ObjBase::mute);
  EXPECT_EQ(shownState(&sound->object()), "state-on");
  reloadAccount();
  EXPECT_TRUE(ACCOUNT::GetSoundState());

  tap(0, 0);
  EXPECT_TRUE(game::ObjBase::mute);
  reloadAccount();
  EXPECT_FALSE(ACCOUNT::GetSoundState());
}

TEST_F(UiFixture, SoundToggleWithTheSettingOnLeavesSoundsAudible) {
  // Starts from the wrong value, so that finding false after the first frame proves the control
  // wrote it.
  game::ObjBase::mute = true;
  auto* sound = toggle<game::ControlSound>(*this, "sound", 0);
  frames(1);
  EXPECT_EQ(shownState(&sound->object()), "state-on");
  EXPECT_FALSE(game::ObjBase::mute);
}

// ---- language ---------------------------------------------------------------------

class LanguageTest : public UiFixture {
 protected:
  // Boxes are 100 wide, so buttons at -200 and 200 cover -250 to -150 and 150 to 250, and a tap at
  // 200 reaches only one of them.
  game::ControlLanguage* button(const std::string& name, Language language, float x) {
    engine::Object* o = box(name, x, 0);
    o->addComponent<engine::MeshRenderer>()->setMaterialName("interface");
    o->addComponent<game::SpriteTextureMap2D>()->setPictureName("tile.png");
    auto* b = o->addComponent<game::ControlLanguage>();
    b->language = language;
    return b;
  }
  static float alpha(game::ControlLanguage* b) { return game::ObjBase::GetAlpha(&b->object()); }
  // Reads the saved value, not the one in memory. Loading also applies the stored language, so a
  // call can change PUBLIC::language; check the current language first where that matters.
  static Language storedLanguage() {
    reloadAccount();
    return ACCOUNT::instance().record.language;
  }
};

TEST_F(LanguageTest, TapOnAnotherLanguageMakesItCurrentStoresItAndDimsTheOtherButton) {
  ASSERT_EQ(game::PUBLIC::language, Language::Russian);
  auto* ru = button("ru", Language::Russian, -200);
  auto* en = button("en", Language::English, 200);
  frames(1);
  EXPECT_FLOAT_EQ(alpha(ru), 1);
  EXPECT_FLOAT_EQ(alpha(en), 0.3f);

  tap(200, 0);
  EXPECT_EQ(game::PUBLIC::language, Language::English);
  EXPECT_TRUE(en->state);
  EXPECT_TRUE(ru->state) << "the other button follows in its next frame";
  frames(1);
  EXPECT_FALSE(ru->state);
  EXPECT_FLOAT_EQ(alpha(ru), 0.3f);
  EXPECT_FLOAT_EQ(alpha(en), 1);
  EXPECT_EQ(storedLanguage(), Language::English);
}

TEST_F(LanguageTest, TapOnTheSelectedButtonLeavesTheLanguageAndTheButtonSelected) {
  auto* ru = button("ru", Language::Russian, 0);
  frames(1);
  tap(0, 0);
  EXPECT_EQ(game::PUBLIC::language, Language::Russian);
  EXPECT_TRUE(ru->state);
  EXPECT_FLOAT_EQ(alpha(ru), 1);
  // Tapping the language already in use stores nothing: the account still holds Unknown, not
  // Russian.
  EXPECT_EQ(storedLanguage(), Language::Unknown);
}

TEST_F(LanguageTest, EveryTextRedrawsInTheChosenLanguage) {
  button("en", Language::English, 200);
  std::vector<game::ObjectText*> texts;
  for (const char* name : {"title", "hint"}) {
    auto* t = plain(name)->addComponent<game::ObjectText>();
    t->setText("Hello", "Привет");
    t->redraw();
    texts.push_back(t);
  }
  frames(1);
  for (auto* t : texts) EXPECT_EQ(t->language, Language::Russian);
  std::vector<uint64_t> before;
  // The ids are taken after the first frame, so a redraw in that frame cannot pass for the one
  // caused by the language change.
  for (auto* t : texts) before.push_back(t->textObject->id());
  tap(200, 0);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i]->language, Language::English);
    ASSERT_TRUE(texts[i]->textObject);
    EXPECT_NE(texts[i]->textObject->id(), before[i]);
  }
}

TEST_F(LanguageTest, TheStoredLanguageIsKeptButEveryStartIsRussianAgain) {
  button("en", Language::English, 200);
  frames(1);
  tap(200, 0);
  ASSERT_EQ(storedLanguage(), Language::English);  // loading the account applies it...
  EXPECT_EQ(game::PUBLIC::language, Language::English);

  // ...and the next start's root makes Russian current again.
  tw->destroy(root);
  // Imitates a restart: the old root is destroyed, the static state is cleared, and initROOT
  // builds a new root. The fixture's root pointer must then be read again, because box() uses it
  // as the parent of new buttons.
  game::ROOT::ResetForTests();
  game::ObjBase::ResetForTests();
  game::ObjBase::initROOT(tw.world());
  EXPECT_EQ(game::PUBLIC::language, Language::Russian);
  root = game::ObjBase::Root.get();
  auto* ru = button("ru2", Language::Russian, -200);
  frames(1);
  EXPECT_TRUE(ru->state);
  // Starting in Russian does not overwrite the player's stored choice.
  EXPECT_EQ(storedLanguage(), Language::English);
}

}  // namespace
}  // namespace ui_test
