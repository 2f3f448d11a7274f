/*
 * Turns physics contacts and the end of a slide into calls on three stored callbacks, each given
 * the piece's instanceId. The contact handlers only point onUpdateAction at the callback that is
 * due, and the next Update_This makes the call. An update with no contact waiting checks instead
 * whether a flicked piece has come to rest.
 */
#include "game/games/tap_throw/GameChapay_Item.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/games/common/FlickAim.h"

namespace game {

double GameChapay_Item::clock() const { return world().time(); }

void GameChapay_Item::Init(std::function<void(int64_t)> bump, std::function<void(int64_t)> border,
                           std::function<void(int64_t)> stop, float moveTime, const std::string& tag) {
  onBump = std::move(bump);
  onBorder = std::move(border);
  onStop = std::move(stop);
  maxMoveTime = moveTime;
  borderTag = tag;
}

engine::Rigidbody* GameChapay_Item::getRigidBody() {
  if (engine::Rigidbody* rb = rigidBody.get()) return rb;
  engine::Rigidbody* rb = FlickAim::slidingBody(object());
  rigidBody = rb;
  return rb;
}

void GameChapay_Item::OnFirstFrame() {
  TouchObject::OnFirstFrame();
  getRigidBody();
}

void GameChapay_Item::Throw(engine::Vec3 force) {
  std::ostringstream line;
  line << "throw " << object().name() << " force=(" << force.x << ", " << force.y << ", " << force.z << ")";
  engine::log::info(line.str());
  throwTime = clock();
  if (engine::Rigidbody* rb = getRigidBody()) {
    rb->wakeUp();
    rb->addForce(force, engine::ForceMode::VelocityChange);
  }
}

void GameChapay_Item::OnContactBegin(const engine::Contact& contact) {
  lastCollisionTime = clock();
  onUpdateAction = contact.otherTag == borderTag ? &onBorder : &onBump;
}

void GameChapay_Item::OnContactStay(const engine::Contact& contact) {
  // A lasting contact counts only once OnContactBegin has set a time and more than two frames have
  // passed since: over 0.04 s at 0.02 s a frame.
  if (lastCollisionTime < 0 || clock() - lastCollisionTime <= 2 * world().deltaTime()) return;
  lastCollisionTime = clock();
  if (contact.otherTag == borderTag) onUpdateAction = &onBorder;
}

void GameChapay_Item::Update_This() {
  if (onUpdateAction) {
    // Copied because the action may destroy the member it came from; the pointer is cleared first
    // so that one contact gives one call.
    std::function<void(int64_t)> action = *onUpdateAction;
    onUpdateAction = nullptr;
    // The action may delete this piece: nothing of it is used afterwards.
    if (action) action(instanceId());
    return;
  }
  if (throwTime <= 0 || clock() - throwTime <= kLeastMoveTime) return;
  engine::Rigidbody* rb = getRigidBody();
  const float speed = rb ? rb->velocity().length() : 0;
  // A missing body reads as speed 0 and so counts as stopped. With maxMoveTime 3, a piece still
  // sliding after 3 s is halted too.
  if (speed < kStopSpeed || clock() - throwTime > maxMoveTime) {
    // Reset before the callback runs, so isMoving() is already false there.
    throwTime = -1;
    std::function<void(int64_t)> stop = onStop;
    if (rb) rb->setVelocity({});
    if (stop) stop(instanceId());
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameChapay_Item, game::TouchObject, "GameChapay_Item") {}
