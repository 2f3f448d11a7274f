/*
 * Turns physics contacts, distance checks and touches into callbacks, messages or a swelling of
 * the object. Contact handlers act at once when a contact begins, while the radius check and the
 * shrinking run step by step. The radius check and the swelling target keep flags between steps,
 * so that one approach or hit is answered once and not on every frame.
 */
#include "game/behaviours/CollisionTriggers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

using engine::Vec3;

namespace {
std::string nameOf(const engine::Contact& c) { return c.other ? c.other->name() : std::string("(none)"); }
}  // namespace

// ---- ObjectCollider ---------------------------------------------------------

void ObjectCollider::OnContactBegin(const engine::Contact& contact) {
  engine::log::info(object().name() + " collided with " + nameOf(contact));
  // The log line above is written even when frozen; the callback needs another object to hand
  // over.
  if (frozen || !onCollision || !contact.other) return;
  onCollision(contact.other);
}

// ---- ObjectColliderRadius ---------------------------------------------------

void ObjectColliderRadius::OnFrame() {
  if (!target) {
    // A target that was found and then deleted is not looked for again under
    // another object of the same name: the step just does nothing.
    if (lookedUp || targetName.empty()) return;
    // A name that finds nothing is searched for again on the next frame, so the target may appear
    // later than this object.
    engine::Object* found = world().find(targetName);
    if (!found) return;
    target = engine::Handle<engine::Object>(found);
    lookedUp = true;
  }
  Vec3 d = target->position() - object().position();
  // With radius 100, an offset of (60, 80, 500) is 100 long once z is dropped and counts as
  // reached; with z it is about 510 and does not.
  if (is2D) d.z = 0;
  if (d.length() <= radius) {
    // The callback runs only on the step from outside to inside. The flag is set first, so
    // collided() is already true within it; leaving the radius arms it again.
    const bool was = isCollided;
    isCollided = true;
    if (!was && onCollision) onCollision(&object());
  } else {
    isCollided = false;
  }
}

// ---- ObjectOnCollideMessage -------------------------------------------------

void ObjectOnCollideMessage::OnContactBegin(const engine::Contact& contact) {
  if (onCollisionMessage.empty() || ignoredNames.empty()) return;
  // A contact without an object goes by "(none)", which can itself be listed as ignored.
  const std::string other = nameOf(contact);
  if (std::find(ignoredNames.begin(), ignoredNames.end(), other) != ignoredNames.end()) return;
  engine::log::info(object().name() + " collided with " + other);
  SendMessage(onCollisionMessage);
}

// ---- ObjectTarget -----------------------------------------------------------

void ObjectTarget::OnFirstFrame() {
  if (started) return;  // a hit before the first frame already took the resting scale
  startScale = object().localScale();
  myScale = startScale;
  started = true;
}

void ObjectTarget::enlarge() {
  // A hit while still swollen or shrinking does not start the swelling over.
  if (isScaled) return;
  // Takes the resting scale now; otherwise the enlarged size would be worked out from the default
  // 1, 1, 1.
  if (!started) OnFirstFrame();
  myScale = startScale * enlargeScale;
  object().setLocalScale(myScale);
  isScaled = true;
}

void ObjectTarget::onTouchAction() {
  enlarge();
  isTouched = true;
}

void ObjectTarget::OnContactBegin(const engine::Contact&) { enlarge(); }

void ObjectTarget::Update_This() {
  if (object().localScale().x > startScale.x) {
    const float dt = static_cast<float>(world().deltaTime());
    // Shrinks by one scale unit per second and stops at rest: from 1.5 to 1 takes half a second.
    // The x scale decides when shrinking is over, and the branch below then restores the exact
    // resting scale.
    myScale.x = std::max(startScale.x, myScale.x - dt);
    myScale.y = std::max(startScale.y, myScale.y - dt);
    myScale.z = 1;
    object().setLocalScale(myScale);
  } else {
    object().setLocalScale(startScale);
    // After a touch the flag stays set, so the target never swells again; one that was only hit by
    // contacts can.
    if (!isTouched) isScaled = false;
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectCollider, game::ObjBase, "ObjectCollider") {}

ENGINE_COMPONENT_NAMED(game::ObjectColliderRadius, game::ObjBase, "ObjectColliderRadius") {
  t.setting("radius", &game::ObjectColliderRadius::radius);
  t.setting("targetName", &game::ObjectColliderRadius::targetName);
  t.setting("is2D", &game::ObjectColliderRadius::is2D);
}

ENGINE_COMPONENT_NAMED(game::ObjectOnCollideMessage, game::ObjBase, "ObjectOnCollideMessage") {
  t.setting("onCollisionMessage", &game::ObjectOnCollideMessage::onCollisionMessage);
  t.setting("ignoredNames", &game::ObjectOnCollideMessage::ignoredNames);
}

ENGINE_COMPONENT_NAMED(game::ObjectTarget, game::TouchObject, "ObjectTarget") {
  t.setting("enlargeScale", &game::ObjectTarget::enlargeScale);
}
