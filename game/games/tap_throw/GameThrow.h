#pragma once
// The message-driven slingshot: pulled and released like the launcher, but
// every throw takes a new item made from the next template of a set, the
// target stands still, and the game itself never ends the level. It reports
// each hit and miss, the end of the set (onFinishMessage) and one miss too
// many (onFailMessage) as messages, and starts over on messageToStart; the
// scene turns these into the level's start, win and fail. The stars are the
// base's time stars.
//
// Safe handling: a game missing its catapult, item place or templates logs it
// once and places nothing; a release throws only an item that waits in place,
// so an item in flight is never thrown twice; results after the level's end
// book nothing.
#include <string>
#include <vector>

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

class GameThrow : public Game {
 public:
  // ---- Settings ----
  std::vector<engine::SoundRef> audioOnThrow;
  std::string onHitMessage;
  std::string onMissMessage;
  std::string targetName;
  std::string catapultName;
  std::string catapultAnimatorName;
  std::string itemPlaceName;
  int maxFailCount = 3;  // misses tolerated; one more sends onFailMessage
  std::string itemProtoSetName;
  engine::ObjectRef traceItem;
  int traceItemCount = 20;
  float catapultRadius = 200;
  float catapultMaxSpeed = 100;
  float floorY = 0;
  float g = 9.8f;
  std::vector<std::string> progressBarNames;

  // ---- State ----
  int okCount = 0;
  int failCount = 0;

  void Init() override;
  void Update_This() override;
  void CatchMessage_This(const std::string& message) override;

  void Restart();
  engine::Object* getThrowItem(int n);
  void addThrowItem();
  void ThrowItem();
  void onTarget(int64_t id);
  void onFloor();
  void onThrowComplete(int dOk, int dFail);

  engine::Object* throwItem() const { return throwItem_.get(); }
  bool itemInPlace() const { return inPlace_; }
  int templateCount() const { return static_cast<int>(itemProtos.size()); }
  const AimTrace& aimTrace() const { return trace; }

 private:
  bool ready() const;

  engine::ObjectRef catapult;
  engine::Handle<engine::ClipAnimation> catapultAnimator;
  engine::ObjectRef itemPlace;
  std::vector<engine::ObjectRef> itemProtos;
  std::vector<engine::Handle<ProgressBar>> progressBars;
  engine::ObjectRef throwItem_;
  bool inPlace_ = false;
  AimTrace trace;
  SlingPull sling;
  Randomizer audioOnThrowRandom{1};
  bool audioBagMade = false;
};

}  // namespace game
