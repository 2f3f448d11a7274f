/*
 * Watches one sliding body and turns its contacts and its coming to rest into the callbacks given
 * to Init. A border contact is noted and reported by Update_This, while a bump into another object
 * is passed on at once. Throw starts a clock that Update_This checks until the throw is over.
 */
#include "game/games/arcade/GameHockey_Item.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/games/common/FlickAim.h"

namespace game {

double GameHockey_Item::clock() const { return world().time(); }

void GameHockey_Item::Init(Bump bump, Report border, Report stop, float moveTime, float speedMin,
                           const std::string& tag) {
  onBump = std::move(bump);
  onBorder = std::move(border);
  onStop = std::move(stop);
  maxMoveTime = moveTime;
  minSpeed = speedMin;
  borderTag = tag;
}

// Fetches the body on first need, so it can be asked for before the first frame, and again if the
// handle has gone empty.
engine::Rigidbody* GameHockey_Item::getRigidBody() {
  if (engine::Rigidbody* rb = rigidBody.get()) return rb;
  engine::Rigidbody* rb = FlickAim::slidingBody(object());
  rigidBody = rb;
  return rb;
}

void GameHockey_Item::OnFirstFrame() {
  TouchObject::OnFirstFrame();
  getRigidBody();
}

void GameHockey_Item::Throw(engine::Vec3 force) {
  std::ostringstream line;
  line << "throw " << object().name() << " force=(" << force.x << ", " << force.y << ", " << force.z << ")";
  engine::log::info(line.str());
  throwTime = clock();
  Push(force);
}

void GameHockey_Item::Push(engine::Vec3 force) {
  if (engine::Rigidbody* rb = getRigidBody()) {
    rb->wakeUp();
    rb->addForce(force, engine::ForceMode::VelocityChange);
  }
}

void GameHockey_Item::OnContactBegin(const engine::Contact& contact) {
  lastCollisionTime = clock();
  if (contact.otherTag == borderTag) {
    borderDue_ = true;
    return;
  }
  // A bump cancels a border report that is still waiting.
  borderDue_ = false;
  if (onBump && contact.other) onBump(instanceId(), static_cast<int64_t>(contact.other->id()));
}

void GameHockey_Item::OnContactStay(const engine::Contact& contact) {
  // A lasting contact counts again once more than two frame lengths have passed: with frames of
  // 0.02 s, after more than 0.04 s.
  if (lastCollisionTime < 0 || clock() - lastCollisionTime <= 2 * world().deltaTime()) return;
  lastCollisionTime = clock();
  if (contact.otherTag == borderTag) borderDue_ = true;
}

void GameHockey_Item::Update_This() {
  if (borderDue_) {
    borderDue_ = false;
    // The report may delete this item: nothing of it is used afterwards.
    if (Report report = onBorder) report(instanceId());
    return;
  }
  if (throwTime <= 0 || clock() - throwTime <= kLeastMoveTime) return;
  engine::Rigidbody* rb = getRigidBody();
  const float speed = rb ? rb->velocity().length() : 0;
  if (speed < minSpeed || clock() - throwTime > maxMoveTime) {
    // Cleared before the report, so a throw ends once and a new throw begun by the callback keeps
    // its own clock.
    throwTime = -1;
    if (rb) rb->setVelocity({});
    if (Report stop = onStop) stop(instanceId());
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHockey_Item, game::TouchObject, "GameHockey_Item") {}
