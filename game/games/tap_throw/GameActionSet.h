#pragma once
// Action set: the player brings the action items of a machine into their goal
// state one by one; a tapped item zooms in and is worked there while the
// others cannot be touched. A counter shows the items complete, a pointer
// hints at an incomplete one when the player is slow, and once every item is
// complete and none is zoomed in a finish button wins the level by time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ObjectActionItem;
class ProgressBar;
class TouchObject;

class GameActionSet : public Game {
 public:
  // ---- Settings ----
  std::string onCompleteMessage;
  engine::SoundRef onCompleteAudio;
  engine::Handle<ProgressBar> progress;
  std::vector<engine::Handle<ObjectActionItem>> items;
  engine::Handle<TouchObject> buttonFinish;
  engine::ObjectRef helpPointer;

  // ---- State ----
  float helpDelay = 10;
  double nextHelpTime = -1;

  int MaxCount() const { return static_cast<int>(items.size()); }
  int CompleteCount() const;
  bool IsFocused() const;
  bool SimpleMode();

  void Init() override;
  void StartGame() override;
  void Update_This() override;

  void ShowHelper(bool show);
  void OnFocusStart(int64_t id);
  void OnFocusComplete(int64_t id, bool isFocused);
  void CheckFinish();
  void Finish();

 private:
  void enableColliders(int64_t onlyId);
  bool completed_ = false;
};

}  // namespace game
