// The menu variants: the level's intro, win and fail menus as a screen opens
// them (texts, stars, result, replay button, voice line and music), the pause
// menu, the quit confirmation, the star menu with its callbacks and the yes/no
// question.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "game/data/LEVELS.h"
#include "game/framework/sprites/AnimatedSpriteRenderer.h"
#include "game/framework/root/Game.h"
#include "game/framework/menus/MenuExit.h"
#include "game/framework/menus/MenuReplay.h"
#include "game/framework/menus/MenuStartEndGame.h"
#include "game/framework/menus/MenuSubmit.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "tests/game/framework/game_fixture.h"
#include "tests/game/framework/menu_fixture.h"

namespace menu_test {
namespace {

using engine::Object;
using game::Game;
using game::Menu;
using game::MenuStartEndGame;
using game::ObjBase;
using game::PUBLIC;

// Gives null both when no child has the name and when the child has no text component.
const game::ObjectText* textOf(Object* menu, const std::string& name) {
  Object* o = ObjBase::findWithNameDeep(menu, name);
  return o ? o->getComponent<game::ObjectText>() : nullptr;
}

// Reads the Russian string. A missing text comes back as a marker with its name, so a failed
// comparison tells which child was absent.
std::string shown(Object* menu, const std::string& name) {
  const game::ObjectText* t = textOf(menu, name);
  return t ? t->textRus : "<no text " + name + ">";
}

std::vector<std::string> stars(Object* menu) {
  std::vector<std::string> out;
  for (int k = 1; k <= 3; ++k) {
    Object* o = ObjBase::findWithNameDeep(menu, "star-" + std::to_string(k));
    auto* s = o ? o->getComponent<game::SpriteTextureMap2D>() : nullptr;
    out.push_back(s ? s->pictureName : "<none>");
  }
  return out;
}

// Looks at the object's own active flag and not at its parents. A missing object counts as
// inactive.
bool active(Object* menu, const std::string& name) {
  Object* o = ObjBase::findWithNameDeep(menu, name);
  return o && o->activeSelf();
}

// Reports the player's volume ceiling, or -1 when there is no player, a value that none of the
// expected volumes equals.
float musicVolume() {
  game::SoundManager* music = game::SoundManager::MANAGER.get();
  return music ? music->maxVolume : -1;
}

class LevelMenuTest : public MenuTest {
 protected:
  // Opens the second puzzle level (with its display) and returns its screen.
  shell_test::TestPuzzleGame* openLevel() {
    PUBLIC::language = game::Language::Russian;
    // Loading additively keeps the router and whatever else the test has made. The level's screen
    // is then found through Game::currGame.
    EXPECT_TRUE(world().loadScene("scene-puzzle-2", engine::LoadMode::Additive));
    auto* g = dynamic_cast<shell_test::TestPuzzleGame*>(Game::currGame.get());
    EXPECT_TRUE(g);
    return g;
  }
  // Deletes the level's game and opens the level again in the same language:
  // a level ends once, so a second ending needs a fresh game.
  shell_test::TestPuzzleGame* reopenLevel(shell_test::TestPuzzleGame* g) {
    // openLevel switches to Russian, so the caller's language is saved before it and put back
    // after it. Any pointer to the old game is dead once this returns, hence the new one is handed
    // back.
    const auto language = PUBLIC::language;
    g->Delete();
    step();
    g = openLevel();
    PUBLIC::language = language;
    step();
    return g;
  }
  // The music player at full volume under the root.
  void startMusic() {
    // The root has to exist before the player is made, since the player lives under it. Starting
    // at 1 makes any lowering visible.
    ObjBase::initROOT(world());
    game::SoundManager::init();
    game::SoundManager::MANAGER->setVolume(1);
  }
  // May be null if the level table lacks the scene, so the tests that read it assert it first.
  const game::RecordLevel* level = game::LEVELS::GetLevel("scene-puzzle-2");
};

// ---- The level's menus as the screen opens them ------------------------------------------

TEST_F(LevelMenuTest, IntroPauseWinAndFailShowWhatTheLevelSays) {
  ASSERT_TRUE(level);
  shell_test::TestPuzzleGame* g = openLevel();
  ASSERT_TRUE(g);

  ASSERT_TRUE(stepUntil([&] { return world().find("MENU-INTRO"); }));
  Object* intro = world().find("MENU-INTRO");
  EXPECT_EQ(intro->parent(), &g->object());
  // The menu wraps titles at 25 characters and level texts at 30, so the expected strings go
  // through the same wrapping.
  EXPECT_EQ(shown(intro, "txt-title"), PUBLIC::formatString(*level->txt_title.ru, 25));
  EXPECT_EQ(shown(intro, "txt-info"), PUBLIC::formatString(*level->txt_intro.ru, 30));
  // The screen follows the pause counter from its own frame, so one step has to pass before paused
  // changes. The same holds after each menu closes below.
  step();
  EXPECT_TRUE(g->paused) << "the intro pauses the screen";

  // 0.7 s is the slide-in for a moveTime of 1, and two frames are added for the start button to be
  // wired.
  stepFor(0.7 + 2 * kDt);
  tap(intro, "button-start");
  // The tap merely begins the closing. The message that starts the level goes out when the closing
  // has ended.
  EXPECT_FALSE(g->started) << "the level starts when the intro has closed";
  ASSERT_TRUE(stepUntil([&] { return g->started; }));
  EXPECT_FALSE(world().find("MENU-INTRO"));
  step();
  EXPECT_FALSE(g->paused);
  EXPECT_EQ(Game::pauseCount, 0);

  // The pause menu pauses the running level until it is closed.
  Object* pause = PUBLIC::OpenMenu("MENU-PAUSE");
  ASSERT_TRUE(pause);
  pause->setParent(&g->object(), true);
  step();
  EXPECT_TRUE(g->paused);
  // A single frame after opening is enough here, because the close button does not wait for the
  // slide-in.
  tap(pause, "button-close");
  ASSERT_TRUE(stepUntil([&] { return !world().find("MENU-PAUSE"); }));
  step();
  EXPECT_FALSE(g->paused);
  EXPECT_TRUE(g->started);

  g->GameWin(1, std::string("RESULT 1"));
  // Winning opens its menu after a delay, so the test steps past it. Failing, further down, opens
  // its menu within the call.
  stepFor(Game::kWinMenuDelay + 2 * kDt);
  Object* win = world().find("MENU-WIN");
  ASSERT_TRUE(win);
  // One star fills the first picture and leaves the other two empty, and anything below three
  // stars offers the replay.
  EXPECT_EQ(stars(win), (std::vector<std::string>{"star-full.png", "star-empty.png", "star-empty.png"}));
  EXPECT_EQ(shown(win, "txt-result"), "RESULT 1");
  EXPECT_EQ(shown(win, "txt-info"), PUBLIC::formatString(*level->txt_finish.ru, 30));
  EXPECT_TRUE(active(win, "button-replay"));

  // The fail menu, on the level opened again: a level ends once.
  g = reopenLevel(g);
  ASSERT_TRUE(g);
  g->GameFail();
  Object* fail = world().find("MENU-FAIL");
  ASSERT_TRUE(fail);
  EXPECT_EQ(shown(fail, "txt-info"), PUBLIC::formatString(*level->txt_fail.ru, 30));
  // No result is passed on when a level fails, and the line is shown blank instead of keeping the
  // template's words.
  EXPECT_EQ(shown(fail, "txt-result"), "");
  EXPECT_TRUE(active(fail, "button-replay"));
}

TEST_F(LevelMenuTest, InEnglishTheIntroWinAndFailShowTheLevelsRussianTexts) {
  // The level table has no English level texts; the menus show the Russian ones.
  ASSERT_TRUE(level);
  // States the premise: should the table gain English texts, this stops the test instead of
  // letting it compare the wrong strings.
  ASSERT_FALSE(level->txt_intro.en.has_value());
  shell_test::TestPuzzleGame* g = openLevel();
  ASSERT_TRUE(g);
  // Set after the level has loaded, because openLevel selects Russian, and before the intro
  // appears, so that the menu is filled with English selected.
  PUBLIC::language = game::Language::English;
  // The counterpart of shown(): it reads the English string, into which the menu must have put the
  // Russian words.
  auto english = [](Object* menu, const std::string& name) {
    const game::ObjectText* t = textOf(menu, name);
    return t ? t->text : "<no text " + name + ">";
  };
  ASSERT_TRUE(stepUntil([&] { return world().find("MENU-INTRO"); }));
  Object* intro = world().find("MENU-INTRO");
  EXPECT_EQ(english(intro, "txt-title"), PUBLIC::formatString(*level->txt_title.ru, 25));
  EXPECT_EQ(english(intro, "txt-info"), PUBLIC::formatString(*level->txt_intro.ru, 30));
  stepFor(0.7 + 2 * kDt);
  tap(intro, "button-start");
  ASSERT_TRUE(stepUntil([&] { return g->started; }));

  g->GameWin(2, std::string("RESULT"));
  stepFor(Game::kWinMenuDelay + 2 * kDt);
  Object* win = world().find("MENU-WIN");
  ASSERT_TRUE(win);
  EXPECT_EQ(english(win, "txt-info"), PUBLIC::formatString(*level->txt_finish.ru, 30));

  // The fail menu, on the level opened again: a level ends once.
  g = reopenLevel(g);
  ASSERT_TRUE(g);
  g->GameFail();
  Object* fail = world().find("MENU-FAIL");
  ASSERT_TRUE(fail);
  EXPECT_EQ(english(fail, "txt-info"), PUBLIC::formatString(*level->txt_fail.ru, 30));
}

TEST_F(LevelMenuTest, StarsAndTheReplayButtonFollowTheStarCount) {
  struct Case {
    int stars;
    std::vector<std::string> pictures;
    bool replay;
  };
  const std::string F = "star-full.png", E = "star-empty.png";
  // Three stars leave nothing to improve, so the replay button goes. One star and none keep it.
  for (const Case& c : {Case{3, {F, F, F}, false}, Case{1, {F, E, E}, true}, Case{0, {E, E, E}, true}}) {
    auto* m = open<MenuStartEndGame>("MENU-WIN");
    ASSERT_TRUE(m);
    // Init works right after Activate, so the pictures, button and texts can be checked without
    // stepping a frame.
    m->Init(std::nullopt, "r", "t", "", c.stars);
    EXPECT_EQ(stars(&m->object()), c.pictures) << c.stars << " stars";
    EXPECT_EQ(active(&m->object(), "button-replay"), c.replay) << c.stars << " stars";
    EXPECT_EQ(shown(&m->object(), "txt-title"), "МОЛОДЕЦ!") << "no title keeps the menu's own";
    ObjBase::Delete(&m->object());
  }
}

TEST_F(LevelMenuTest, ALongTitleIsWrappedAtTwentyFiveCharacters) {
  auto* m = open<MenuStartEndGame>("MENU-INTRO");
  // A break after "looking" gives rows of 25 and 13 characters, with the space between them gone:
  // 25 + 1 + 13 = 39. The text is plain ASCII, so size() counts characters.
  const std::string title = "The little fox is looking for the stars";  // 39 characters
  m->Init(title, std::nullopt, std::nullopt, "", 0);
  std::istringstream lines(shown(&m->object(), "txt-title"));
  std::vector<std::string> rows;
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) EXPECT_LE(row.size(), 25u) << row;
  // An absent info text empties the line, whereas an absent title leaves the one in the template.
  EXPECT_EQ(shown(&m->object(), "txt-info"), "");
}

// ---- Voice line and music ---------------------------------------------------------------------

TEST_F(LevelMenuTest, TheVoiceLineLowersTheMusicUntilItEnds) {
  startMusic();
  shell_test::writeSilentWav(extra.path() / "sounds" / "voice-1.wav", 1.0);
  // The first menu names a voice file that does not exist. It must end up with an empty clip and
  // leave the volume at 1 after the slide-in, when a voice would have started.
  auto* silent = open<MenuStartEndGame>("MENU-INTRO");
  silent->Init("T", std::nullopt, "x", "no-such-voice", 0);
  stepFor(0.7 + 2 * kDt);
  EXPECT_TRUE(silent->audioClip.empty());
  EXPECT_FLOAT_EQ(musicVolume(), 1) << "no voice line leaves the music alone";
  ObjBase::Delete(&silent->object());

  auto* m = open<MenuStartEndGame>("MENU-INTRO");
  m->Init("T", std::nullopt, "x", "voice-1", 0);
  stepFor(0.7 + 2 * kDt);
  // The line starts as the slide-in ends, so two frames later the music is already down. Another
  // full second passes the end of the 1 s clip.
  EXPECT_FLOAT_EQ(musicVolume(), MenuStartEndGame::kVoiceMusicVolume);
  stepFor(1.0);
  EXPECT_FLOAT_EQ(musicVolume(), 1);
}

// A menu closed in the middle of its voice line gives the music back, and
// does so before its closing message goes out.
TEST_F(LevelMenuTest, AMenuClosedDuringItsVoiceLineGivesTheMusicBack) {
  startMusic();
  // The clip must outlast each case: slide-in and further stepping take about 2.2 s, so at 5 s the
  // line cannot have ended by itself when the volume is checked.
  shell_test::writeSilentWav(extra.path() / "sounds" / "voice-long.wav", 5.0);
  struct Case {
    const char* how;
    std::function<void(MenuStartEndGame&)> close;
  };
  const std::vector<Case> cases = {
      {"by its main-menu button", [](MenuStartEndGame& m) { tap(&m.object(), "button-menu"); }},
      {"by hiding it", [](MenuStartEndGame& m) { m.object().setActive(false); }},
      {"with its screen", [](MenuStartEndGame& m) { ObjBase::Delete(m.object().parent()); }},
  };
  for (const Case& c : cases) {
    // Each case gets a parent of its own, because the last one deletes the parent together with
    // the menu. The handle turns empty then, where a raw pointer would dangle.
    engine::Handle<Object> holder(world().createObject("holder", router));
    engine::Object* obj = world().instantiate("MENU-WIN", holder.get());
    auto* m = obj->getComponent<MenuStartEndGame>();
    m->Activate();
    m->Init(std::nullopt, "r", "t", "voice-long", 1);
    // -1 marks that no message has arrived. The callback samples the volume at the very moment of
    // arrival, which a check after stepping could not tell apart from a later restore.
    float atMessage = -1;
    sent->onMessage = [&](const std::string&) { atMessage = musicVolume(); };
    stepFor(0.7 + 2 * kDt);
    ASSERT_FLOAT_EQ(musicVolume(), MenuStartEndGame::kVoiceMusicVolume) << c.how;
    engine::Handle<Object> h(obj);
    c.close(*m);
    // Long enough for the closing animation of 0.7 s, in which the button case sends its message.
    stepFor(1.5);
    EXPECT_FLOAT_EQ(musicVolume(), 1) << c.how;
    // Hiding or deleting the menu need not send a message, so the order is checked only when one
    // came.
    if (!sent->entries.empty()) {
      EXPECT_FLOAT_EQ(atMessage, 1) << c.how << ": before the closing message";
    }
    // The log outlives the menus. Without clearing it, a later case would see an old message and
    // compare against its own untouched -1.
    sent->entries.clear();
    ObjBase::Delete(holder.get());
  }
}

// The level's own voice line, spoken by the content build: the intro plays it
// with the music down while it lasts and the mouth talking for its length.
TEST_F(LevelMenuTest, ALevelsIntroPlaysItsSpokenVoiceLine) {
  startMusic();
  ASSERT_TRUE(level);
  shell_test::TestPuzzleGame* g = openLevel();
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return world().find("MENU-INTRO"); }));
  Object* intro = world().find("MENU-INTRO");
  auto* m = intro->getComponent<MenuStartEndGame>();
  ASSERT_TRUE(m);
  // The clip is named after the entry in the level table, inside the sounds folder.
  ASSERT_EQ(m->audioClip.name, "sounds/" + level->audio_intro);
  auto clip = world().service<engine::Audio>().clip(m->audioClip.name);
  ASSERT_TRUE(clip);
  // The length comes from the loaded clip, since a spoken line has no fixed duration. The bounds
  // merely rule out an empty or runaway recording.
  const double length = clip->length();
  EXPECT_GT(length, 3) << "a spoken sentence";
  EXPECT_LT(length, 30);
  // A mouth is put in by hand with two pictures to alternate, and it is assigned while the menu is
  // still sliding in, before the voice would start it.
  auto* mouth = intro->addComponent<game::AnimatedSpriteRenderer>();
  mouth->caders = {engine::PictureRef{"index-items/pic-1.png"}, engine::PictureRef{"index-items/pic-2.png"}};
  m->mouth = mouth;
  // The voice begins at the end of the slide-in, counted from now because the menu has only just
  // been found.
  const double spokenFrom = now() + 0.7 * m->moveTime;
  stepFor(spokenFrom - now() + kDt);
  EXPECT_FLOAT_EQ(musicVolume(), MenuStartEndGame::kVoiceMusicVolume);
  EXPECT_TRUE(mouth->isPlaying());
  // Stops about a quarter of a second before the line ends. The half second stepped afterwards
  // ends about as far beyond it.
  stepFor(length - 0.25);
  EXPECT_FLOAT_EQ(musicVolume(), MenuStartEndGame::kVoiceMusicVolume) << "still speaking";
  EXPECT_TRUE(mouth->isPlaying());
  stepFor(0.5);
  EXPECT_FALSE(mouth->isPlaying()) << "the mouth stops with the line";
  EXPECT_FLOAT_EQ(musicVolume(), 1);
}

TEST_F(LevelMenuTest, TheStartSoundMayLowerTheMusicAgainAfterTheIntroGaveItBack) {
  ASSERT_TRUE(level);
  // Written under the level's own voice name. The extra folder comes before the real content in
  // the list of roots, so this 5 s clip is the one that plays.
  shell_test::writeSilentWav(extra.path() / "sounds" / (level->audio_intro + ".wav"), 5.0);
  shell_test::TestPuzzleGame* g = openLevel();
  ASSERT_TRUE(g);
  // Set after loading but before the level starts, since the sound is played at the start.
  g->soundStart = {"sounds/start"};
  ASSERT_TRUE(stepUntil([&] { return world().find("MENU-INTRO"); }));
  Object* intro = world().find("MENU-INTRO");
  stepFor(0.7 + 2 * kDt);
  ASSERT_FLOAT_EQ(musicVolume(), MenuStartEndGame::kVoiceMusicVolume);
  tap(intro, "button-start");
  ASSERT_TRUE(stepUntil([&] { return g->started; }));
  step();
  // Two changes of volume meet here: the closing intro gives the music back, then the start sound
  // lowers it. In the opposite order the volume would end at 1.
  EXPECT_FLOAT_EQ(musicVolume(), Game::kStartSoundMusicVolume);
}

TEST_F(LevelMenuTest, WithoutTheMenuTemplatesTheLevelLogsAndRunsOn) {
  // The old world goes before the state is reset, and the new one is built without the folder that
  // holds the menu templates. router and sent belonged to the old world, so this test must not use
  // them.
  tw.reset();
  shell_test::resetShell();
  tw = std::make_unique<testing_support::TestWorld>(
      std::vector<std::filesystem::path>{PROJECT_BINARY_DIR "/content", SHELL_TEST_CONTENT_DIR});
  shell_test::TestPuzzleGame* g = openLevel();
  ASSERT_TRUE(g);
  // The handle shows whether the game is still alive after two seconds without the intro that
  // would normally start it.
  engine::Handle<Game> h(g);
  stepFor(2);
  ASSERT_TRUE(h);
  EXPECT_TRUE(tw->logs().contains("no menu template \"MENU-INTRO\""));
  // A menu that could not be made must not count as a pause, or the level would stay paused with
  // nothing to close.
  EXPECT_EQ(Game::pauseCount, 0);
}

// ---- Real taps on a template --------------------------------------------------------------------

// Through the camera, as a finger taps: the buttons lie in front of the dimmed
// background, and the background keeps taps from the game behind it.
TEST_F(MenuTest, TheTemplatesButtonsTakeTapsAndTheDimmedScreenKeepsThemFromTheGame) {
  Object* cam = world().createObject("camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 0, -10});
  // The size is half the visible height: 2 * 384 = 768 matches the screen, so one world unit is
  // one pixel.
  cam->addComponent<engine::Camera>()->orthographicSize = 384;
  auto& input = world().service<engine::Input>();
  input.setScreenSize(1024, 768);
  Object* toy = world().createObject("toy");
  // In screen pixels the toy lies at 512 - 400 = 112 across and 384 + 300 = 684 up, away from the
  // centre of the screen.
  toy->setLocalPosition({-400, 300, 0});
  toy->addComponent<engine::BoxCollider>()->size = {100, 100, 10};
  int toyTaps = 0;
  toy->addComponent<game::TouchObject>()->onTapActionExtern = [&] { ++toyTaps; };

  Object* pause = PUBLIC::OpenMenu("MENU-PAUSE");
  ASSERT_TRUE(pause);
  auto* menu = pause->getComponent<Menu>();
  // The menu has to be at rest before tapping, since the taps aim at where its button stands at
  // that moment.
  stepFor(slideIn(*menu) + 2 * kDt);
  // Screen pixels count from the bottom left; the design area's centre is the world origin.
  auto tapAt = [&](engine::Vec3 world) {
    // Press and release fall in different frames so that the input sees both, and the two frames
    // after the release let the tap be delivered.
    input.fingerDown(0, {512 + world.x, 384 + world.y});
    step();
    input.fingerUp(0);
    step(2);
  };
  // The dimmed background covers this spot. It must swallow the tap, so the toy does not count it,
  // and it must not close the menu either.
  tapAt(toy->position());
  EXPECT_EQ(toyTaps, 0);
  EXPECT_FALSE(menu->toKill);
  tapAt(ObjBase::findWithNameDeep(pause, "button-close")->position());
  ASSERT_TRUE(stepUntil([&] { return !world().find("MENU-PAUSE"); }, 2)) << "the tap closes the menu";
  EXPECT_EQ(Game::pauseCount, 0);
  tapAt(toy->position());
  EXPECT_EQ(toyTaps, 1) << "with the menu gone the toy answers again";
}

// ---- Quit, star and yes/no menus --------------------------------------------------------------

TEST_F(MenuTest, TheExitMenusBackKeyOnlyClosesAndYesQuits) {
  auto* m = open<game::MenuExit>("MENU-EXIT");
  engine::Handle<Menu> h(m);
  step();
  world().service<engine::Input>().pressKey(engine::Key::Back);
  step();
  // The exit menu skips the flag that an ordinary close sets for the next frame.
  EXPECT_FALSE(m->toKill) << "it starts closing at once";
  ASSERT_TRUE(stepUntil([&] { return !h; }));
  // Back is answered differently here than in the plain menu: no main-menu message goes out and
  // the game does not quit.
  EXPECT_FALSE(world().quitRequested());
  EXPECT_TRUE(sent->entries.empty());
  EXPECT_FALSE(logged("-- Quit --"));

  auto* again = open<game::MenuExit>("MENU-EXIT");
  // One frame is enough for the yes button to answer, well before the slide-in has ended.
  step();
  tap(&again->object(), "button-yes");
  EXPECT_TRUE(logged("-- Quit --"));
  // Quitting is requested within the tap itself, without waiting for a closing animation.
  EXPECT_TRUE(world().quitRequested());
}

TEST_F(MenuTest, TheStarMenuArrangesItsButtonsAndRunsItsCallbacksWhenClosed) {
  for (bool withReplay : {true, false}) {
    auto* m = open<game::MenuReplay>("menu-test-replay");
    ASSERT_TRUE(m);
    engine::Handle<Menu> h(m);
    Object* replay = ObjBase::findWithNameDeep(&m->object(), "button-replay");
    Object* next = ObjBase::findWithNameDeep(&m->object(), "button-next");
    // Taken before Init, which moves the button, so the later check can show that its height is
    // unchanged.
    const engine::Vec3 before = next->position();
    int replays = 0, nexts = 0;
    // A null replay callback means that no replay is offered, which hides the button.
    m->Init(2, withReplay ? std::function<void()>([&] { ++replays; }) : nullptr, [&] { ++nexts; });
    EXPECT_EQ(stars(&m->object()), (std::vector<std::string>{"star-full.png", "star-full.png", "star-empty.png"}));
    EXPECT_EQ(replay->activeSelf(), withReplay);
    // With both buttons shown, next mirrors replay about the centre: replay at x -90 puts next at
    // 90. Alone, it moves to x 0.
    EXPECT_FLOAT_EQ(next->position().x, withReplay ? -replay->position().x : 0.0f);
    EXPECT_FLOAT_EQ(next->position().y, before.y);

    stepFor(slideIn(*m) + 2 * kDt);
    tap(&m->object(), "button-next");
    // No frame passes between the tap and this check, whereas an ordinary menu's button would have
    // set the flag by now.
    EXPECT_FALSE(m->toKill) << "it starts closing at once";
    // The callback is held back until the menu has gone, so what it opens or starts does not meet
    // the closing menu.
    EXPECT_EQ(nexts, 0);
    ASSERT_TRUE(stepUntil([&] { return !h; }));
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(replays, 0);
  }
  EXPECT_TRUE(sent->entries.empty()) << "no closing message of its own";
}

TEST_F(MenuTest, TheQuestionsNoButtonDeclinesOnceTheMenuHasClosed) {
  auto* m = open<game::MenuSubmit>("menu-test-submit");
  engine::Handle<Menu> h(m);
  int submits = 0, declines = 0;
  // Both callbacks are counted, so the end of the test can show that declining ran one of them and
  // left the other alone.
  m->Init([&] { ++submits; }, [&] { ++declines; });
  step();
  tap(&m->object(), "button-no");
  // The closing takes 0.7 * moveTime from the tap. Stopping two frames short tests the last moment
  // at which the answer must still be pending.
  stepFor(0.7 * m->moveTime - 2 * kDt);
  EXPECT_EQ(declines, 0) << "not before the closing animation has ended";
  ASSERT_TRUE(stepUntil([&] { return !h; }));
  EXPECT_EQ(declines, 1);
  EXPECT_EQ(submits, 0);
}

}  // namespace
}  // namespace menu_test
