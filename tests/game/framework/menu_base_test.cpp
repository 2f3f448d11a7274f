// The template menu: the pause counter, when the closing message goes out,
// which buttons answer during the slide-in, the device keys, closing
// broadcasts, the voice line's mouth, the text and tap helpers, and templates
// that are missing or lack their parts.
#include <gtest/gtest.h>

#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "game/framework/root/Game.h"
#include "game/framework/menus/MenuClass.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/ROOT.h"
#include "tests/game/framework/game_fixture.h"
#include "tests/game/framework/menu_fixture.h"

namespace menu_test {
namespace {

using game::Game;
using game::Menu;

// ---- Pause counter -------------------------------------------------------------

TEST_F(MenuTest, PauseCounterRisesAndFallsOnceWithEachMenu) {
  // Both menus come from the same template, so the count follows open instances and not template
  // names: 1 after the first, 2 after the second.
  Menu* a = open("menu-test");
  EXPECT_EQ(Game::pauseCount, 1);
  Menu* b = open("menu-test");
  EXPECT_EQ(Game::pauseCount, 2);

  // Closing deletes the menu after its animation, which leaves the raw pointer dangling. The
  // handle turns empty at that moment, so it is what the wait asks.
  engine::Handle<Menu> first(a);
  a->Close();
  ASSERT_TRUE(stepUntil([&] { return !first; }));
  EXPECT_EQ(Game::pauseCount, 1);

  // A hideable menu is hidden and shown again: once down, once up.
  b->hideble = true;
  // With hideble set, the close ends in an inactive object instead of a deleted one. That is why b
  // can still be read, shown and closed again below.
  b->Close();
  ASSERT_TRUE(stepUntil([&] { return !b->object().activeSelf(); }));
  EXPECT_EQ(Game::pauseCount, 0);
  b->Activate();
  EXPECT_EQ(Game::pauseCount, 1);

  // The counter never goes below 0, whoever cleared it meanwhile.
  Game::pauseCount = 0;
  // The menu is still open while the counter is forced to 0, so an unclamped decrement would leave
  // -1 here.
  b->Close();
  ASSERT_TRUE(stepUntil([&] { return !b->object().activeSelf(); }));
  EXPECT_EQ(Game::pauseCount, 0);
}

TEST_F(MenuTest, OpeningHiddenKeepsTheMenuForTheNextActivate) {
  // The second argument opens the menu hidden: the object exists and is marked hideble, but it is
  // inactive and has not been counted as a pause.
  engine::Object* obj = game::PUBLIC::OpenMenu("menu-test", true);
  ASSERT_TRUE(obj);
  auto* m = obj->getComponent<Menu>();
  EXPECT_TRUE(m->hideble);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(Game::pauseCount, 0);
  // Asking for the same template again returns the identical object, so no second copy is made,
  // and the count goes from 0 to 1 at this call.
  EXPECT_EQ(game::PUBLIC::OpenMenu("menu-test"), obj) << "the hidden menu is the one opened next";
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(Game::pauseCount, 1);
}

// ---- Closing ------------------------------------------------------------------------

TEST_F(MenuTest, StartSendsItsMessageOnceWhenTheBackgroundHasFadedOut) {
  Menu* m = open("menu-test");
  engine::Handle<Menu> h(m);
  // The start button answers once the slide-in, 0.7 * moveTime, has ended. The two extra frames
  // make sure that its wiring has run before the tap.
  stepFor(slideIn(*m) + 2 * kDt);
  tap(&m->object(), "button-start");
  step();  // the close starts in the menu's next frame
  const double closing = now();
  // Copied now because the expectation below is computed after the menu has been deleted.
  const double moveTime = m->moveTime;  // the menu is gone when its message arrives
  EXPECT_FALSE(m->toKill);

  ASSERT_TRUE(stepUntil([&] { return !sent->entries.empty(); }));
  // With a moveTime of 1 the message is due 0.7 s after the close began. The wait sees time in
  // whole frames, hence one frame of tolerance, and 1e-9 absorbs rounding.
  EXPECT_NEAR(sent->entries[0].time, closing + 0.7 * moveTime, kDt + 1e-9);
  EXPECT_FALSE(h) << "the menu is deleted with its closing message";
  // A further second gives a repeated message the time to show up before the exact list is
  // compared.
  stepFor(1);
  EXPECT_EQ(sent->messages(), std::vector<std::string>{Menu::MESSAGE_START});
}

TEST_F(MenuTest, CloseWorksFromTheFirstFrameWhileTheOtherButtonsWaitForTheSlideIn) {
  Menu* m = open("menu-test");
  step();  // the first frame wires "button-close"
  tap(&m->object(), "button-next");
  EXPECT_FALSE(m->toKill) << "\"button-next\" is not wired before the slide-in has ended";
  tap(&m->object(), "button-close");
  EXPECT_TRUE(m->toKill);
  // The close button marks the menu for closing without giving it a message, which is what keeps
  // the list at the end of this test down to one entry.
  EXPECT_TRUE(m->onKillMessage.empty());

  Menu* late = open("menu-test");
  engine::Handle<Menu> h(late);
  // This wait also outlasts the first menu's closing, which began earlier, so a message from that
  // menu would be in the list by the final check.
  stepFor(slideIn(*late) + 2 * kDt);
  tap(&late->object(), "button-next");
  EXPECT_TRUE(late->toKill);
  ASSERT_TRUE(stepUntil([&] { return !h; }));
  // The first menu closed without a message of its own.
  EXPECT_EQ(sent->messages(), std::vector<std::string>{Menu::MESSAGE_NEXT});
}

TEST_F(MenuTest, BackKeyLogsAndClosesWithTheMainMessage) {
  Menu* m = open("menu-test");
  engine::Handle<Menu> h(m);
  step();
  // The key is pressed between two frames: the step before it lets the menu run its first frame,
  // and the step after it is the one in which the menu reads the key.
  world().service<engine::Input>().pressKey(engine::Key::Back);
  step();
  EXPECT_TRUE(logged("Menu.onAndroidEscape"));
  ASSERT_TRUE(stepUntil([&] { return !h; }));
  EXPECT_EQ(sent->messages(), std::vector<std::string>{Menu::MESSAGE_MAIN});
}

TEST_F(MenuTest, ABroadcastListedToCloseClosesWithoutAMessageOfItsOwn) {
  // SendMessageDown starts from the root, so the router, and with it the menu opened below, has to
  // hang under the root for the broadcast to arrive.
  game::ObjBase::initROOT(world());
  router->setParent(game::ObjBase::Root.get(), true);
  Menu* m = open("menu-test");
  engine::Handle<Menu> h(m);
  // Clearing the message makes the empty log at the end meaningful: nothing but the broadcast
  // itself could then have caused an entry.
  m->onKillMessage = "";
  step();
  game::ObjBase::SendMessageDown("SOMETHING_ELSE");
  EXPECT_FALSE(m->toKill);
  game::ObjBase::SendMessageDown("TEST_CLOSE_MENUS");
  // The broadcast is delivered during the call, so the flag can be checked without stepping a
  // frame.
  EXPECT_TRUE(m->toKill);
  ASSERT_TRUE(stepUntil([&] { return !h; }));
  EXPECT_TRUE(sent->entries.empty());
}

TEST_F(MenuTest, KillSendsTheMessageThenRunsTheCallbackThenOpensTheMenuToUnhide) {
  // The menu to be unhidden must exist and be hidden first. Being hideble, it survives its own
  // close and its address stays valid for onKillUnhide.
  Menu* other = open("menu-test");
  other->hideble = true;
  other->Close();
  ASSERT_TRUE(stepUntil([&] { return !other->object().activeSelf(); }));

  std::vector<std::string> order;
  // The message and the callback write into one list, so their relative order can be compared and
  // not merely that both happened.
  sent->onMessage = [&](const std::string& m) { order.push_back("message " + m); };
  Menu* m = open("menu-test");
  m->onKillUnhide = &other->object();
  m->SetOnKillAction([&] { order.push_back("action"); });
  stepFor(slideIn(*m) + 2 * kDt);
  tap(&m->object(), "button-start");
  // Unhiding comes last, so waiting for the other menu to be active means that the message and the
  // action must already be in the list.
  ASSERT_TRUE(stepUntil([&] { return other->object().activeSelf(); }));
  EXPECT_EQ(order, (std::vector<std::string>{std::string("message ") + Menu::MESSAGE_START, "action"}));
  // The count went 1, 0 for the hidden menu, 1, 0 for the closed one, and back to 1 when the
  // hidden menu was activated again.
  EXPECT_EQ(Game::pauseCount, 1) << "only the unhidden menu is open";
}

// ---- Voice line -----------------------------------------------------------------------

TEST_F(MenuTest, VoiceLineMovesTheMouthForItsLength) {
  // The folder of extra files is a content root, so this file answers to the name
  // "sounds/voice-2-5", without its extension.
  shell_test::writeSilentWav(extra.path() / "sounds" / "voice-2-5.wav", 2.5);
  // The clip is set before Activate, so the menu already has its voice line when it opens.
  Menu* m = open<Menu>("menu-test", [](Menu& menu) { menu.onGoSound = {"sounds/voice-2-5"}; });
  ASSERT_TRUE(m->mouth);
  step();
  EXPECT_FALSE(m->mouth->isPlaying());
  ASSERT_TRUE(stepUntil([&] { return m->mouth->isPlaying(); }));
  const double started = now();
  EXPECT_NEAR(started, slideIn(*m), 2 * kDt) << "the mouth starts when the slide-in ends";
  // The line lasts 160 frames of 1/64 s. This stops at frame 159, where the mouth must still move,
  // and the two frames further down lead to 161, past the end.
  stepFor(2.5 - kDt);
  EXPECT_TRUE(m->mouth->isPlaying());
  EXPECT_FALSE(logged("stop speach"));
  stepFor(2 * kDt);
  EXPECT_FALSE(m->mouth->isPlaying()) << "still moving " << now() - started << " s after the start";
  EXPECT_TRUE(logged("stop speach"));
}

TEST_F(MenuTest, QueuedClipsPlayOneAfterTheOther) {
  shell_test::writeSilentWav(extra.path() / "sounds" / "clip-a.wav", 0.25);
  shell_test::writeSilentWav(extra.path() / "sounds" / "clip-b.wav", 0.25);
  Menu* m = open("menu-test");
  // The sound source sits on the router and not on the menu: PlayAudioSet drives whichever source
  // it is handed.
  auto* source = router->addComponent<engine::SoundSource>();
  m->PlayAudioSet(source, {{"sounds/clip-a"}, {"sounds/clip-b"}});
  step();
  EXPECT_EQ(source->clip.name, "sounds/clip-a");
  EXPECT_TRUE(source->isPlaying());
  // Each clip lasts 16 frames. This check falls 8 frames after the first step, inside the first
  // clip, and the next one 16 frames later, when the second has taken over.
  stepFor(0.125);
  EXPECT_EQ(source->clip.name, "sounds/clip-a") << "the next clip waits for the first to end";
  stepFor(0.25);
  EXPECT_EQ(source->clip.name, "sounds/clip-b");
  EXPECT_TRUE(logged("playClipPlaySet sounds/clip-b"));
  // The queue is dropped as soon as its last clip has been started, not when that clip has
  // finished.
  EXPECT_FALSE(m->clipPlaySet);
}

// ---- Texts and pictures on named children ------------------------------------------------

TEST_F(MenuTest, SetTextShowsHidesAndKeepsGlowFonts) {
  using game::FONT;
  using game::MenuClass;
  // The language decides which of a text's two strings is drawn, and the glyph count below relies
  // on English: "Hi" gives 2 glyphs where the Russian word would give 6.
  game::PUBLIC::language = game::Language::English;
  Menu* m = open("menu-test");
  engine::Object* obj = &m->object();
  // The template holds three children of this name, and the test depends on their order: a plain
  // text, a text in a glow font and a picture without any text component.
  const auto named = game::ObjBase::findWithNameDeepSet(obj, "txt-a");
  ASSERT_EQ(named.size(), 3u);
  auto* plain = named[0]->getComponent<game::ObjectText>();
  auto* glow = named[1]->getComponent<game::ObjectText>();
  engine::Object* picture = named[2];

  // A text in both languages, redrawn at once.
  game::StringLocalized hello;
  hello.en = "Hi";
  hello.ru = "Привет";
  // The returned list holds every child that matched the name, including the picture that is
  // hidden because it has no text.
  EXPECT_EQ(MenuClass::SetText(obj, "txt-a", hello).size(), 3u);
  EXPECT_EQ(plain->text, "Hi");
  EXPECT_EQ(plain->textRus, "Привет");
  ASSERT_TRUE(plain->textObject);
  EXPECT_EQ(plain->textObject->children().size(), 2u) << "one glyph a letter";
  EXPECT_FALSE(picture->activeSelf()) << "a child without a text is hidden";

  // No localised text hides every one of them.
  MenuClass::SetText(obj, "txt-a", static_cast<const game::StringLocalized*>(nullptr));
  // A null localised text and an absent plain text differ: the first hides the children, the
  // second, further down, shows them again with an empty string.
  EXPECT_FALSE(named[0]->activeSelf());
  EXPECT_FALSE(named[1]->activeSelf());

  // No plain text shows an empty one.
  MenuClass::SetText(obj, "txt-a", std::optional<std::string>());
  EXPECT_TRUE(named[0]->activeSelf());
  EXPECT_EQ(plain->text, "");
  EXPECT_EQ(plain->textRus, "");

  // With a font: the glow text keeps its own, the picture is left alone.
  picture->setActive(true);
  MenuClass::SetText(obj, "txt-a", "abc", FONT::FontType::ORANGE);
  // A font passed along replaces the plain text's font. The glow text keeps GLOW_WHITE but still
  // receives the new words.
  EXPECT_EQ(plain->fontType, FONT::FontType::ORANGE);
  EXPECT_EQ(glow->fontType, FONT::FontType::GLOW_WHITE);
  EXPECT_EQ(glow->textRus, "abc");
  EXPECT_TRUE(picture->activeSelf());

  // The menu's own form searches below the menu itself and turns the number into the text "42".
  m->SetText("txt-a", 42);
  EXPECT_EQ(plain->text, "42");
  // A missing parent and a name without a match both give an empty list, so callers can loop over
  // the result without checking first.
  EXPECT_TRUE(MenuClass::SetText(nullptr, "txt-a", "x").empty());
  EXPECT_TRUE(MenuClass::SetText(obj, "txt-none", "x").empty());
}

// ---- Tap and touch actions ------------------------------------------------------------------

TEST_F(MenuTest, TapActionFormsAddCollidersAndOnlyTheMenuFormAddsTouchables) {
  engine::Object* parent = world().createObject("parent");
  engine::Object* withTouch = world().createObject("b", parent);
  withTouch->addComponent<game::TouchObject>();
  // The second "b" lies one level deeper and has no TouchObject, so the next call shows both that
  // the search descends and what it adds to a plain object.
  engine::Object* bare = world().createObject("b", world().createObject("deeper", parent));
  int taps = 0;

  EXPECT_EQ(Menu::attachTapAction(parent, "b", [&] { ++taps; }).size(), 2u);
  EXPECT_TRUE(withTouch->getComponent<engine::BoxCollider>());
  EXPECT_TRUE(bare->getComponent<engine::BoxCollider>());
  EXPECT_FALSE(bare->getComponent<game::TouchObject>());
  withTouch->getComponent<game::TouchObject>()->activateOnTap();
  EXPECT_EQ(taps, 1);
  // A null object must be accepted quietly. The cast is needed to choose the overload that takes
  // an object.
  Menu::attachTapAction(static_cast<engine::Object*>(nullptr), [] {});

  // Touch actions add no collider.
  engine::Object* held = world().createObject("held", parent);
  held->addComponent<game::TouchObject>();
  EXPECT_EQ(Menu::AttachTouchAction(parent, "held", [] {}).size(), 1u);
  EXPECT_TRUE(held->getComponent<game::TouchObject>()->onTouchActionExtern);
  EXPECT_FALSE(held->getComponent<engine::Collider>());

  // The menu's own form makes the button touchable.
  Menu* m = open("menu-test");
  // The button is added after the menu was opened, so attachTapAction has to look it up by name at
  // the time of the call.
  engine::Object* extraButton = world().createObject("button-extra", &m->object());
  m->attachTapAction("button-extra", [&] { ++taps; });
  ASSERT_TRUE(extraButton->getComponent<game::TouchObject>());
  EXPECT_TRUE(extraButton->getComponent<engine::BoxCollider>());
  extraButton->getComponent<game::TouchObject>()->activateOnTap();
  EXPECT_EQ(taps, 2);
}

// ---- Broken templates ---------------------------------------------------------------------------

TEST_F(MenuTest, AMissingTemplateLogsAndOpensNothing) {
  EXPECT_EQ(game::PUBLIC::OpenMenu("MENU-NONE"), nullptr);
  EXPECT_EQ(Game::pauseCount, 0);
  EXPECT_TRUE(tw->logs().contains("MENU-NONE"));
}

TEST_F(MenuTest, AMenuWithoutPanelOrBackgroundStillOpensAndCloses) {
  // This template lacks the parts that the animation normally moves and fades, yet slide-in and
  // close must still take their course and keep the pause count balanced.
  Menu* m = open("menu-test-bare");
  engine::Handle<Menu> h(m);
  EXPECT_TRUE(tw->logs().contains("no panel \"CONTENT\""));
  stepFor(slideIn(*m) + 2 * kDt);
  // The handler is called directly, so the closing path is exercised without depending on a button
  // in the bare template.
  m->onStart();
  ASSERT_TRUE(stepUntil([&] { return !h; }, 2));
  EXPECT_EQ(sent->messages(), std::vector<std::string>{Menu::MESSAGE_START});
  EXPECT_EQ(Game::pauseCount, 0);
}

}  // namespace
}  // namespace menu_test
