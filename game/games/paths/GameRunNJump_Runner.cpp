/*
 * Handles contacts for the runner. A contact is turned into a tag, passed to onBump, and then
 * followed by a timed sleep whose end calls WakeUp. The body is looked up again through
 * getRigidBody at each of these steps, so a body gets added even if none was there at the first
 * frame.
 */
#include "game/games/paths/GameRunNJump_Runner.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void GameRunNJump_Runner::OnFirstFrame() {
  rigidBody = getRigidBody();
  anime = GetAnimation();
}

engine::ClipAnimation* GameRunNJump_Runner::GetAnimation() {
  return object().getOrAddComponent<engine::ClipAnimation>();
}

engine::Rigidbody* GameRunNJump_Runner::getRigidBody() {
  auto* body = object().getComponent<engine::Rigidbody>();
  if (!body) {
    body = object().addComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->freezePositionZ = true;
    body->freezeRotationX = true;
    body->freezeRotationY = true;
  }
  // Set on a body that was already on the object too, whereas the gravity and freeze settings go
  // only to a newly added one.
  body->sleepThreshold = 0;
  return body;
}

void GameRunNJump_Runner::OnContactBegin(const engine::Contact& contact) {
  engine::log::info("onBump");
  std::string tag = contact.other ? contact.other->tag() : std::string();
  if ((tag.empty() || tag == kUntagged) && contact.other && contact.other->parent())
    tag = contact.other->parent()->tag();
  // The sleep below follows even when there is no usable tag or no listener.
  if (!tag.empty() && tag != kUntagged && onBump) onBump(tag);
  Sleep(1);
}

void GameRunNJump_Runner::Sleep(double delay) {
  engine::Rigidbody* body = getRigidBody();
  body->sleep();
  if (delay > 0) waitSeconds(delay, [this] { WakeUp(); });
}

void GameRunNJump_Runner::WakeUp() { getRigidBody()->wakeUp(); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunNJump_Runner, game::ObjBase, "GameRunNJump_Runner") {
  using T = game::GameRunNJump_Runner;
  // The cast picks the overload without arguments, so a call by name sleeps with no timed wake.
  t.call("Sleep", static_cast<void (T::*)()>(&T::Sleep));
  t.call("WakeUp", &T::WakeUp);
}
