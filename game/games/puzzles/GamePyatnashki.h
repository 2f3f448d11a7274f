#pragma once
// The sliding-tile picture puzzle: a picture cut into a grid of tiles whose
// last tile is taken away to leave one empty cell; the others are shuffled by
// legal moves. The player drags a tile next to the empty cell toward it: more
// than half a cell and it slides in, less and it slides back. When every tile
// is home the tiles fade out, the whole picture fades in and the level is won
// by the level's time rule.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/games/puzzles/PictureGame.h"
#include "game/games/puzzles/MatrixObjs.h"

namespace game {

class ObjectDragAxis;

class GamePyatnashki : public PictureGame {
 public:
  // A tile is home while its anchor lies within this distance of its home.
  static constexpr float kHomeDistance = 10;
  // Seconds of the glide over one cell.
  static constexpr float kBackTime = 0.3f;
  // Fresh shuffles tried while the shuffle leaves the picture whole.
  static constexpr int kShuffleTries = 10;

  // ---- Settings ----
  std::string buttonFinishName;

  // ---- State ----
  std::vector<engine::Handle<ObjectDragAxis>> items;
  std::vector<engine::Vec3> itemsStartPos;
  int64_t currentItemId = 0;
  bool finish = false;
  engine::Handle<engine::Object> buttonFinish;
  std::unique_ptr<MatrixObjs> matrix;
  int starsPuzzle = 0;
  float timePuzzle = -1;

  // ---- Game hooks ----
  void Init() override;
  void StartGame() override;

  // ---- Steps ----
  void initMatrix();
  void checkMatrix();
  void onItemTap(ObjectDragAxis& tile);
  void onItemRelease(ObjectDragAxis& tile);
  void onItemBack(int64_t id);
  bool isFinish();
  bool checkFinish();
  void GameWinPuzzle();
  void onTapFinish(int64_t id);
  void startHelper();
  void endHelper();

  // The tile objects in piece order (deleted ones skipped).
  std::vector<engine::Object*> tileObjects() const;

 protected:
  void onPiecesReady(engine::Object& container, const std::vector<engine::Object*>& pieces) override;

 private:
  // Every tile lies on its home cell (by its position, before anchors exist).
  bool arrangementSolved() const;
};

}  // namespace game
