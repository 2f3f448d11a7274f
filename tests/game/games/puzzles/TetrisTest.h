#pragma once
// The block-shape picture on the play fixture: the real level scenes and
// this folder's small test scenes, level menus recorded and put away at once,
// and an oracle that
// reads the game's state and presses the keys that bring the shape in play
// to its home.
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "game/games/puzzles/GamePuzzleTetris.h"
#include "tests/support/PlayFixture.h"

namespace tetris_test {

class TetrisTest : public testing_support::PlayFixture {
 protected:
  void SetUp() override;

  // Steps until the clock reads at least `t`.
  void stepTo(double t);
  // Loads a scene (additively, as the router does; the current level stays) and returns its game.
  game::GamePuzzleTetris* open(const std::string& scene);
  // Opens the scene, waits for its fade-in and starts the level from its
  // intro, ending in the frame of the start (the shape's grow-in is timed from it).
  game::GamePuzzleTetris* play(const std::string& scene);
  // Waits out the dealt shape's grow-in (0.2 s), after which its cells stand where they belong.
  void grownIn() { stepTo(now() + 0.25); }
  void press(engine::Key key);
  // A finger tap on an object's world position.
  using PlayFixture::tap;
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
  int count(const std::string& menuName) const;
  // "LevelComplete" and friends, each once per event name in a row.
  int events(const std::string& name) const;
};

}  // namespace tetris_test
