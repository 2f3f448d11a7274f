#pragma once
// The slingshot: the player pulls back anywhere on the screen, a dotted trace
// shows the coming flight and the catapult's clip follows the pull; on
// release the one bullet flies from the catapult on a ballistic path. The
// target shows up at places in turn, stays a few seconds (less as the throws
// go by), hides and shows up elsewhere; a bullet that comes near it is a hit,
// one that comes down to the floor a miss. After maxCount throws the level is
// won with stars by misses; maxFailCount misses lose it.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"
#include "game/games/tap_throw/AimTrace.h"
#include "game/games/tap_throw/SlingPull.h"

namespace game {

class ProgressBar;

class GameLauncher : public Game {
 public:
  // ---- Settings ----
  std::vector<engine::Handle<ProgressBar>> progressBars;  // a cell per throw, a cross per miss
  engine::Handle<engine::Animator> target;  // "unhide", "hide", "catch"; its object is what to hit
  std::vector<engine::ObjectRef> targetPlaces;
  float targetRadius = 30;
  engine::ObjectRef bullet;
  engine::ObjectRef catapult;
  engine::Handle<engine::ClipAnimation> catapultAnimation;
  float delayTimeMax = 5;
  float delayTimeMin = 3;
  int maxCount = 20;
  int maxFailCount = 3;
  engine::ObjectRef traceItem;
  int traceItemCount = 20;
  float catapultRadius = 200;
  float catapultMaxSpeed = 100;
  float floorY = 0;  // flight: below the game object; trace: below the catapult
  float g = 9.8f;
  engine::SoundRef audioOnPrepare;
  std::vector<engine::SoundRef> audioOnThrow;
  std::vector<engine::SoundRef> audioOnCatch;
  engine::SoundRef audioOnLost;

  // ---- State ----
  int okCount = 0;
  int failCount = 0;
  bool targetHided = false;
  bool audioPrepareDone = false;

  void Simplify() override;
  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;

  // How long the target stays now.
  float Delay() const;
  void SetTarget();
  void MoveTarget();
  void updateAnimation(float rate);
  void AddThrowItem();
  void ThrowItem();
  void onTarget(int64_t id);
  void onFloor();
  void onThrowComplete(int dOk, int dFail);

  const AimTrace& aimTrace() const { return trace; }
  const SlingPull& pull() const { return sling; }

 private:
  void IEMoveTarget(double delay);
  void IESetTarget(double delay);
  void stopTargetTimer();
  engine::Object* targetObject() const;

  Randomizer rnd{1};
  engine::WaitId ieTarget = 0;
  AimTrace trace;
  SlingPull sling;
  Randomizer rndAudioThrow{1};
  Randomizer rndAudioCatch{1};
};

}  // namespace game
