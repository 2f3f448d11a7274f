#pragma once
// The block-shape picture in a test world: the real level scenes and small
// test scenes, a fresh process-wide state for every test (its own data folder
// and account, in-memory analytics, no root, no current level), level menus
// recorded and put away at once, and an oracle that reads the game's state and
// presses the keys that bring the shape in play to its home.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/device/AnalyticsBackend.h"
#include "engine/input/Input.h"
#include "game/framework/Game.h"
#include "game/games/puzzles/GamePuzzleTetris.h"
#include "tests/support/TestWorld.h"

namespace tetris_test {

class TetrisTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 64;  // exact in binary, so times add up exactly

 protected:
  void SetUp() override;
  void TearDown() override;

  engine::World& world() { return tw->world(); }
  double now() { return world().time(); }
  void step(int frames = 1) { tw->step(frames, kDt); }
  // Steps until `done` holds; false after `seconds` without it.
  bool stepUntil(const std::function<bool()>& done, double seconds = 10);
  // Steps until the clock reads at least `t`.
  void stepTo(double t);

  // Loads a scene (additively, as the router does) and returns its game.
  game::GamePuzzleTetris* open(const std::string& scene);
  // Opens the scene, waits for its fade-in and starts the level as the intro's
  // start button does.
  game::GamePuzzleTetris* play(const std::string& scene);
  // Waits out the dealt shape's grow-in (0.2 s), after which its cells stand where they belong.
  void grownIn() { stepTo(now() + 0.25); }
  void press(engine::Key key);
  // A finger tap on an object's world position.
  void tap(engine::Object* obj);


 public:
  // ---- The oracle ------------------------------------------------------------
  // Where the shape's origin stands when the shape sits on its home.
  static engine::Vec2 homeOf(const game::GamePuzzleTetris_Item& item);
  // The key that brings the shape in play one press nearer its home; false
  // when the shape is home already (or there is none).
  static bool nextMove(const game::GamePuzzleTetris& g, engine::Key& key);
  // Plays the level to its end: before each shape's first press it waits
  // `dawdle` seconds, then presses a key every `gap` seconds until the shape
  // is home, and waits for the next shape. False when the game stopped
  // dealing shapes before the end (`seconds` of game time at most).
  bool solve(game::GamePuzzleTetris* g, double dawdle = 0, double gap = 0.25, double seconds = 400);

 protected:
  struct MenuCall {
    game::LevelMenuContent content;
    double time;
  };
  std::vector<MenuCall> menus;
  int count(const std::string& menuName) const;
  // "LevelComplete" and friends, each once per event name in a row.
  int events(const std::string& name) const;

  testing_support::TempDir dir;
  std::shared_ptr<engine::device::MemoryAnalyticsBackend> analytics;
  std::unique_ptr<testing_support::TestWorld> tw;
};

}  // namespace tetris_test
