#include "game/games/arcade/GameGlide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/GameGlideRunner.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"

namespace game {

namespace {
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
constexpr const char* kObstacle = "OBSTACLE";
constexpr const char* kBonus = "BONUS";
}  // namespace

void GameGlide::correctParams() {
  const float r = simpleRate(3);
  maxFailCount = roundEven(maxFailCount + 2 * r);
  maxDist = roundEven(maxDist * (1 - 0.25 * r));
}

int GameGlide::failCount2Stars() const { return roundEven(failCount * 2.0 / 3.0); }

void GameGlide::Init() {
  correctParams();
  engine::Object* rider = findWithNameDeep(runnerName);
  engine::Rigidbody* body = rider ? rider->getComponent<engine::Rigidbody>() : nullptr;
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (!body || !progress || !progressFail) {
    engine::log::error(object().name() + ": the ride needs the rider \"" + runnerName +
                       "\" with a rigid body and the bars \"PROGRESS\" and \"PROGRESS-FAIL\"; the game does nothing");
    inert_ = true;
    return;
  }
  runner = body;
  // The rider hangs still until the start; fast on the hills, it is swept.
  body->sleep();
  body->useGravity = false;
  body->continuousCollision = true;
  runnerStartPos = rider->position();
  if (engine::Object* marker = findWithNameDeep(rider, runnerExplosionName)) {
    runnerExplosion = marker;
    marker->setActive(false);
  }
  auto* forward = rider->getOrAddComponent<GameGlideRunner>();
  forward->onCollisionEnter = engine::bindWeak(this, &GameGlide::onRunnerCollisionEnter);
  forward->onCollisionExit = engine::bindWeak(this, &GameGlide::onRunnerCollisionExit);
  progress->Init(maxDist, 0);
  progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  if (interFace) {
    interFace->InitStars(static_cast<float>(maxFailCount), static_cast<float>(failCount2Stars()), 1, 0);
    interFace->SetProgressCircle(maxFailCount, maxFailCount);
  }
  Menu::attachTapAction(&object(), "button-up", engine::bindWeak(this, &GameGlide::onUp));
  Menu::attachTapAction(&object(), "button-down", engine::bindWeak(this, &GameGlide::onDown));
  const float dist = static_cast<float>(maxDist);
  const bool built = hills.build(*this, hillsContainer, hillsWidth, rider, [dist](float d, int last) {
    return std::min(last, static_cast<int>(std::ceil(d / dist * static_cast<float>(last))) + 2);
  });
  if (!built) {
    engine::log::error(object().name() + ": no hill tiles under \"" + hillsContainer + "\"; the game does nothing");
    inert_ = true;
  }
}

void GameGlide::StartGame() {
  Game::StartGame();
  if (inert_) return;
  if (engine::Rigidbody* body = runner.get()) {
    body->useGravity = true;
    body->wakeUp();
  }
}

void GameGlide::runnerDown(bool down) {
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
  lastImpulseTime = now;
}

void GameGlide::outExplosion(double delay) {
  if (engine::Object* marker = runnerExplosion.get()) marker->setActive(true);
  waitSeconds(delay, [h = runnerExplosion] {
    if (engine::Object* marker = h.get()) marker->setActive(false);
  });
}

void GameGlide::onRunnerCollisionEnter(const engine::Contact& contact) {
  runnerOnLand = true;
  // Contacts before the start or after the end count nothing.
  if (!IsRunning() || !contact.other) return;
  if (contact.otherTag == kBonus) {
    failCount = std::max(0, failCount - 1);
    contact.other->setActive(false);
    playAudio(onBonusAudio);
    doFail = true;
  } else if (contact.otherTag == kObstacle) {
    const uint64_t id = contact.other->id();
    const double now = world().time();
    const bool counts = now - lastObstacleTime > (id == lastColliderId ? 2.0 : 0.5);
    lastColliderId = id;
    lastObstacleTime = now;
    if (counts) {
      ++failCount;
      doFail = true;
      playAudio(onObstacleAudio);
      outExplosion(1);
    }
  }
}

void GameGlide::onRunnerCollisionExit(const engine::Contact& contact) {
  if (contact.otherTag != kObstacle && contact.otherTag != kBonus) runnerOnLand = false;
}

void GameGlide::Update_This() {
  if (inert_) return;
  engine::Rigidbody* body = runner.get();
  if (!body) return;
  // The hills follow the rider, also after the end.
  hills.follow(body->object(), runnerStartPos);
  if (!IsRunning()) return;
  const float d = hills.distance();
  progress->SetCount(d);
  if (d >= static_cast<float>(maxDist)) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
    return;
  }
  hills.feed();
  if (!doFail) return;
  doFail = false;
  progressFail->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  }
}

int GameGlide::currStars() {
  if (failCount == 0) return 3;
  if (failCount == failCount2Stars()) return 2;
  return failCount <= maxFailCount ? 1 : 0;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameGlide, game::Game, "GameGlide") {
  using T = game::GameGlide;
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
