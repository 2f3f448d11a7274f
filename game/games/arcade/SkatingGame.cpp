/*
 * Carries the shared flow of a skating level: initSkater finds the parts and wires the buttons,
 * StartGame schedules the first round, and pushes reach the body as impulses. Rounds and endings
 * go through delayed calls that check IsRunning again when they fire, because the level may have
 * ended meanwhile. The clock is driven by roundTimeLeft, which relies on stepEndTime being set for
 * the round.
 */
#include "game/games/arcade/SkatingGame.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

// Goes in a straight line from stepTimeMax to stepTimeMin as count rises to maxCount. With 15, 5
// and 10 rounds, count 0 gives 15 seconds, count 5 gives 10 and count 10 gives 5. maxCount must
// not be 0, as it is the divisor.
float SkatingGame::roundTime() const {
  return static_cast<float>(stepTimeMax) +
         static_cast<float>(stepTimeMin - stepTimeMax) * static_cast<float>(count) / static_cast<float>(maxCount);
}

engine::Object* SkatingGame::skaterObject() const {
  engine::Rigidbody* body = player.get();
  return body ? &body->object() : nullptr;
}

bool SkatingGame::initSkater() {
  engine::Object* obj = object().child(playerName);
  engine::Rigidbody* body = obj ? obj->getComponent<engine::Rigidbody>() : nullptr;
  if (body) player = body;
  engine::Object* bar = object().child(Lookups::kProgress);
  progress = bar ? bar->getComponent<ProgressBar>() : nullptr;
  if (ProgressBar* p = progress.get()) p->Init(maxCount, 0);
  // A negative time makes setTimeCounter look up the clock displays and hide them until a round
  // runs.
  setTimeCounter(-1);
  StarDisplay::initFails(*this, maxFailCount);
  Menu::attachTapAction(&object(), "button-left", engine::bindWeak(this, &SkatingGame::onLeft));
  Menu::attachTapAction(&object(), "button-right", engine::bindWeak(this, &SkatingGame::onRight));
  Menu::attachTapAction(&object(), "button-up", engine::bindWeak(this, &SkatingGame::onUp));
  Menu::attachTapAction(&object(), "button-down", engine::bindWeak(this, &SkatingGame::onDown));
  // The progress bar is required as well as the body. Without either, inert_ keeps StartGame from
  // scheduling a round.
  if (body && progress) return true;
  engine::log::error(object().name() + ": the rink needs the skater \"" + playerName +
                     "\" with a rigid body and the bar \"PROGRESS\"; the game does nothing");
  inert_ = true;
  return false;
}

void SkatingGame::StartGame() {
  Game::StartGame();
  if (!inert_) StartRoundAfter(1);
}

void SkatingGame::StartRoundAfter(double delay) {
  waitSeconds(delay, [this] {
    // A round never starts once the level has ended.
    if (IsRunning()) StartRound();
  });
}

void SkatingGame::GameOver(double delay) {
  waitSeconds(delay, [this] {
    if (!IsRunning()) return;
    // The stars are worked out when the delay ends, so the failCount of that moment decides
    // between failing and winning.
    const int stars = currStars();
    if (stars <= 0) GameFail();
    else GameWin(stars, "mistakes", failCount);
  });
}

int SkatingGame::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

void SkatingGame::pushPlayer(engine::Vec3 dir) {
  if (!canPush()) return;
  if (engine::Rigidbody* body = player.get()) {
    body->wakeUp();
    body->addForce(dir * playerPushForce, engine::ForceMode::Impulse);
  }
}

// Flips only when the sign of the horizontal speed disagrees with playerFlipped, so the sprite
// turns once per change of direction. At a speed of exactly 0 it keeps its facing, and with
// playerRight off it never turns.
void SkatingGame::updateFacing() {
  engine::Rigidbody* body = player.get();
  if (!playerRight || !body) return;
  const float vx = body->velocity().x;
  if (vx < 0 && !playerFlipped) {
    flip(&body->object());
    playerFlipped = true;
  } else if (vx > 0 && playerFlipped) {
    flip(&body->object());
    playerFlipped = false;
  }
}

void SkatingGame::playGlide() {
  if (engine::Object* skater = skaterObject()) Game::setAnimation(skater, playerGlideClip);
}

void SkatingGame::setTimeCounter(double time) {
  // The lookup runs again on each call as long as neither display is found; one of the two is
  // enough to stop it.
  if (!txtTime && !progressTime) {
    if (engine::Object* t = object().child("txt-time")) txtTime = t->getComponent<ObjectText>();
    if (engine::Object* p = object().child("PROGRESS-TIME")) progressTime = p->getComponent<ProgressBar>();
    if (ProgressBar* p = progressTime.get()) p->Init(stepTimeMax, static_cast<float>(stepTimeMax));
  }
  // Rounds to the nearest whole second, with halves going to the even number in the default
  // rounding mode: 2.5 shows 2, 1.5 shows 2, and 0.5 becomes 0 and hides the clock.
  const int s = static_cast<int>(std::nearbyint(time));
  ProgressBar* bar = progressTime.get();
  ObjectText* txt = txtTime.get();
  if (s <= 0) {
    if (bar) bar->object().setActive(false);
    if (txt) txt->object().setActive(false);
    return;
  }
  if (bar) bar->object().setActive(true);
  if (txt) txt->object().setActive(true);
  // Called every frame, this would otherwise rebuild the text many times within the same second.
  if (s == lastTxtTime) return;
  if (bar) bar->SetCount(static_cast<float>(s));
  if (txt) {
    txt->setTextAll(std::to_string(s));
    txt->redraw();
  }
  lastTxtTime = s;
}

// The result is the unrounded time and turns negative after the end. With 0.4 seconds left the
// clock is already hidden while the result is still above 0.
double SkatingGame::roundTimeLeft() {
  const double remaining = stepEndTime - world().time();
  setTimeCounter(remaining);
  return remaining;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::SkatingGame, game::Game, "SkatingGame") {
  using T = game::SkatingGame;
  t.setting("playerName", &T::playerName);
  t.setting("playerRight", &T::playerRight);
  t.setting("playerGlideClip", &T::playerGlideClip);
  t.setting("playerPushForce", &T::playerPushForce);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("stepTimeMax", &T::stepTimeMax);
  t.setting("stepTimeMin", &T::stepTimeMin);
}
