/*
 * Schedules random pushes for a walker. Play sets the first due time, OnFrame fires when it has
 * come, and either PushBody sets the next one. The plain push leaves the movement to the onUp and
 * onDown callbacks, while the one with a vector acts on the body directly.
 */
#include "game/games/paths/GameRun_AutoPilot.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void GameRun_AutoPilot::Init(float impulse, engine::Rigidbody* walkerBody, std::function<void()> up,
                             std::function<void()> down) {
  pushImpulse = impulse;
  body = engine::Handle<engine::Rigidbody>(walkerBody);
  onUp = std::move(up);
  onDown = std::move(down);
}

double GameRun_AutoPilot::generatePushTime() {
  return world().time() + world().random().range(pushDelayMin, pushDelayMax);
}

// Unlike Stop, also takes away the speed the body still has.
void GameRun_AutoPilot::StopAll() {
  nextPushTime = -1;
  if (engine::Rigidbody* b = body.get()) b->setVelocity({0, 0, 0});
}

void GameRun_AutoPilot::PushBody() {
  // Only the sign matters: with pushImpulse 100, a draw of 35 calls onUp and -80 calls onDown;
  // zero counts as down.
  const float v = world().random().range(-pushImpulse, pushImpulse);
  if (v > 0) {
    if (onUp) onUp();
  } else if (onDown) {
    onDown();
  }
  nextPushTime = generatePushTime();
}

void GameRun_AutoPilot::PushBody(engine::Vec3 impulse) {
  if (engine::Rigidbody* b = body.get()) b->addForce(impulse, engine::ForceMode::Impulse);
  nextPushTime = generatePushTime();
}

void GameRun_AutoPilot::OnFrame() {
  // A negative time means stopped.
  if (nextPushTime >= 0 && world().time() >= nextPushTime) PushBody();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRun_AutoPilot, engine::Component, "GameRun_AutoPilot") {
  using A = game::GameRun_AutoPilot;
  t.setting("pushDelayMin", &A::pushDelayMin);
  t.setting("pushDelayMax", &A::pushDelayMax);
  t.setting("pushImpulse", &A::pushImpulse);
}
