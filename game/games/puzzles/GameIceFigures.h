#pragma once
// Carry each figure to its place: a character carries one figure at a time
// along a row of places; the player walks it left and right with two buttons
// or the arrow keys and presses OK where the figure belongs (a place holding
// a slot named like the figure). Every figure placed wins, with stars by the
// mistakes; the last allowed mistake fails.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ProgressBar;

class GameIceFigures : public Game {
 public:
  // ---- Settings ----
  std::string walkerName = "WALKER";
  float walkerMoveTime = 1;
  std::string itemContainerName = "ITEM";
  std::vector<std::string> targetNames;
  std::vector<engine::SoundRef> walkerGoAudio;
  engine::SoundRef onCorrectAudio, onWrongAudio;
  int maxFailCount = 3;

  // ---- State ----
  engine::Handle<engine::ClipAnimation> walker;
  std::vector<engine::Handle<engine::Object>> targets;
  std::vector<engine::Handle<engine::Object>> items;
  int currIndex = -1;
  int currItemIndex = -1;
  bool isMoving = false;
  bool leaving = false;  // a correct OK's figure is leaving until the next round
  Randomizer rndItems{1}, rndWalkerAudio{1};
  engine::Handle<ProgressBar> progress, progressFail;
  int currCount = 0, failCount = 0;
  bool walkerFlipped = false;
  bool inert = false;

  void StartGame() override;
  void Init() override;
  int currStars() override;
  void onKeyboardLeft() override { onLeft(); }
  void onKeyboardRight() override { onRight(); }
  void onKeyboardUp() override { onOk(); }

  void StartRound();
  void moveToIndex(int index);
  void onMoveComplete();
  void onLeft();
  void onRight();
  void onOk();
  engine::Object* walkerObject() const;
};

}  // namespace game
