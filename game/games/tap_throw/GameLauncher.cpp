/*
 * Runs two loops that meet only at a hit: the throws and the target's appearances. A release in
 * Update_This leads to ThrowItem, and the flight ends in onTarget or onFloor, which both book it
 * through onThrowComplete; that either reloads the bullet with AddThrowItem or ends the game.
 * Meanwhile SetTarget and MoveTarget call each other through timers, with ieTarget holding the
 * pending one. A hit on a visible target cancels that timer and starts a shorter one.
 */
#include "game/games/tap_throw/GameLauncher.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/behaviours/ObjectPulses.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/tap_throw/SlingParts.h"

namespace game {

engine::Object* GameLauncher::targetObject() const {
  engine::Animator* a = target.get();
  return a ? &a->object() : nullptr;
}

// Adds tries according to the simplification rate, rounded down: a rate of 0.6 gives floor(1.2) =
// 1 more miss, a rate of 0.4 gives none.
void GameLauncher::Simplify() { maxFailCount += static_cast<int>(std::floor(2 * simpleRate(2))); }

void GameLauncher::Init() {
  rnd = Randomizer(static_cast<int>(targetPlaces.size()));
  // Hidden until StartGame switches it on and gives it a place.
  if (engine::Object* t = targetObject()) t->setActive(false);
  else engine::log::warningOnce(object().name() + ": no target animator; nothing can be hit");
  if (targetPlaces.empty()) engine::log::warningOnce(object().name() + ": no target places; the target never shows");
  if (!bullet.get()) engine::log::warningOnce(object().name() + ": no bullet; releases throw nothing");
  if (engine::ClipAnimation* anim = catapultAnimation.get()) {
    anim->play();
    updateAnimation(0);
  }
  for (auto& h : progressBars)
    if (ProgressBar* bar = h.get()) bar->Init(maxCount, 0);
  if (!audioOnCatch.empty()) rndAudioCatch = Randomizer(static_cast<int>(audioOnCatch.size()));
  if (!audioOnThrow.empty()) rndAudioThrow = Randomizer(static_cast<int>(audioOnThrow.size()));
  StarDisplay::initFails(*this, maxFailCount);
  SlingParts::setUp(sling, trace, catapultRadius, catapultMaxSpeed, traceItem, traceItemCount, g, floorY);
}

void GameLauncher::StartGame() {
  Game::StartGame();
  if (engine::Object* t = targetObject()) t->setActive(true);
  SetTarget();
}

int GameLauncher::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

void GameLauncher::Update_This() {
  // Pulls before the start and after the end aim and throw nothing.
  if (frozen || !IsRunning()) return;
  engine::Object* c = catapult.get();
  const SlingPull::Frame f =
      SlingParts::followPull(sling, trace, object(), c ? c->position() : object().position(), catapultAnimation.get());
  // Played once for each loaded bullet: the flag is cleared in AddThrowItem. While another sound
  // is playing the cue waits for a later aiming frame instead of cutting in.
  if (f.step == SlingPull::Step::Aim && !IsAudioPlaying() && !audioPrepareDone) {
    playAudio(audioOnPrepare);
    audioPrepareDone = true;
  }
  if (f.step == SlingPull::Step::Release && sling.velocity() != engine::Vec3{}) ThrowItem();
}

// Goes evenly from delayTimeMax to delayTimeMin as throws are booked, hits and misses alike. With
// 5 and 3 seconds and 10 of 20 throws done, p is 0.5 and the target stays 4 seconds. A maxCount of
// 0 gives the shortest stay.
float GameLauncher::Delay() const {
  const float p = maxCount > 0 ? std::clamp(static_cast<float>(okCount + failCount) / maxCount, 0.0f, 1.0f) : 1.0f;
  return delayTimeMax + p * (delayTimeMin - delayTimeMax);
}

void GameLauncher::SetTarget() {
  if (HasEnded() || targetPlaces.empty()) return;
  // The bag always covers the places as they are now.
  if (rnd.maxValue != static_cast<int>(targetPlaces.size())) rnd = Randomizer(static_cast<int>(targetPlaces.size()));
  engine::Object* t = targetObject();
  engine::Object* place = targetPlaces[rnd.GetRandom()].get();
  if (!t || !place) return;
  t->setParent(place, false);
  // The local values are reset after the reparenting so that the target takes on the position,
  // scale and rotation of its new place.
  t->setLocalPosition({});
  t->setLocalScale({1, 1, 1});
  t->setLocalRotation({});
  target->setTrigger("unhide");
  targetHided = false;
  engine::log::info(std::to_string(Delay()));
  IEMoveTarget(Delay());
}

void GameLauncher::MoveTarget() {
  // Set as soon as the hiding begins, so a hit during the hide animation still scores but leaves
  // the target's triggers and timer alone.
  targetHided = true;
  if (engine::Animator* a = target.get()) a->setTrigger("hide");
  IESetTarget(0.5);
}

void GameLauncher::IEMoveTarget(double delay) {
  ieTarget = waitSeconds(delay, [this] { MoveTarget(); });
}

void GameLauncher::IESetTarget(double delay) {
  ieTarget = waitSeconds(delay, [this] { SetTarget(); });
}

// Zero means no timer is pending, so a second call does nothing.
void GameLauncher::stopTargetTimer() {
  if (ieTarget) cancelWait(ieTarget);
  ieTarget = 0;
}

void GameLauncher::updateAnimation(float rate) { SlingParts::pose(catapultAnimation.get(), rate); }

void GameLauncher::ThrowItem() {
  engine::Object* b = bullet.get();
  if (!b) return;
  updateAnimation(0);
  engine::Object* c = catapult.get();
  // Without a catapult the bullet starts from where it already is. The point is read before the
  // reparenting and then set again as a world position.
  const engine::Vec3 from = c ? c->position() : b->position();
  b->setParent(&object(), true);
  b->setPosition(from);
  ObjectBallistic* flight = b->getComponent<ObjectBallistic>();
  if (!flight) {
    flight = b->addComponent<ObjectBallistic>();
    flight->startOnAwake = false;  // thrown below at once, not again on its first frame
  }
  flight->velocity = sling.velocity();
  // The flight's floor is measured from the game object, so moving that object moves the height at
  // which a throw counts as a miss.
  flight->floorY = object().position().y + floorY;
  engine::Object* t = targetObject();
  flight->targetName = t ? t->name() : std::string();
  flight->onTargetAction = engine::bindWeak(this, &GameLauncher::onTarget);
  flight->onFloorAction = engine::bindWeak(this, &GameLauncher::onFloor);
  flight->targetRadius = targetRadius;
  SlingParts::spin(*b, 2, 5, false);
  // Cleared only after the flight has taken its copy above.
  sling.clearVelocity();
  if (!audioOnThrow.empty()) playAudio(audioOnThrow[rndAudioThrow.GetRandom()]);
  // Comes last because the velocity, floor, target and callbacks must all be in place when the
  // flight begins.
  flight->Throw();
}

void GameLauncher::onTarget(int64_t /*id*/) {
  if (!IsRunning()) return;
  // Booked first, as this may be the throw that ends the game; the HasEnded test below then keeps
  // a finished game from starting another timer.
  onThrowComplete(1, 0);
  if (!audioOnCatch.empty()) playAudio(audioOnCatch[rndAudioCatch.GetRandom()]);
  if (targetHided) return;
  if (engine::Animator* a = target.get()) a->setTrigger("catch");
  if (HasEnded()) return;
  // Without this the old stay timer would run on beside the new one and the target would be moved
  // by two chains at once. After a catch it hides in 0.5 seconds and shows up elsewhere 0.5
  // seconds later.
  stopTargetTimer();
  IEMoveTarget(0.5);
}

void GameLauncher::onFloor() {
  if (!IsRunning()) return;
  onThrowComplete(0, 1);
  playAudio(audioOnLost);
}

void GameLauncher::onThrowComplete(int dOk, int dFail) {
  engine::log::info("onThrowCompleteL " + std::to_string(dOk) + " dfail=" + std::to_string(dFail));
  engine::Object* b = bullet.get();
  if (b) b->setActive(false);
  // The number of throws booked before this one, so the first throw is passed on as 0; it has to
  // be taken before the counters change.
  const int n = okCount + failCount;
  SlingParts::book(progressBars, n, dOk, dFail, b);
  okCount += dOk;
  failCount += dFail;
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  // Misses are tested before the throw count, so a loss outranks a finished level. With 20 throws
  // and 3 misses allowed, 17 hits and 2 misses followed by a miss on throw 20 fail the game.
  if (failCount < maxFailCount) {
    if (okCount + failCount < maxCount) {
      AddThrowItem();
      return;
    }
    GameWin(currStars(), "missed", failCount);
    // Stops the target from hiding or moving once the result is settled; the loss below does the
    // same.
    stopTargetTimer();
    if (!onFinishMessage.empty()) SendMessage(onFinishMessage);
    return;
  }
  GameFail();
  stopTargetTimer();
  if (!onFailMessage.empty()) SendMessage(onFailMessage);
}

void GameLauncher::AddThrowItem() {
  engine::Object* b = bullet.get();
  if (!b) return;
  if (engine::Object* c = catapult.get()) b->setParent(c, true);
  // Puts the bullet on the catapult's origin, or on that of its present parent when there is no
  // catapult.
  b->setLocalPosition({});
  b->setActive(true);
  // Ends animations still running on the bullet from the last throw, so they do not carry on while
  // it waits to be thrown.
  engine::anim::stop(b);
  audioPrepareDone = false;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameLauncher, game::Game, "GameLauncher") {
  using T = game::GameLauncher;
  t.setting("progressBars", &T::progressBars);
  t.setting("target", &T::target);
  t.setting("targetPlaces", &T::targetPlaces);
  t.setting("targetRadius", &T::targetRadius);
  t.setting("bullet", &T::bullet);
  t.setting("catapult", &T::catapult);
  t.setting("catapultAnimation", &T::catapultAnimation);
  t.setting("delayTimeMax", &T::delayTimeMax);
  t.setting("delayTimeMin", &T::delayTimeMin);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("traceItem", &T::traceItem);
  t.count("traceItemCount", &T::traceItemCount, engine::kMostCopies);
  t.setting("catapultRadius", &T::catapultRadius);
  t.setting("catapultMaxSpeed", &T::catapultMaxSpeed);
  t.setting("floorY", &T::floorY);
  t.setting("g", &T::g);
  t.setting("audioOnPrepare", &T::audioOnPrepare);
  t.setting("audioOnThrow", &T::audioOnThrow);
  t.setting("audioOnCatch", &T::audioOnCatch);
  t.setting("audioOnLost", &T::audioOnLost);
}
