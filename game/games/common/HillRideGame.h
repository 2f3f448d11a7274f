#pragma once
// What the hill-riding games share: a rider (a physics body) slides towards
// -x over an endless HillChain that scrolls under it, so it keeps its place on
// the screen. It hangs still until the start; a push forward and up is given
// while it is on the ground, a push down and back while it moves forward.
// Obstacles and bonuses are judged here, the game counts them its own way.
// The rider is kept near its upright start.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/root/Game.h"
#include "game/games/common/HillChain.h"

namespace game {

class ProgressBar;

class HillRideGame : public Game {
 public:
  // The furthest the rider may tilt from its start, in degrees.
  static constexpr float kMaxTilt = 45;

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
  engine::Quat baseRunnerRotation, lastRunnerRotation;
  HillChain hills;
  engine::Handle<ProgressBar> progress, progressFail;
  double lastImpulseTime = 0;
  double lastObstacleTime = 0;
  uint64_t lastColliderId = 0;
  bool runnerOnLand = true;
  bool doFail = false;  // the mistakes' display is to be refreshed

  // What a contact of the rider was, for the game to count.
  enum class Touch { Nothing, Bonus, Obstacle };

  // The pushes: `down` presses it down and back while it moves forward,
  // otherwise it is pushed forward and up while it may be.
  void runnerDown(bool down);

 protected:
  // Takes the rider's body and holds it still without gravity, takes and
  // hides its hurt marker; null when there is no rider with a body.
  engine::Object* takeRider();
  // The distance and mistakes bars and the heads-up stars and circle.
  void initBars(float failsToStars);
  // Gravity on, the rider starts to slide.
  void wakeRider();
  // Any contact puts the rider on the ground; while the level runs a bonus is
  // taken (hidden, sounded) and an obstacle counts once, not again while it
  // is still touched (2 s for the same one, 0.5 s for another).
  Touch judgeContact(const engine::Contact& contact);
  // Leaving the ground (not an obstacle or a bonus).
  void leaveContact(const engine::Contact& contact);
  // Turns the rider back when it has tilted too far and stops its spin.
  void keepUpright();
  // The hurt marker shows for `seconds`.
  void outExplosion(double seconds);
};

}  // namespace game
