#pragma once
// A test-only mini-game on the scenes of real levels ("scene-puzzle-1" is the
// first of its line and runs without a heads-up display, "scene-puzzle-2" the
// second, with a recording display), and a fresh process-wide state for each
// test: its own data folder and account, an in-memory analytics back-end, no
// root, no current level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/AnalyticsBackend.h"
#include "game/framework/root/Game.h"
#include "game/framework/menus/HeadsUpDisplay.h"
#include "game/framework/root/ObjBase.h"
#include "tests/support/PlayFixture.h"
#include "tests/support/TestWorld.h"

namespace shell_test {

// Thresholds from its settings (when set) replace the level's in Simplify, so
// the tests run on a 10/20/30 s table whatever the level table says.
class TestPuzzleGame : public game::Game {
 public:
  float gold = -1, silver = -1, copper = -1;

  int simplifyCalls = 0;
  float copperSeenBySimplify = -2;
  int simplifyCallsBeforeInit = -1;
  int goCalls = 0;
  int startCalls = 0;
  int pauseStarts = 0;
  int pauseEnds = 0;
  int frameUpdates = 0;
  std::vector<std::string> keyHooks;
  std::vector<std::string> caught;

  void Simplify() override;
  void Init() override { simplifyCallsBeforeInit = simplifyCalls; }
  void Go() override {
    ++goCalls;
    Game::Go();
  }
  void StartGame() override {
    Game::StartGame();
    ++startCalls;
  }
  void onPauseStart() override { ++pauseStarts; }
  void onPauseEnd() override { ++pauseEnds; }
  void Update_This() override { ++frameUpdates; }
  void onAndroidEscape() override {
    keyHooks.push_back("back");
    Game::onAndroidEscape();
  }
  void onKeyboardLeft() override { keyHooks.push_back("left"); }
  void onKeyboardEnter() override { keyHooks.push_back("enter"); }
  void CatchMessage_This(const std::string& message) override { caught.push_back(message); }
};

// A talking mouth: counts the calls the screen makes on it by name.
class TestMouth : public engine::Component {
 public:
  int plays = 0;
  int stops = 0;
  void Play() { ++plays; }
  void Stop() { ++stops; }
};

using testing_support::writeSilentWav;

// Every process-wide state of the shell back to its start.
void resetShell();

class GameTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;  // a step that keeps every time exact

 public:  // the endings table drives the game from its cases
  void SetUp() override;
  void TearDown() override;

  engine::World& world() { return tw->world(); }
  // Loads a scene of the test content additively, as the router does.
  TestPuzzleGame* open(const std::string& scene);
  void step(int frames = 1) { tw->step(frames, kDt); }
  // Steps until the clock reads `t` (the last step shortened to land on it).
  void stepTo(double t);
  // Steps until `done` holds; false after `seconds` without it.
  bool stepUntil(const std::function<bool()>& done, double seconds = 5);
  // Opens the scene and steps until its level runs (sending the intro's start when it has a display).
  TestPuzzleGame* play(const std::string& scene);
  // A message sent upward to the root's router.
  void send(const std::string& message);
  std::vector<std::string> eventNames() const;
  std::vector<std::string> events() const;
  // The world clock: the level clock stands still while a pause holds the level.
  double now() { return world().worldTime(); }

  struct MenuCall {
    game::LevelMenuContent content;
    double time;
  };
  std::vector<MenuCall> menus;

  testing_support::TempDir dir;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics;
  std::unique_ptr<testing_support::TestWorld> tw;
};

}  // namespace shell_test
