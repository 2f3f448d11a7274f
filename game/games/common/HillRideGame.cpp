/*
 * Handles the rider of a hill game: its body, its pushes, its contacts and its tilt. takeRider
 * holds the body still until wakeRider releases it, and the other methods do nothing to the body
 * if none was found. Contacts keep runnerOnLand up to date, which in turn decides whether
 * runnerDown may push the rider ahead. judgeContact only reports what was touched and sets doFail;
 * it changes no counter itself.
 */
#include "game/games/common/HillRideGame.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"

namespace game {

namespace {
constexpr const char* kObstacle = "OBSTACLE";
constexpr const char* kBonus = "BONUS";
}  // namespace

engine::Object* HillRideGame::takeRider() {
  engine::Object* rider = findWithNameDeep(runnerName);
  engine::Rigidbody* body = rider ? rider->getComponent<engine::Rigidbody>() : nullptr;
  if (!body) return nullptr;
  runner = body;
  // Asleep and without gravity, the rider waits at its start place until wakeRider undoes both.
  body->sleep();
  body->useGravity = false;
  // Fast on the hills, it is swept so that it does not sink through a thin one.
  body->continuousCollision = true;
  runnerStartPos = rider->position();
  // lastRunnerRotation starts at the base rotation, so keepUpright has a valid pose to return to
  // from the first frame.
  baseRunnerRotation = lastRunnerRotation = rider->localRotation();
  if (engine::Object* marker = findWithNameDeep(rider, runnerExplosionName)) {
    runnerExplosion = marker;
    marker->setActive(false);
  }
  return rider;
}

void HillRideGame::initBars(float failsToStars) {
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(maxDist, 0);
  // Unlike the progress bar, the fail bar starts full.
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  if (interFace) {
    interFace->InitStars(static_cast<float>(maxFailCount), failsToStars, 1, 0);
    interFace->SetProgressCircle(maxFailCount, maxFailCount);
  }
}

void HillRideGame::wakeRider() {
  if (engine::Rigidbody* body = runner.get()) {
    body->useGravity = true;
    body->wakeUp();
  }
}

// Ahead is -x. Pressing down works only while the rider moves ahead, and pushes it back and
// downwards; the other push goes ahead and up, and needs ground contact, a speed below
// runnerMaxSpeed and a pause since the last impulse. With gravity 10 the pushes are 4 and 2 along
// each axis.
void HillRideGame::runnerDown(bool down) {
  engine::Rigidbody* body = runner.get();
  if (!body || !IsRunning()) return;
  const float g = world().service<engine::PhysicsWorld>().gravity().length();
  const double now = world().time();
  if (down) {
    if (body->velocity().x >= 0) return;
    body->addForce(engine::Vec3{1, -1, 0} * (0.4f * g), engine::ForceMode::Impulse);
  } else {
    if (!runnerOnLand || now - lastImpulseTime <= minImpulseDelay || body->velocity().length() >= runnerMaxSpeed) return;
    body->addForce(engine::Vec3{-1, 1, 0} * (0.2f * g), engine::ForceMode::Impulse);
  }
  // Both pushes set the time, so a press down also delays the next push ahead, though it is not
  // held back by the delay itself.
  lastImpulseTime = now;
}

HillRideGame::Touch HillRideGame::judgeContact(const engine::Contact& contact) {
  // Set for every contact, obstacles and bonuses included, and even while the game is not running.
  runnerOnLand = true;
  // Contacts before the start or after the end count nothing.
  if (!IsRunning() || !contact.other) return Touch::Nothing;
  if (contact.otherTag == kBonus) {
    contact.other->setActive(false);
    playAudio(onBonusAudio);
    doFail = true;
    return Touch::Bonus;
  }
  if (contact.otherTag != kObstacle) return Touch::Nothing;
  const uint64_t id = contact.other->id();
  const double now = world().time();
  // The same obstacle counts again only after more than 2 seconds, a different one after more than
  // 0.5.
  const bool counts = now - lastObstacleTime > (id == lastColliderId ? 2.0 : 0.5);
  lastColliderId = id;
  // The time is renewed even by a contact that does not count. Touching one obstacle at 0, 1.5 and
  // 3 seconds therefore counts once, as each gap is only 1.5.
  lastObstacleTime = now;
  if (!counts) return Touch::Nothing;
  doFail = true;
  playAudio(onObstacleAudio);
  outExplosion(1);
  return Touch::Obstacle;
}

void HillRideGame::leaveContact(const engine::Contact& contact) {
  // Leaving an obstacle or a bonus says nothing about the ground, so the flag stays as it is.
  if (contact.otherTag != kObstacle && contact.otherTag != kBonus) runnerOnLand = false;
}

// Remembers the last rotation within kMaxTilt of the base and puts it back once the rider leans
// further. The spin is stopped too, or it would carry the rider over the limit again.
void HillRideGame::keepUpright() {
  engine::Rigidbody* body = runner.get();
  if (!body) return;
  engine::Object& rider = body->object();
  if (engine::Quat::angle(rider.localRotation(), baseRunnerRotation) > kMaxTilt) {
    rider.setLocalRotation(lastRunnerRotation);
    body->setAngularVelocity({});
  } else {
    lastRunnerRotation = rider.localRotation();
  }
}

void HillRideGame::outExplosion(double seconds) {
  if (engine::Object* marker = runnerExplosion.get()) marker->setActive(true);
  // Captures the handle, not the pointer, so a marker deleted during the wait reads as null and is
  // skipped.
  waitSeconds(seconds, [h = runnerExplosion] {
    if (engine::Object* marker = h.get()) marker->setActive(false);
  });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::HillRideGame, game::Game, "HillRideGame") {
  using T = game::HillRideGame;
  t.setting("runnerName", &T::runnerName);
  t.setting("runnerExplosionName", &T::runnerExplosionName);
  t.setting("runnerMaxSpeed", &T::runnerMaxSpeed);
  t.setting("hillsContainer", &T::hillsContainer);
  t.setting("hillsWidth", &T::hillsWidth);
  t.setting("minImpulseDelay", &T::minImpulseDelay);
  t.setting("maxDist", &T::maxDist);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("onBonusAudio", &T::onBonusAudio);
  t.setting("onObstacleAudio", &T::onObstacleAudio);
}
