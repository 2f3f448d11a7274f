#pragma once
// Picking the marked toy: round after round one block of toys fades in, one
// of them carries the target tag at a place shuffled anew each time. A walker
// goes from toy to toy with the left and right buttons and picks up the toy in
// front of it with the take button. The marked toy scores and starts the next
// round; anything else only sounds wrong. A round whose show time runs out is
// a miss. maxCount picks win with stars by misses; maxFailCount misses fail.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace engine {
class Object;
}

namespace game {

class ObjectAnimationPlayer;
class ProgressBar;

class GameToySorting : public Game {
 public:
  enum class StateType { IDLE = 0, GO = 1, TAKE = 2 };  // also the walker's clip index

  // ---- Settings ----
  std::string walkerName = "WALKER";
  float walkerMoveTime = 0.5f;  // per 500 units
  std::string itemsContainer = "ITEMS";
  std::string itemTag = "ITEM";
  float maxShowTime = 10;
  float minShowTime = 3;
  float inOutTime = 1;
  int maxCount = 10;
  int maxFailCount = 3;
  engine::SoundRef correctAudio;
  engine::SoundRef incorrectAudio;
  engine::SoundRef failAudio;

  // ---- State ----
  engine::Handle<ObjectAnimationPlayer> walker;
  StateType walkerState = StateType::IDLE;
  std::vector<engine::Handle<engine::Object>> itemBlocks;
  Randomizer rnd{0};
  Randomizer rndItem{0};
  bool rndItemMade = false;
  int lastNItem = -1;
  bool roundComplete = true;
  int currIndex = -1;
  int count = 0;
  int failCount = 0;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;
  engine::Handle<ProgressBar> progressTime;
  double startRoundTime = -1;
  double nextRoundTime = -1;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardLeft() override { walkerGoTo(-1); }
  void onKeyboardRight() override { walkerGoTo(1); }
  void onKeyboardDown() override { onTake(); }

  void onLeft() { walkerGoTo(-1); }
  void onRight() { walkerGoTo(1); }
  void onTake();
  void walkerGoTo(int dir);
  void walkerGoToComplete();
  void SetWalkerState(StateType state);
  void StartRound();
  void mixChilds(engine::Object* block);
  float getShowTime() const;

 private:
  engine::Object* shownBlock() const;
  float getDV(int dir) const;
  void onTakeItem(float delay);
  float takeClipLength() const;
  bool inert_ = false;
};

}  // namespace game
