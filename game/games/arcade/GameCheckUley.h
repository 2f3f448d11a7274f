#pragma once
// Checking the hive: a beekeeper walks along a row of hive cells ("button-left",
// "button-right", the arrow keys) and climbs to the cell in front of him
// ("button-up", the up key) to open it. Bees patrol the row's cells: a check
// while a bee rests on that cell is a mistake. A row with every cell open
// brings the next row, sliding in from above, with more bees; after
// `maxRoundCount` rows the level is won with stars by the mistakes, the
// `maxFailCount`-th mistake loses it.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;
class ObjectAnimationPlayer;
class ObjectPatrol;

class GameCheckUley : public Game {
 public:
  struct ItemCell {
    engine::Handle<engine::Object> cell;
    bool open = false;
  };
  enum Clip { kIdle = 0, kWalk = 1, kClimb = 2 };

  // ---- Settings ----
  engine::SoundRef onCorrectAudio, onWrongAudio;
  engine::ObjectRef playerObj;
  float playerMoveTime = 0.3f;
  engine::ObjectRef segProto;
  float segHeight = 1000;
  std::string itemTag = "ITEM";
  float minItemScale = 0.75f;
  engine::ObjectRef beesProto;
  float beeMoveTime = 1;
  float beeDelayMin = 1;
  float beeDelayMax = 3;
  int minBeesCount = 1;
  int maxBeesCount = 3;
  int maxRoundCount = 10;
  int maxFailCount = 3;

  // ---- State ----
  engine::Handle<ProgressBar> progress, progressFail;
  engine::Handle<ObjectAnimationPlayer> player;
  engine::Handle<engine::Object> currSeg, nextSeg;
  std::vector<ItemCell> items;
  int currItemIndex = 0;
  bool playerBusy = false;
  std::vector<engine::Handle<ObjectPatrol>> bees;
  int roundCount = 0;
  int failCount = 0;
  int addCount = 0, addFail = 0;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }
  void onKeyboardUp() override { onClimb(); }

  void onLeft();
  void onRight();
  void onClimb();
  void checkUley(int index);
  void playerStop();
  void GoRound();
  int calcBeesCount(int rounds) const;
  // A bee rests on the cell.
  bool beeOn(int index) const;
  bool isInert() const { return inert_; }
  bool rowChanging() const { return roundPending_; }

 private:
  void StartRound();
  void StartBees();
  void playerGoToIndex(int index);
  void play(int clip);
  void gameWinAfter(double delay);
  void gameFailAfter(double delay);
  bool accepts() const;
  bool inert_ = false;
  bool roundPending_ = false;  // the row is done; the next one has not arrived
};

}  // namespace game
