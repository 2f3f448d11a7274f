/*
 * Counts the contacts of a physics ball towards a win and its exits from the screen towards a
 * failure. Init finds the ball by name, puts its body to sleep and binds the contact and exit
 * callbacks; StartGame wakes it. Contacts only raise count, and Update_This later turns the change
 * into progress, sound or the win, while an exit is handled at once in onBallOut. The sleeping
 * body is how the ball is held still before the start, between tries, during a pause and after the
 * end.
 */
#include "game/games/tap_throw/GameBall.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectRigidBody.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

void GameBall::Init() {
  progressBar = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(countMax, 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  StarDisplay::initFails(*this, failCountMax);

  engine::Object* obj = findWithNameDeep(ballName);
  engine::Rigidbody* body = obj ? obj->getComponent<engine::Rigidbody>() : nullptr;
  if (!body) {
    // Without a ball nothing can bounce: the game stays inert.
    engine::log::warningOnce(object().name() + ": no ball \"" + ballName + "\" with a rigid body");
    return;
  }
  ObjectRigidBody* keeper = obj->getOrAddComponent<ObjectRigidBody>();
  ball = keeper;
  // Asleep until StartGame wakes it, so the ball does not fall during the intro.
  body->sleep();
  keeper->onCollide = engine::bindWeak(this, &GameBall::onBallCollide);
  keeper->onOutScreen = engine::bindWeak(this, &GameBall::onBallOut);
  // Taken while the ball still stands at its place in the scene; restartBall puts it back here.
  ballStartPos = obj->position();
}

void GameBall::StartGame() {
  Game::StartGame();
  if (ObjectRigidBody* b = ball.get())
    if (engine::Rigidbody* body = b->getRigidBody()) body->wakeUp();
}

void GameBall::onBallCollide(int64_t /*id*/) {
  // Bounces before the start or after the end count nothing.
  if (!IsRunning()) return;
  ++count;
}

void GameBall::Update_This() {
  // countLast is the last count shown. Several contacts between two updates are handled as one
  // step: from 4 to 6 the bar moves once and one sound plays.
  if (!IsRunning() || count == countLast) return;
  countLast = count;
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(count));
  if (count < countMax) {
    playAudio(onCollideAudio);
    return;
  }
  GameWin(currStars(), "missed", failCount);
  stopBall();
}

void GameBall::onBallOut(int64_t /*id*/) {
  if (!IsRunning()) return;
  ++failCount;
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
  StarDisplay::showTriesLeft(*this, failCountMax, failCount);
  // With failCountMax 3 the first and second lost ball are released again, and the third falls
  // through to the failure.
  if (failCount < failCountMax) {
    restartBall();
    playAudio(onLostAudio);
    return;
  }
  GameFail();
  stopBall();
}

int GameBall::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

void GameBall::restartBall() {
  ObjectRigidBody* b = ball.get();
  engine::Rigidbody* body = b ? b->getRigidBody() : nullptr;
  if (!body) return;
  // Both speeds are cleared before the ball is moved back, otherwise it would leave the start with
  // the motion it was lost with. It then sleeps until goBall wakes it a second later.
  body->setVelocity({});
  body->setAngularVelocity({});
  b->object().setPosition(ballStartPos);
  body->sleep();
  goBall(1);
}

void GameBall::goBall(double delay) {
  // The ball is captured as a handle and looked up after the delay, so a ball gone by then is left
  // alone.
  waitSeconds(delay, [h = engine::Handle<ObjectRigidBody>(ball)] {
    if (ObjectRigidBody* b = h.get())
      if (engine::Rigidbody* body = b->getRigidBody()) body->wakeUp();
  });
}

void GameBall::stopBall() {
  ObjectRigidBody* b = ball.get();
  engine::Rigidbody* body = b ? b->getRigidBody() : nullptr;
  if (!body) return;
  body->setVelocity({});
  b->object().setPosition(kParked);
  body->setAngularVelocity({});
  body->sleep();
}

void GameBall::onPauseStart() {
  ObjectRigidBody* b = ball.get();
  engine::Rigidbody* body = b ? b->getRigidBody() : nullptr;
  // A running level is left alone here. The speed has to be read before the body sleeps, so that
  // onPauseEnd can give it back.
  if (!body || IsRunning()) return;
  ballPauseSpeed = body->velocity();
  body->sleep();
  ballPaused_ = true;
}

void GameBall::onPauseEnd() {
  ObjectRigidBody* b = ball.get();
  engine::Rigidbody* body = b ? b->getRigidBody() : nullptr;
  // ballPaused_ pairs the two calls: a pause that did not put the ball to sleep must not wake it
  // or give it an old speed.
  if (!body || !ballPaused_) return;
  ballPaused_ = false;
  body->wakeUp();
  body->setVelocity(ballPauseSpeed);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameBall, game::Game, "GameBall") {
  using T = game::GameBall;
  t.setting("ballName", &T::ballName);
  t.setting("onCollideAudio", &T::onCollideAudio);
  t.setting("onLostAudio", &T::onLostAudio);
  t.setting("countMax", &T::countMax);
  t.setting("failCountMax", &T::failCountMax);
}
