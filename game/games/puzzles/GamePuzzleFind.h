#pragma once
// The memory game: the pieces of a picture lie covered by back sides. Each
// round a few randomly chosen pieces flip open for a moment and close again;
// the player must then tap exactly those. A wrong piece is a mistake, after
// which the same round is shown again; failCountMax mistakes fail the level.
// When all pieces of a round are found they fade away and two seconds later
// the next round starts. When every piece has been found the level is won;
// the stars count the mistakes.
//
// Pieces take taps only while a round is being asked: not while it is shown,
// not in the pause after a mistake and not between two rounds. A last round
// takes what the pool still holds when the piece count is not a multiple of
// itemsOpenNumber.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/games/puzzles/PictureGame.h"

namespace game {

class GamePuzzleFind_Item;

class GamePuzzleFind : public PictureGame {
 public:
  static constexpr double kNextRoundDelay = 2;
  static constexpr double kFoundFadeTime = 0.5;

  // ---- Settings ----
  engine::SoundRef audioCorrect;
  engine::SoundRef audioWrong;
  std::string onWrongMessage;
  engine::ObjectRef puzzleBack;
  int itemsOpenNumber = 3;
  float showTime = 1;
  int failCountMax = 3;
  float failDelay = 1;
  engine::ObjectRef buttonFinish;

  // ---- State ----
  std::vector<engine::Handle<GamePuzzleFind_Item>> items;  // an empty slot: found and removed
  std::vector<int> itemsIndexList;  // pieces no round has taken yet
  bool roundStarted = false;        // the player may tap
  bool roundShowing = false;        // the round's pieces are being shown
  int failCount = 0;
  int itemsOpenCount = 0;  // flips of the current showing or answers of the current round
  int roundCount = 0;      // pieces of the current round

  // ---- Game hooks ----
  void Init() override;
  void StartGame() override;
  int currStars() override;

  // ---- Steps ----
  void initItems();
  void StartRound();
  void RestartRound();
  void StartRound(double delay);
  void RestartRound(double delay);
  void onItemOpen(GamePuzzleFind_Item& item);
  void onItemClose(GamePuzzleFind_Item& item);
  void onTapFinish(int64_t id);
  void GameWinPuzzle();

  // Pieces of the current round still in their slots.
  std::vector<GamePuzzleFind_Item*> activeItems();
  std::vector<GamePuzzleFind_Item*> liveItems();

 protected:
  void onPiecesReady(engine::Object& container, const std::vector<engine::Object*>& pieces) override;

 private:
  void setAllColliders(bool on);
  // One piece of the showing is open; the last one starts the closing after showTime.
  void countShown();
};

}  // namespace game
