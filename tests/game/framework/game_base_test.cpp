// The screen's life cycle: binding the level, fade-in, start, pause, keys and
// the menu messages, on a test mini-game in the scenes of two real levels.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/Darkness.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/root/SoundManager.h"
#include "tests/game/framework/game_fixture.h"

namespace shell_test {
namespace {

using game::Game;

engine::Object* child(TestPuzzleGame* g, const std::string& name) { return g->object().find(name); }

bool frozenAt(TestPuzzleGame* g, const std::string& name) {
  engine::Object* o = child(g, name);
  return o && o->getComponent<game::ObjBase>()->frozen;
}

float darkness() {
  game::Darkness* d = game::PUBLIC::DARKNESS.get();
  return d ? game::ObjBase::GetAlpha(&d->object()) : -1;
}

TEST_F(GameTest, CreationBindsTheLevelOfTheSceneAndEasesBeforeInit) {
  TestPuzzleGame* g = open("scene-puzzle-1");
  ASSERT_TRUE(g);
  ASSERT_TRUE(Game::GetCurrLevel());
  EXPECT_EQ(Game::GetCurrLevel()->id, "scene-puzzle-1");
  // Simplify ran once, saw the level's own thresholds, and ran before Init.
  EXPECT_EQ(g->simplifyCalls, 1);
  EXPECT_EQ(g->copperSeenBySimplify, game::LEVELS::GetLevel("scene-puzzle-1")->timeCooper);
  EXPECT_EQ(g->simplifyCallsBeforeInit, 1);
  EXPECT_EQ(g->timeGold, 10);
  EXPECT_EQ(g->timeCopper, 30);
  EXPECT_TRUE(g->ready);
  // The screen lies under the persistent root.
  ASSERT_TRUE(game::ObjBase::Root);
  EXPECT_EQ(g->object().parent(), game::ObjBase::Root.get());
  EXPECT_EQ(Game::GetPage(), g);
}

TEST_F(GameTest, WithoutDisplayTheLevelStartsWhenItsFadeInEnds) {
  TestPuzzleGame* g = open("scene-puzzle-1");
  ASSERT_TRUE(g);
  step();
  const double firstFrame = now();
  // Frozen and waiting while the darkness clears.
  EXPECT_TRUE(frozenAt(g, "piece"));
  EXPECT_FALSE(g->started);
  EXPECT_GT(darkness(), 0);
  EXPECT_TRUE(analytics->events.empty());

  ASSERT_TRUE(stepUntil([&] { return g->started; }));
  EXPECT_FLOAT_EQ(darkness(), 0);
  EXPECT_GE(now() - firstFrame, 1.0 - kDt);  // the one-second fade
  EXPECT_FALSE(frozenAt(g, "piece"));
  EXPECT_EQ(g->startTime, now());
  EXPECT_EQ(g->startCalls, 1);
  EXPECT_TRUE(menus.empty());  // no intro menu without the display
  EXPECT_EQ(events(), (std::vector<std::string>{"StartLevel id=scene-puzzle-1", "StartLevel index=0"}));
}

TEST_F(GameTest, WithDisplayTheSecondLevelFadesInLaterAndWaitsForTheIntro) {
  TestPuzzleGame* g = open("scene-puzzle-2");
  ASSERT_TRUE(g);
  // The display found deep in the scene is adopted straight under the screen and shows the full time.
  engine::Object* hud = child(g, "INTERFACE");
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->parent(), &g->object());
  auto* display = hud->getComponent<testing_support::RecordingDisplay>();
  ASSERT_TRUE(g->interFace);
  EXPECT_EQ(g->interFace.component(), display);
  EXPECT_EQ(display->dots, (std::vector<float>{30, 20, 10, 0}));
  EXPECT_EQ(display->circleMax, 30);
  EXPECT_EQ(display->circleText, "30");

  // The intro menu's count pauses the screen from the start.
  g->Pause();
  step();
  const double firstFrame = now();
  EXPECT_GT(g->prepareGameTime, 0);
  ASSERT_TRUE(stepUntil([&] { return g->prepareGameTime < 0; }));
  EXPECT_GE(now() - firstFrame, Game::kPrepareDelay);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].content.menuName, "MENU-INTRO");
  const game::RecordLevel* level = game::LEVELS::GetLevel("scene-puzzle-2");
  EXPECT_EQ(menus[0].content.title, level->txt_title.getString());
  EXPECT_EQ(menus[0].content.text, level->txt_intro.getString());
  EXPECT_EQ(menus[0].content.audio, level->audio_intro);

  ASSERT_TRUE(stepUntil([&] { return g->goCalls > 0; }));
  step(120);
  EXPECT_FALSE(g->started);  // waits for the intro's start button
  EXPECT_TRUE(g->paused);

  send(Game::MENU_MESSAGE_START);
  EXPECT_TRUE(g->started);
  const double start = now();
  EXPECT_EQ(g->startTime, start);
  // The intro closing after the start adds nothing to the level time.
  g->UnPause();
  EXPECT_FALSE(g->paused);
  EXPECT_EQ(g->startTime, start);

  // The back key opens the display's pause.
  world().service<engine::Input>().pressKey(engine::Key::Back);
  step();
  EXPECT_EQ(display->pauseCalls, 1);
}

// A level starts once: from its intro's start button, with or without a
// current level; a second start changes nothing.
TEST_F(GameTest, ALevelStartedFromItsIntroStartsOnce) {
  for (const char* scene : {"scene-puzzle-2", "game-test-intro-no-level"}) {
    SCOPED_TRACE(scene);
    TestPuzzleGame* g = open(scene);
    ASSERT_TRUE(g);
    engine::Handle<TestPuzzleGame> h(g);
    ASSERT_TRUE(stepUntil([&] { return h->goCalls > 0; }));
    step(30);
    EXPECT_FALSE(h->started) << "the fade-in's end waits for the intro";
    EXPECT_EQ(h->startCalls, 0);
    send(Game::MENU_MESSAGE_START);
    send(Game::MENU_MESSAGE_START);
    step(30);
    EXPECT_TRUE(h->started);
    EXPECT_EQ(h->startCalls, 1);
    int starts = 0;
    for (const auto& e : analytics->events) starts += e.name == "StartLevel";
    EXPECT_EQ(starts, 2) << "one StartLevel pair (id and index)";
    h->Delete();
    step();
    analytics->events.clear();
    Game::SetCurrLevel(nullptr);
  }
}

TEST_F(GameTest, PauseHoldsTheLevelClockAndStopsTheTimer) {
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  const double start = g->startTime;
  stepTo(start + 8);
  g->Pause();
  EXPECT_TRUE(g->paused);
  EXPECT_EQ(g->pauseStarts, 1);
  const int updates = g->frameUpdates;
  EXPECT_TRUE(g->HoldsLevel());
  stepTo(start + 48);  // far past the 30 s limit, all of it paused
  EXPECT_EQ(g->frameUpdates, updates);
  EXPECT_TRUE(g->started);
  // The level clock stood still behind the pause: nothing to shift back.
  EXPECT_EQ(world().time(), start + 8);
  g->UnPause();
  EXPECT_FALSE(g->paused);
  EXPECT_FALSE(g->HoldsLevel());
  EXPECT_EQ(g->pauseEnds, 1);
  EXPECT_EQ(g->startTime, start);
  EXPECT_EQ(g->elapsedTime(), 8);
  send("TEST_PUZZLE_WIN");
  EXPECT_EQ(game::ACCOUNT::GetStars("scene-puzzle-1"), 3);
}

TEST_F(GameTest, UnPauseKeepsTheCounterAtZero) {
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  g->UnPause();
  g->UnPause();
  EXPECT_EQ(Game::pauseCount, 0);
  EXPECT_FALSE(g->paused);
  // So the next pause still pauses.
  g->Pause();
  EXPECT_EQ(Game::pauseCount, 1);
  EXPECT_TRUE(g->paused);
  g->UnPause();
  EXPECT_FALSE(g->paused);
}

TEST_F(GameTest, KeysAreReadFromTheStartUntilTheEnd) {
  TestPuzzleGame* g = open("scene-puzzle-1");
  ASSERT_TRUE(g);
  auto& input = world().service<engine::Input>();
  step();
  input.pressKey(engine::Key::Left);
  step();
  EXPECT_TRUE(g->keyHooks.empty());  // before the start

  ASSERT_TRUE(stepUntil([&] { return g->started; }));
  input.pressKey(engine::Key::Back);
  input.pressKey(engine::Key::Left);
  input.pressKey(engine::Key::Return);
  input.pressKey(engine::Key::KeypadEnter);
  step();
  EXPECT_EQ(g->keyHooks, (std::vector<std::string>{"back", "left", "enter"}));

  send("TEST_PUZZLE_WIN");
  input.pressKey(engine::Key::Left);
  step();
  EXPECT_EQ(g->keyHooks.size(), 3u);
}

TEST_F(GameTest, MainMenuMessageAbortsOnlyARunningLevelAndClosesTheScreen) {
  {
    TestPuzzleGame* g = open("scene-puzzle-2");
    ASSERT_TRUE(g);
    engine::Handle<TestPuzzleGame> h(g);
    ASSERT_TRUE(stepUntil([&] { return g->goCalls > 0; }));
    send(Game::MENU_MESSAGE_MAIN);  // still in the intro
    EXPECT_EQ(g->onKillMessage, Game::MESSAGE_INDEX_MENU);
    ASSERT_TRUE(stepUntil([&] { return !h; }, 3));
    for (const auto& e : analytics->events) EXPECT_NE(e.name, "StartAbort");
  }
  Game::SetCurrLevel(nullptr);  // as the router does before it opens a level
  TestPuzzleGame* g = play("scene-puzzle-1");
  ASSERT_TRUE(g);
  engine::Handle<TestPuzzleGame> h(g);
  send(Game::MENU_MESSAGE_MAIN);
  EXPECT_EQ(events().back(), "StartAbort index=0");
  // The darkness rises for a second, then the whole tree goes.
  step(32);
  EXPECT_TRUE(h);
  ASSERT_TRUE(stepUntil([&] { return !h; }, 2));
  EXPECT_EQ(world().find("piece"), nullptr);
}

TEST_F(GameTest, StartSoundPlaysOverLoweredMusicWithTheMouthMoving) {
  writeSilentWav(dir.path() / "content/sounds/game-test-start.wav", 0.5);
  world().content().addRoot(dir.path() / "content");
  TestPuzzleGame* g = open("scene-puzzle-2");
  ASSERT_TRUE(g);
  engine::Object* mouthObject = world().createObject("mouth", &g->object());
  auto* mouth = mouthObject->addComponent<TestMouth>();
  g->mouth = mouthObject;
  g->soundStart.name = "sounds/game-test-start";
  ASSERT_TRUE(stepUntil([&] { return g->goCalls > 0; }));
  auto* music = game::SoundManager::MANAGER.get();
  ASSERT_TRUE(music);
  EXPECT_FLOAT_EQ(music->maxVolume, 1);

  send(Game::MENU_MESSAGE_START);
  const double start = now();
  EXPECT_TRUE(g->started);
  EXPECT_TRUE(g->soundStartPlaying);
  EXPECT_FLOAT_EQ(music->maxVolume, Game::kStartSoundMusicVolume);
  EXPECT_EQ(mouth->plays, 1);
  step(16);
  EXPECT_FLOAT_EQ(music->maxVolume, Game::kStartSoundMusicVolume);
  EXPECT_EQ(mouth->stops, 0);

  // When the clip has ended the music comes back and the mouth stops.
  ASSERT_TRUE(stepUntil([&] { return !g->soundStartPlaying; }, 2));
  EXPECT_NEAR(now() - start, 0.5, 2 * kDt);
  EXPECT_FLOAT_EQ(music->maxVolume, 1);
  EXPECT_EQ(mouth->stops, 1);
}

TEST_F(GameTest, AMutedStartSoundStillGivesTheMusicBack) {
  TestPuzzleGame* g = open("scene-puzzle-2");
  ASSERT_TRUE(g);
  game::ObjBase::mute = true;
  g->soundStart.name = "sounds/game-test-missing-start";
  ASSERT_TRUE(stepUntil([&] { return g->goCalls > 0; }));
  send(Game::MENU_MESSAGE_START);
  EXPECT_FLOAT_EQ(game::SoundManager::MANAGER->maxVolume, Game::kStartSoundMusicVolume);
  step(2);
  EXPECT_FALSE(g->soundStartPlaying);
  EXPECT_FLOAT_EQ(game::SoundManager::MANAGER->maxVolume, 1);
}

}  // namespace
}  // namespace shell_test
