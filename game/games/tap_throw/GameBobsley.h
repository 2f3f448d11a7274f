#pragma once
// The sledge ride: a rider (a physics body) rides towards negative x over an
// endless chain of hill tiles that scroll under it, so it stays at its place
// on the screen. "Push" kicks it forwards and up while it is on the ground,
// "ride" kicks it down and back while it moves forwards; pushing in a steep
// dive is a fall that injures it while it lasts. Obstacles injure, bonuses
// heal. The distance wins, the injuries fail; the stars come from them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/games/common/HillChain.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameBobsley : public Game {
 public:
  enum class State { RIDE = 0, PUSH = 1, FALL = 2 };

  // ---- Settings ----
  std::string runnerName = "RUNNER";
  std::string runnerExplosionName = "explosion";
  float runnerMaxSpeed = 1000;
  std::string hillsContainer = "HILLS";
  float hillsWidth = 1000;
  float minImpulseDelay = 0.2f;
  engine::ClipRef clipPush, clipRide, clipFall;
  std::vector<engine::SoundRef> audioPush, audioRide, audioFall;
  int maxDist = 10000;
  int maxFailCount = 30;
  float failSpeed = 0.2f;
  engine::SoundRef onBonusAudio;
  engine::SoundRef onObstacleAudio;

  // ---- State ----
  engine::Handle<engine::Rigidbody> runner;
  engine::Vec3 runnerStartPos;
  engine::Quat baseRunnerRotation, lastRunnerRotation;
  engine::Handle<engine::Object> runnerExplosion;
  HillChain hills;
  engine::Handle<ProgressBar> progress, progressFail;
  float failCount = 0;
  double lastImpulseTime = 0, lastObstacleTime = 0;
  uint64_t lastColliderId = 0;
  bool runnerOnLand = true;
  bool isPushing = false;
  bool doFail = false;
  const engine::ClipRef* currClip = nullptr;
  State currState = State::RIDE;
  State helperState = State::RIDE;
  engine::Handle<engine::Object> helper, buttonPush, buttonRide;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;
  void onKeyboardUp() override;
  void onKeyboardDown() override;

  void onRide();
  void onPush();
  void onRunnerCollisionEnter(const engine::Contact& c);
  void onRunnerCollisionExit(const engine::Contact& c);

  float distance() const;
  int failCount2Stars() const;
  bool isInert() const { return inert_; }

 private:
  void correctParams();
  bool buildHills();
  void runnerDown(bool down);
  void updateState();
  void startClip(const engine::ClipRef& clip);
  void startAudio(const std::vector<engine::SoundRef>& clips, State state);
  void correctRunner();
  void outExplosion(double delay);
  double clock() const;
  bool inert_ = false;
};

}  // namespace game
