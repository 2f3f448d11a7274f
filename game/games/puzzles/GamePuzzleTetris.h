#pragma once
// The block-shape picture: a picture cut into shapes of square cells, each
// authored at its home. One shape at a time is shown at a random grid cell
// (turned a random number of quarter turns when the level has a rotate
// button); the player moves it a cell left, right, up or down and turns it a
// quarter turn with the on-screen buttons or the arrow and enter keys. A short
// while after each press the game checks whether every cell sits on its own
// home; then the shape settles, its cell backgrounds fade out and the next
// shape comes. Nothing falls, nothing collides, no row is cleared. The last
// shape placed wins the level by the time rule of Game.
//
// Scene content: the container (itemsContainer, default "PUZZLE") whose
// direct children are the shapes, their cells on one square grid; the cell
// background template itemBg; the controls "button-left", "button-right",
// "button-up", "button-down", "button-rotate" and "button-ok" (each may be
// missing) carrying a TouchObject; the move, rotate, place and complete sounds.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/Game.h"
#include "game/framework/ObjBase.h"
#include "game/games/puzzles/GamePuzzleTetris_Item.h"

namespace game {

class GamePuzzleTetris : public Game {
 public:
  // ---- Settings ------------------------------------------------------------
  std::string onCompleteMessage;        // sent upward when the last shape is placed
  std::string itemsContainer = "PUZZLE";  // object below the game whose direct children are the shapes
  engine::SoundRef moveAudio;           // every move press; its length is the wait before the check
  engine::SoundRef rotateAudio;         // every turn press; likewise
  engine::SoundRef placeAudio;          // a shape found in place; its length is the settling time
  engine::SoundRef completeAudio;       // the last shape placed
  engine::ObjectRef itemBg;             // background template copied behind every cell
  bool itemClear = true;                // false: each child is wrapped in a new "<name>-root" shape

  // ---- State ---------------------------------------------------------------
  std::vector<engine::Handle<GamePuzzleTetris_Item>> items;  // shapes not yet played
  engine::Handle<GamePuzzleTetris_Item> currItem;            // in play; after the last, the last placed
  engine::Rect range{};                                      // all cells' homes (world x, y)
  engine::Vec2 step{0, 0};                                   // cell size along x and y
  engine::ObjectRef buttonOk, buttonLeft, buttonRight, buttonUp, buttonDown, buttonRotate;
  engine::ObjectRef container;                               // the object named itemsContainer

  // ---- Game hooks ----------------------------------------------------------
  void StartGame() override;
  void Init() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }
  void onKeyboardUp() override { onUp(); }
  void onKeyboardDown() override { onDown(); }
  void onKeyboardEnter() override { onRotate(); }

  // ---- Play ----------------------------------------------------------------
  void startRound();
  void gameComplete();
  void itemAppear(engine::Object* obj);
  void onLeft() { onTransform({-1, 0}, 0); }
  void onRight() { onTransform({1, 0}, 0); }
  void onUp() { onTransform({0, 1}, 0); }
  void onDown() { onTransform({0, -1}, 0); }
  void onRotate() { onTransform({0, 0}, 90); }
  void onTransform(engine::Vec2 dir, float a);
  void IECheck(float delay);
  void Check();
  void onGameWin();

  // The grid index of a draw r in [0, extent + cellStep / 2]: r / cellStep to
  // the nearest whole number, halves to the even one; 0 for a cell step that
  // is not positive (a grid of a single column or row).
  static int gridIndex(float r, float cellStep);
  // The length of a clip in seconds; 0 when there is none.
  double clipLength(const engine::SoundRef& clip);

 private:
  void attachControls();
};

}  // namespace game
