#pragma once
// The swap jigsaw: the pieces of a picture lie shuffled on their own grid of
// home places; the player drags one piece onto another and the two swap
// places. When every piece lies on its home the pieces fade out, the whole
// picture fades in and the level is won by the level's time rule. Pieces may
// carry a word (GamePuzzle_Info), coloured by whether the piece is home,
// spoken when it is taken and read in home order on request and at the
// finish. The arrangement is stored in the account after every shuffle and
// drop; nothing reads it back: every start shuffles anew.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/games/puzzles/PictureGame.h"

namespace game {

class ObjectDrag;
class ProgressBar;
class TouchObject;

class GamePuzzle : public PictureGame {
 public:
  // A piece is home when its anchor lies within this distance of its home.
  static constexpr float kHomeDistance = 10;
  // A dragged piece is lifted this far toward the viewer.
  static constexpr float kLift = 10;
  // Fresh shuffles tried before a solved one is kept.
  static constexpr int kShuffleTries = 20;

  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  engine::Handle<TouchObject> buttonRead;
  engine::ObjectRef buttonFinish;

  // ---- State ----
  std::vector<engine::Handle<ObjectDrag>> items;
  std::vector<engine::Vec3> itemsStartPos;
  int64_t currentItemId = 0;
  bool finish = false;
  int starsPuzzle = 0;
  float timePuzzle = -1;
  engine::WaitId iePlayFinishAudio = 0;

  // ---- Game hooks ----
  void Simplify() override;
  void StartGame() override;
  void onClose() override;

  // ---- Steps ----
  void InitPuzzle();
  void remixItems();
  bool checkFinish();
  bool isFinish();
  int ItemsOnPlaceCount();
  std::vector<int32_t> getSordIndexes();
  void saveArrangement();
  void onItemTouch(ObjectDrag& piece);
  void onItemRelease(ObjectDrag& piece);
  void OnReleaseReactionIndex(int index, bool playSound);
  void LockItems(int64_t spareId);
  void UnLockItems(int64_t spareId);
  ObjectDrag* GetItem(engine::Vec2 pos);
  engine::Vec2 GetSize(engine::Object* piece);
  double GetTotalInfoAudioLength();
  void GameWinPuzzle();
  void OnTapFinish(int64_t id);
  void Win();
  void ReadTheWords(int start, std::function<void()> onComplete);
  void IEPlayFinishAudio(int next, double delay, std::function<void()> onComplete);
  void OnRead();
  void OnReadComplete();
  void restartGame();
  void startHelper();
  void endHelper();

  // The piece objects in piece order (absent ones skipped).
  std::vector<engine::Object*> pieceObjects() const;
  bool isSolved();

 protected:
  void onPiecesReady(engine::Object& container, const std::vector<engine::Object*>& pieces) override;

 private:
  void setProgressCount(int count);
  // The pieces' words leave them while the whole shows (the pieces fade out,
  // the words stay to be read and lit) and ride them again after an undo.
  void wordsOffThePieces();
  void wordsOnThePieces();
};

}  // namespace game
