#pragma once
// The automatic throwers: launchers in the scene wind up and throw items on
// their own, up and toward the middle at a random angle and speed, and the
// catching target (moved by whatever the scene gives it) has to meet each
// one. A caught item is a hit, one that comes down to the floor a miss; in the
// return mode a caught item first flies back to the next launcher and only its
// arrival counts. When every item of the set has been thrown the level is won
// with stars by misses; maxFailCount misses lose it.
//
// Safe handling: a launcher without a wind-up clip or without its "CATAPULT"
// and "ITEM-PLACE", no launchers or no item templates are logged once and
// leave the game inert; results after the end book nothing.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ObjectAnimator;
class ProgressBar;

class GameThrowAuto : public Game {
 public:
  static constexpr const char* catapultName = "CATAPULT";
  static constexpr const char* itemPlaceName = "ITEM-PLACE";

  // ---- Settings ----
  std::vector<engine::SoundRef> audioOnThrow;
  std::vector<engine::SoundRef> audioOnTarget;
  std::vector<engine::SoundRef> audioOnLost;
  std::string onHitMessage;
  std::string onMissMessage;
  std::string targetName;
  std::vector<std::string> launcherNames;
  bool launchersQueue = false;  // turns in list order; else a random launcher each time
  int maxFailCount = 3;
  std::string itemProtoSetName;
  float catapultMinSpeed = 50;
  float catapultMaxSpeed = 100;
  float catapultMinAngle = 30;  // degrees above the horizontal
  float catapultMaxAngle = 45;
  float targetRadius = 100;
  float floorY = 0;
  float g = 9.8f;
  bool goBack = false;
  std::vector<std::string> progressBarNames;

  // ---- State ----
  int okCount = 0;
  int failCount = 0;
  int currLauncherIndex = -1;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void CatchMessage_This(const std::string& message) override;

  void Restart();
  void Prepare();
  int getRandomLauncherIndex();
  engine::Vec3 throwVelocity();
  void ThrowItem();
  void ThrowItemBack(bool throwOut);
  void onTarget(int64_t id);
  void onTargetBack(int64_t id);
  void onFloor();
  void onThrowComplete(int dOk, int dFail);

  engine::Object* throwItem() const { return throwItem_.get(); }
  engine::Object* launcher(int i) const;
  int templateCount() const { return static_cast<int>(itemProtos.size()); }
  bool inert() const { return inert_; }

 private:
  void playFrom(const std::vector<engine::SoundRef>& clips, Randomizer& bag);
  void onWindUpEnd();

  std::vector<engine::ObjectRef> launchers;
  engine::ObjectRef catapult;
  engine::Handle<ObjectAnimator> catapultAnimator;
  std::vector<engine::ObjectRef> itemProtos;
  std::vector<engine::Handle<ProgressBar>> progressBars;
  engine::ObjectRef throwItem_;
  double timeThrowStart = -1;
  bool windingUp = false;  // the current launcher's clip ends in a throw
  bool inert_ = false;
  Randomizer randomThrowAudio{1};
  Randomizer randomTargetAudio{1};
  Randomizer randomLostAudio{1};
};

}  // namespace game
