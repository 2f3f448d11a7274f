#pragma once
// The rotating tiles: the tiles of a picture stay in place but start turned
// by a quarter or a half turn; each tap turns the tapped tile a quarter turn
// further. When every tile stands upright the tiles fade out, the whole
// picture fades in and the level is won by the level's time rule. An optional
// pointer marks a tile until the first tap.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/games/puzzles/PictureGame.h"

namespace game {

class ProgressBar;
class TouchObject;

class GamePuzzleRotate : public PictureGame {
 public:
  // A quarter turn lasts this long.
  static constexpr double rotateTime = 0.2;
  // A tile is upright while every axis part of its rotation stays within this.
  static constexpr float kHomeTolerance = 0.017453292f;

  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  engine::ObjectRef buttonFinish;
  engine::ObjectRef helperPointer;

  // ---- State ----
  std::vector<engine::Handle<TouchObject>> items;
  std::vector<engine::Vec3> itemsStartRots;
  int64_t currentItemId = 0;
  bool finish = false;
  int starsPuzzle = 0;
  float timePuzzle = -1;

  // ---- Game hooks ----
  void Simplify() override;
  void Init() override;
  void StartGame() override;

  // ---- Steps ----
  void InitPuzzle();
  void remixItems();
  bool ItemOnPlace(engine::Object* tile) const;
  int ItemsOnPlaceCount() const;
  bool isFinish();
  bool checkFinish();
  void FreezeAll(bool freeze);
  void onItemTap(TouchObject& tile);
  void OnItemRotateComplete();
  void GameWinPuzzle();
  void onTapFinish(int64_t id);
  void restartGame();
  void startHelper();
  void endHelper();

  // The tile objects in tile order (deleted ones skipped).
  std::vector<engine::Object*> tileObjects() const;

 protected:
  void onPiecesReady(engine::Object& container, const std::vector<engine::Object*>& pieces) override;

 private:
};

}  // namespace game
