#pragma once
// The gliding rider on endless hills: a rider under gravity slides forward
// (towards -x) over hill tiles that scroll under it, so it keeps its place on
// the screen. "Up" gives it a push forward and up while it is on the ground,
// "down" presses it down and back while it moves forward. An obstacle is a
// mistake, a bonus takes one back; the scrolled distance wins, the mistakes
// fail. The rider hangs still until the level starts.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/games/common/HillChain.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ProgressBar;

class GameGlide : public Game {
 public:
  // ---- Settings ----
  std::string runnerName = "RUNNER";
  std::string runnerExplosionName = "explosion";
  float runnerMaxSpeed = 1000;
  std::string hillsContainer = "HILLS";
  float hillsWidth = 1000;
  float minImpulseDelay = 0.2f;
  int maxDist = 10000;
  int maxFailCount = 10;
  engine::SoundRef onBonusAudio;
  engine::SoundRef onObstacleAudio;

  // ---- State, read by tests ----
  engine::Handle<engine::Rigidbody> runner;
  engine::ObjectRef runnerExplosion;
  engine::Vec3 runnerStartPos;
  HillChain hills;
  int failCount = 0;
  double lastImpulseTime = 0;
  double lastObstacleTime = 0;
  bool runnerOnLand = true;
  bool doFail = false;
  uint64_t lastColliderId = 0;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardLeft() override { runnerDown(false); }
  void onKeyboardRight() override { runnerDown(true); }

  void onUp() { runnerDown(false); }
  void onDown() { runnerDown(true); }
  void runnerDown(bool down);
  int failCount2Stars() const;
  void onRunnerCollisionEnter(const engine::Contact& contact);
  void onRunnerCollisionExit(const engine::Contact& contact);
  bool inert() const { return inert_; }

 private:
  void correctParams();
  void outExplosion(double delay);
  engine::Handle<ProgressBar> progress;
  engine::Handle<ProgressBar> progressFail;
  bool inert_ = false;
};

}  // namespace game
