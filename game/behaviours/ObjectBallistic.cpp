/*
 * Throw records the start point, the start time and the kind of target, and from then on OnFrame
 * places the object by calcPos from the elapsed time and tests for the end of the flight.
 * OnContactBegin merely notes the id of a bumped object; OnFrame acts on it after moving the
 * object. posList collects the world positions of the flight, so that findTargetCollision can
 * trace the path back to the point where it met the target.
 */
#include "game/behaviours/ObjectBallistic.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

using engine::Vec3;

namespace {
std::string constraintText(const engine::Rigidbody::Constraints& c) {
  std::string s;
  auto add = [&s](bool on, const char* name) {
    if (!on) return;
    if (!s.empty()) s += "|";
    s += name;
  };
  add(c.positionX, "FreezePositionX");
  add(c.positionY, "FreezePositionY");
  add(c.positionZ, "FreezePositionZ");
  add(c.rotationX, "FreezeRotationX");
  add(c.rotationY, "FreezeRotationY");
  add(c.rotationZ, "FreezeRotationZ");
  return s.empty() ? "None" : s;
}
}  // namespace

Vec3 ObjectBallistic::calcPos(Vec3 startPos, Vec3 v, float t, float g) {
  // With v (10, 20), g 10 and t 2, the object is 20 to the right and 40 - 20 = 20 above the start.
  return {startPos.x + v.x * t, startPos.y + v.y * t - g * t * t / 2, startPos.z};
}

float ObjectBallistic::calcY(Vec3 startPos, float x, Vec3 v, float g) {
  // A vertical path has no single height for x, and the division below would fail, so the start
  // height is returned.
  if (v.x == 0) return startPos.y;
  const float t = (x - startPos.x) / v.x;
  return startPos.y + v.y * t - g * t * t / 2;
}

float ObjectBallistic::calcMaxDist(Vec3 v, float yTo, float g) {
  // yTo is measured from the start height, and g must not be zero. The larger root is used, the
  // crossing on the way down: v (10, 20), g 10 and yTo 15 give d = 100 and a distance of 10 * (20
  // + 10) / 10 = 30. For yTo 25, d is negative.
  const float d = v.y * v.y - 2 * g * yTo;
  if (d < 0) return std::numeric_limits<float>::quiet_NaN();
  return v.x * (v.y + std::sqrt(d)) / g;
}

engine::Rigidbody* ObjectBallistic::body() {
  // The flag also remembers that no body was found, so a body added after the first call is not
  // picked up.
  if (!bodyLooked) {
    rigidBody = object().getComponent<engine::Rigidbody>();
    bodyLooked = true;
  }
  return rigidBody.get();
}

void ObjectBallistic::OnFirstFrame() {
  // Read before Throw, because Enable writes these constraints back to the body.
  if (engine::Rigidbody* rb = body()) constraints = rb->constraints();
  if (startOnAwake) Throw();
}

void ObjectBallistic::Throw() {
  // Contacts are recorded outside a flight too, so old ids must go or they would end the new
  // flight at once.
  obstacleBumpId = 0;
  targetBumpId = 0;
  engine::Object* found = targetName.empty() ? nullptr : world().find(targetName);
  if (!found && targetTag.empty()) {
    // Without a target nothing could ever end the flight.
    engine::log::warning("ObjectBallistic '" + object().name() +
                         "': no target object and no target tag; the throw does not start");
    flying = false;
    return;
  }
  target = found;
  // Kept apart from the handle, which becomes empty when the target is deleted; OnFrame must still
  // know which kind of flight this is.
  hadTarget = found != nullptr;
  // The trajectory starts from the local position, while posList holds world positions for the
  // line casts.
  startPos = object().localPosition();
  startTime = world().time();
  posList.clear();
  posList.push_back(object().position());
  flying = true;
  Enable();
}

void ObjectBallistic::Throw(Vec3 point, float dt) {
  const float T = timeRate * dt;
  // Written as a negation so that NaN is refused as well. A refused throw leaves velocity and a
  // flight in progress as they are.
  if (!(T > 0) || !std::isfinite(T)) {
    engine::log::warning("ObjectBallistic '" + object().name() + "': throw time " + std::to_string(dt) +
                         " s with time rate " + std::to_string(timeRate) + " is not above zero; no throw");
    return;
  }
  const Vec3 p = object().position();
  // This solves calcPos for v. With timeRate 10 and dt 0.5, T is 5; a point 100 right and 50 up at
  // g 9.8 gives v (20, 10 + 24.5), and 34.5 * 5 - 122.5 is 50 again.
  velocity = {(point.x - p.x) / T, (point.y - p.y) / T + T * g / 2, 0};
  Throw();
}

void ObjectBallistic::Throw(engine::Object* targetObject, float dt) {
  if (!targetObject) {
    engine::log::warning("ObjectBallistic '" + object().name() + "': throw at a missing target object; no throw");
    return;
  }
  targetName = targetObject->name();
  if (targetObject->tag() != "Untagged") targetTag = targetObject->tag();
  // The aim is the target's position at this moment; a target that moves later is not followed.
  Throw(targetObject->position(), dt);
}

void ObjectBallistic::Enable() {
  engine::log::debug(object().name() + " enabled: " + constraintText(constraints));
  if (engine::Rigidbody* rb = body()) {
    rb->setConstraints(constraints);
    rb->wakeUp();
  }
}

void ObjectBallistic::Disable() {
  engine::log::debug(object().name() + " disabled");
  if (engine::Rigidbody* rb = body()) {
    rb->setConstraints({});
    rb->sleep();
  }
}

void ObjectBallistic::place() {
  // Computed from the start time instead of being summed up per frame, so the frame rate does not
  // change the path.
  const float t = static_cast<float>((world().time() - startTime) * timeRate);
  object().setLocalPosition(calcPos(startPos, velocity, t, g));
}

void ObjectBallistic::floorLanding() {
  // Cleared before the message and the action, so that either may begin a new throw.
  flying = false;
  if (!onFloorMessage.empty()) SendMessage(onFloorMessage);
  if (onFloorAction) onFloorAction();
}

void ObjectBallistic::OnFrame() {
  if (!flying) return;
  if (hadTarget) {
    place();
    const Vec3 p = object().position();
    // The floor is tested first and wins when the target is reached in the same frame.
    if (p.y <= floorY) {
      floorLanding();
    } else if (engine::Object* t = target.get()) {
      // A deleted target no longer ends the flight; the floor still does.
      const Vec3 q = t->position();
      const float dx = p.x - q.x, dy = p.y - q.y;
      if (std::sqrt(dx * dx + dy * dy) < targetRadius) {
        flying = false;
        // Read before the message goes out, since its receivers may deactivate or delete the
        // target. An inactive target still gets the message sent, but not the action.
        const bool active = t->activeInHierarchy();
        const int64_t id = static_cast<int64_t>(t->id());
        if (!onTargetMessage.empty()) SendMessage(onTargetMessage);
        if (active && onTargetAction) onTargetAction(id);
      }
    }
  } else if (!targetTag.empty()) {
    place();
    if (object().position().y <= floorY) {
      floorLanding();
    } else if (obstacleBumpId != 0) {
      flying = false;
      // Copied because a Throw made in response to the message resets the member.
      const int64_t id = obstacleBumpId;
      if (!onObstacleMessage.empty()) SendMessage(onObstacleMessage);
      if (onObstacleAction) onObstacleAction(id);
    } else if (targetBumpId != 0) {
      flying = false;
      const int64_t id = targetBumpId;
      // By the time the bump is handled the object may be past the surface, so it is moved back to
      // where its path met the target.
      object().setPosition(findTargetCollision());
      if (!onTargetMessage.empty()) SendMessage(onTargetMessage);
      if (onTargetAction) onTargetAction(id);
    }
  } else {
    return;  // the tag was cleared during the flight: the object stays where it is
  }
  if (flying) posList.push_back(object().position());
}

void ObjectBallistic::OnContactBegin(const engine::Contact& contact) {
  // The first obstacle is final until the next Throw. A target bump, in contrast, is replaced by a
  // later target and dropped when an obstacle follows.
  if (obstacleBumpId != 0 || !contact.other) return;
  // Every point of one contact has the same other object, so one test decides.
  const std::string& tag = contact.other->tag();
  const int64_t id = static_cast<int64_t>(contact.other->id());
  if (!obstacleTag.empty() && tag == obstacleTag) {
    obstacleBumpId = id;
    targetBumpId = 0;
  } else if (!targetTag.empty() && tag == targetTag) {
    targetBumpId = id;
  }
}

bool ObjectBallistic::castTarget(Vec3 p1, Vec3 p2, Vec3& hitPoint) {
  // The length test also protects the division below. hitPoint is written just when the result is
  // true.
  if (targetTag.empty() || (p2 - p1).length() <= 0) return false;
  auto& physics = world().service<engine::PhysicsWorld>();
  // Nearest first: the first tagged hit is where the path meets the target.
  // A hair past p2, so a face lying exactly at the segment's end is still met.
  const Vec3 d = p2 - p1;
  const Vec3 end = p2 + d * (0.01f / d.length());
  for (const engine::RaycastHit& hit : physics.linecastAll(p1, end))
    if (hit.object && hit.object->tag() == targetTag) {
      hitPoint = hit.point;
      return true;
    }
  return false;
}

Vec3 ObjectBallistic::findTargetCollision(Vec3 p1, Vec3 p2) {
  Vec3 hit;
  return castTarget(p1, p2, hit) ? hit : p2;
}

Vec3 ObjectBallistic::findTargetCollision() {
  engine::Collider* own = object().getComponent<engine::Collider>();
  const bool wasOn = own && own->enabled();
  // The object's own collider would otherwise be hit by the casts if it carries targetTag. It is
  // switched on again after the loop, so the loop must be left by break, not by return.
  if (wasOn) own->setEnabled(false);
  const Vec3 current = object().position();
  Vec3 result = current;
  for (size_t i = 0; i < posList.size(); ++i) {
    const Vec3 p1 = posList[i];
    // The last recorded point is joined to the current position, which OnFrame has not yet added:
    // points A and B with the object at C give the segments A-B and B-C.
    const Vec3 p2 = i + 1 < posList.size() ? posList[i + 1] : current;
    Vec3 hit;
    if (castTarget(p1, p2, hit)) {
      result = hit;
      break;
    }
  }
  if (wasOn) own->setEnabled(true);
  return result;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectBallistic, game::ObjBase, "ObjectBallistic") {
  t.setting("velocity", &game::ObjectBallistic::velocity);
  t.setting("timeRate", &game::ObjectBallistic::timeRate);
  t.setting("g", &game::ObjectBallistic::g);
  t.setting("floorY", &game::ObjectBallistic::floorY);
  t.setting("targetName", &game::ObjectBallistic::targetName);
  t.setting("targetTag", &game::ObjectBallistic::targetTag);
  t.setting("targetRadius", &game::ObjectBallistic::targetRadius);
  t.setting("obstacleTag", &game::ObjectBallistic::obstacleTag);
  t.setting("startOnAwake", &game::ObjectBallistic::startOnAwake);
  t.setting("onObstacleMessage", &game::ObjectBallistic::onObstacleMessage);
  t.setting("onFloorMessage", &game::ObjectBallistic::onFloorMessage);
  t.setting("onTargetMessage", &game::ObjectBallistic::onTargetMessage);
  // Throw is overloaded; the cast selects the form without arguments.
  t.call("Throw", static_cast<void (game::ObjectBallistic::*)()>(&game::ObjectBallistic::Throw));
  t.call("Enable", &game::ObjectBallistic::Enable);
  t.call("Disable", &game::ObjectBallistic::Disable);
  t.call("stopFly", &game::ObjectBallistic::stopFly);
}
