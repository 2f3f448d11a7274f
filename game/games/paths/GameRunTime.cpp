/*
 * Turns time played into road speed and ends the run once the top speed is reached. getCurrSpeed
 * measures from a movable origin, and obstacle and bonus hits act on the speed only by shifting
 * that origin through moveClock. Update_This handles the hits first and then reads the speed for
 * the bar and for the win. The base road asks for the same speed through segSpeed.
 */
#include "game/games/paths/GameRunTime.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"

namespace game {

using engine::Object;
using engine::Vec3;

// Takes the larger of the fixed floor and a tenth of segsSpeedMin.
float GameRunTime::speedFloor() const { return std::max(kSpeedFloor, 0.1f * segsSpeedMin); }

float GameRunTime::getCurrSpeed() {
  // Guards the division below; the speed returned makes Update_This go straight to gameWinDelay.
  if (timeGold <= 0) {
    engine::log::warningOnce(object().name() + ": the level's gold time is " + std::to_string(timeGold) +
                             "; the top speed counts as reached");
    return segsSpeedMax;
  }
  const double origin = startSpeedTime > 0 ? startSpeedTime : startTime;
  const double e = timeNow() - origin;
  // Top speed comes at 95% of the gold time: with timeGold 60 that is 57 seconds on the speed
  // clock. Only the upper end is capped here, so f can be negative.
  const double f = std::min(1.0, e / (0.95 * timeGold));
  const float v = segsSpeedMin + static_cast<float>(f) * (segsSpeedMax - segsSpeedMin);
  // An early obstacle can push the origin past the present. With speeds 100 to 500, timeGold 60
  // and an elapsed time of -0.5, v is about 96.5; larger losses would drive it to zero or below,
  // and the floor keeps the road moving.
  return std::max(speedFloor(), v);
}

void GameRunTime::Init() {
  if (!setUpRoad()) return;
  setUpLanes();
  progressBar = Lookups::bar(*this, progressBarName);
  // The bar measures speed gained over segsSpeedMin, not time, so an obstacle visibly sets it
  // back.
  if (ProgressBar* bar = progressBar.get()) bar->Init(static_cast<int>(std::floor(segsSpeedMax - segsSpeedMin)), 0);
  if (!bonusMessageProto.get() || !obstacleMessageProto.get())
    engine::log::warningOnce(object().name() + ": a floating message template is not set; that message is not shown");
}

void GameRunTime::StartGame() {
  Game::StartGame();
  if (isInert()) return;
  if (walker) walker->Play(0);
  startSegs();
}

void GameRunTime::onCycleStart(float v) {
  // The clip rate follows the road speed: at half of segsSpeedMax it lies midway between the two
  // walker rates. The check on segsSpeedMax avoids a division by zero.
  if (walker && segsSpeedMax > 0)
    walker->SetAnimationSpeed(walkerSpeedRateMin + (v / segsSpeedMax) * (walkerSpeedRateMax - walkerSpeedRateMin));
}

void GameRunTime::Update_This() {
  if (!started || isInert()) return;
  if (IsRunning()) {
    collideObjs(obstacles, [this](Object& o) { onObstacleCollide(o); }, itemRadius);
    collideObjs(bonuses, [this](Object& o) { onBonusCollode(o); }, itemRadius);
  }
  // Stands outside the IsRunning checks, so a started game still calls it while the run is not
  // running.
  recoverWalker();
  if (!IsRunning()) return;
  const float v = getCurrSpeed();
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(std::max(0.0f, v - segsSpeedMin));
  if (v >= segsSpeedMax) gameWinDelay();
}

void GameRunTime::moveClock(double seconds) {
  // The first hit copies startTime, which itself stays untouched. A later origin means less
  // elapsed time: with origin 10 and now 40, a loss of 1 second turns 30 elapsed seconds into 29,
  // and a negative value adds time instead.
  if (startSpeedTime < 0) startSpeedTime = startTime;
  startSpeedTime += seconds;
}

void GameRunTime::onObstacleCollide(Object& obj) {
  // Obstacles count only while the walker plays clip 0. The Play(1) at the end therefore shields
  // it from further hits until clip 0 plays again.
  if (!IsRunning() || !walker || walker->GetPlayingIndex() != 0) return;
  fadeOut(obj);
  const double t = timeNow();
  // Limits just the message and the sound to one per second; the time loss below applies to each
  // accepted hit. A negative time means no bump so far.
  if (lastObstacleBumpTime < 0 || t - lastObstacleBumpTime > 1) {
    outMessage(obstacleMessageProto.get(), obj.position());
    playObstacleAudio();
    lastObstacleBumpTime = t;
  }
  moveClock(obstacleTimeLost);
  if (!onObstacleMessage.empty()) SendMessage(onObstacleMessage);
  walker->Play(1);
}

void GameRunTime::onBonusCollode(Object& obj) {
  if (!IsRunning()) return;
  fadeOut(obj);
  moveClock(-bonusTimeAdd);
  playAudio(onBonusAudio);
  outMessage(bonusMessageProto.get(), obj.position());
}

void GameRunTime::outMessage(Object* proto, Vec3 at) {
  if (!proto) return;
  const bool obstacleKind = proto == obstacleMessageProto.get();
  auto& live = obstacleKind ? obstacleMessage : bonusMessage;
  // One copy per kind is kept and reused, and cloned anew only if it is gone. The last fade leaves
  // it transparent, hence the alpha reset below.
  if (!live) {
    Object* copy = world().clone(proto, &object());
    copy->setActive(true);
    live = engine::Handle<Object>(copy);
  }
  Object* m = live.get();
  m->setParent(&object());
  m->setPosition(at);
  SetAlpha(m, 1);
  engine::AnimArgs a;
  a.time = 1;
  a.ease = engine::EaseType::linear;
  engine::anim::fadeTo(m, 0, a);
  engine::anim::moveTo(m, at + Vec3{0, 500, 0}, a);
}

void GameRunTime::gameOver() {
  // Keeps the result from being given twice.
  if (HasEnded()) return;
  if (walker) walker->Stop();
  stopSegs();
  const int s = Game::currStars();
  engine::log::info(object().name() + ": stars " + std::to_string(s));
  if (s <= 0)
    GameFail();
  else
    GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunTime, game::LaneRunner<game::RunRoad>, "GameRunTime") {
  using G = game::GameRunTime;
  t.setting("bonusTimeAdd", &G::bonusTimeAdd);
  t.setting("obstacleTimeLost", &G::obstacleTimeLost);
  t.setting("bonusMessageProto", &G::bonusMessageProto);
  t.setting("obstacleMessageProto", &G::obstacleMessageProto);
}
