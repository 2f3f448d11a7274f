#pragma once
// Ordered buttons: the steps of a procedure are buttons whose places are
// shuffled; the player taps them in their order. A right tap shrinks the
// button away and fires its animation, a wrong one costs a try. The third
// wrong tap fails; the last right one wins two seconds later. Stars by the
// wrong taps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ProgressBar;

// One step's button: its animation and its sounds.
class GameActionsButton : public TouchObject {
 public:
  engine::Handle<engine::Animator> animator;
  std::string actionTrigger;
  engine::SoundRef audioSuccess;
  engine::SoundRef audioWrong;
  std::function<void(int64_t, engine::Animator*, const std::string&)> onTap;

  void onTapAction() override;
};

class GameActions : public Game {
 public:
  // ---- Settings ----
  std::vector<engine::Handle<GameActionsButton>> buttons;
  engine::Handle<ProgressBar> progressFail;
  int maxFailCount = 3;
  float finishDelay = 2;

  // ---- State ----
  int curr_n = 0;
  int failCount = 0;

  void Init() override;
  int currStars() override;

  void OnButton(int64_t id, engine::Animator* animator, const std::string& trigger);
  int GetIndex(int64_t id) const;
};

}  // namespace game
