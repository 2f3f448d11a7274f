#pragma once
// Platform flight: the flyer stands on a platform; the player pulls back
// anywhere on the screen as with the slingshot and lets go to launch the flyer
// itself. Landing on a platform (tagged targetTag) slides it onto the
// platform, moves the progress to that platform's number and scrolls the
// location so the flyer is back on its screen spot. An obstacle drops it
// straight down; the floor is a fall: a burst, a life lost and a new start
// from the last platform. Reaching the last platform wins with stars by falls;
// failCountMax falls lose. The location variant follows the stars already won.
//
// Safe handling: no flyer or no platforms is logged once and nothing flies;
// once the last platform is reached no further launch is read, so the final
// scroll always ends in the win.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"
#include "game/games/tap_throw/AimTrace.h"
#include "game/games/tap_throw/SlingPull.h"

namespace game {

class ProgressBar;

class GameFly : public Game {
 public:
  // ---- Settings ----
  std::vector<std::string> locationNames;
  std::string flyerName = "FLYER";
  engine::ClipRef clipIdle;
  engine::ClipRef clipPrepare;
  engine::ClipRef clipFly;
  engine::ClipRef clipLanding;
  std::string targetTag = "TARGET";
  std::string obstacleTag = "OBSTACLE";
  int failCountMax = 3;
  engine::SoundRef audioOnPrepare;
  engine::SoundRef audioOnThrow;
  std::vector<engine::SoundRef> audioOnTarget;
  engine::ObjectRef traceItem;
  int traceItemCount = 20;
  float catapultRadius = 200;
  float catapultMaxSpeed = 100;
  float floorY = 0;
  float g = 9.8f;
  std::string progressBarName = "PROGRESS";
  std::string progressFailName = "PROGRESS-FAIL";
  engine::ObjectRef failExplosionProto;

  // ---- State ----
  int currStep = 0;
  int targetCount = 0;
  int targetCountMax = 0;
  int failCount = 0;
  bool flyerReady = false;
  bool lastReached = false;  // the last platform is reached: the final scroll runs

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;

  void InitLocation(int step);
  static engine::Vec3 getObjectCore(engine::Object* obj);
  engine::Vec3 getFlyerCore() const;
  void throwFlyer();
  void onTarget(int64_t targetId);
  void onFloor();
  void onObstacle(int64_t obstacleId);
  void flyerLandingComplete();
  void Restart();
  void onFinish();

  engine::Object* flyer() const { return flyer_.get(); }
  engine::Object* location() const { return objLocation.get(); }
  engine::Object* currentTarget() const { return currTarget.get(); }
  const std::vector<engine::ObjectRef>& platforms() const { return targets; }
  const AimTrace& aimTrace() const { return trace; }

 private:
  void show(const engine::ClipRef& clip, float speed = 1);
  int getTargetCount(engine::Object* target) const;
  engine::Vec3 flyerLocalPos() const;

  engine::ObjectRef flyer_;
  engine::Quat flyerBaseRotation{};
  engine::Vec2 flyerSideDV{};
  engine::Vec3 lastFlyerPos{};
  engine::ObjectRef currTarget;
  engine::ObjectRef lastTarget;
  engine::ObjectRef objLocation;
  std::vector<engine::ObjectRef> targets;
  engine::Handle<ProgressBar> progressBar;
  engine::Handle<ProgressBar> progressFail;
  AimTrace trace;
  SlingPull sling;
  Randomizer audioOnTargetRandom{1};
  bool audioBagMade = false;
};

}  // namespace game
