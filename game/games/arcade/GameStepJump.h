#pragma once
// Crossing the water on stepping places: the walker keeps its place on the
// screen while the row "STEPS" slides under it. "button-step" (or the right
// arrow key) moves one place, "button-jump" (or the left arrow key) two. A
// move that ends on no place, or standing on a fish when it dives, is a
// mistake and puts the walker back on the place it came from. Every landing
// adds the length of the place landed on; `maxCount` places win with stars by
// the mistakes, `maxFailCount` mistakes lose.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;
class GameStepJump_Step;

class GameStepJump : public Game {
 public:
  // ---- Settings ----
  std::string walkerName = "WALKER";
  engine::ClipRef clipIdle, clipStep, clipJump;
  std::vector<engine::ObjectRef> stepProtos;
  std::string segsContainer = "SEGS";
  float stepSize = 200;
  float stepRadius = 50;
  float stepDir = -1;
  int maxCount = 30;
  int maxFailCount = 3;
  engine::SoundRef onStepAudio, onJumpAudio, onCorrectAudio, onFailAudio;

  // ---- State ----
  engine::Handle<engine::Object> walkerObj, steps;
  engine::Vec3 walkerBasePos{0, 0, 0};
  int maxStepsCount = 1;
  bool isMoving = false;
  int count = 0;
  int failCount = 0;
  engine::Handle<GameStepJump_Step> currStep, prevStep;
  engine::Handle<ProgressBar> progress, progressFail;
  int stepItemCount = 0;

  void Init() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardLeft() override { onJump(); }
  void onKeyboardRight() override { onStep(); }

  void onStep();
  void onJump();
  void onMoveComplete();
  void onCorrectComplete() { isMoving = false; }
  // The place of the row standing within `stepRadius` of x, in child order.
  GameStepJump_Step* FindStep(engine::Vec3 pos);
  // A new place that may be made now: of the wanted kind when one qualifies;
  // null when none qualifies.
  engine::Object* GetStep(bool moving, int maxSteps);
  void UpdateSteps();
  bool isInert() const { return inert_; }

 private:
  void onMove(const engine::ClipRef& clip, const engine::SoundRef& audio, float dx);
  void CorrectWalkerPlace();
  void OnFailStep();
  float walkTime(const engine::ClipRef& clip);
  bool inert_ = false;
  bool noPlace_ = false;  // the row could not be filled: no move starts
  // The place a mistake put the walker back on: standing there costs nothing
  // more until the next landing.
  engine::Handle<GameStepJump_Step> putBackOn_;
};

}  // namespace game
