/*
 * Moves falling objects in three ways: by its own arithmetic, by steering a rigid body, or by
 * throwing one into depth. The simple faller adds up force, launch speed and a growing downward
 * speed each step, and startTime doubles as its running flag, negative when no fall is on. The
 * rigid-body faller feeds finger and tilt input to physics and remembers contact normals to tell a
 * new hit from resting. The deep faller waits for init, then sizes its object by the distance from
 * its starting depth.
 */
#include "game/behaviours/FallingObjects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kPi = 3.14159265358979f;

// A lifted or cancelled finger may still be listed, so its phase decides whether it counts.
bool activeFinger(const engine::Finger& f) {
  return f.phase != engine::TouchPhase::Ended && f.phase != engine::TouchPhase::Cancelled;
}

engine::CameraView viewOf(const engine::World& world) {
  // Prefers the main camera component; without one the world's own main view serves.
  if (engine::Camera* cam = engine::Camera::main(world)) return cam->view();
  return engine::CameraView::mainOf(world);
}

// The object's screen offset from the screen's centre, in pixels.
Vec2 screenOffset(const engine::World& world, Vec3 worldPos) {
  const engine::CameraView view = viewOf(world);
  const Vec3 s = view.worldToScreen(worldPos);
  return {s.x - static_cast<float>(view.screenWidth / 2), s.y - static_cast<float>(view.screenHeight / 2)};
}
}  // namespace

// ---- ObjectFallSimple -----------------------------------------------------------

void ObjectFallSimple::OnFirstFrame() { StartFall(); }

// Leaves force, speed and spin alone, so values set by a launcher before the first frame survive.
void ObjectFallSimple::StartFall() {
  basePos = object().position();
  startTime = world().time();
  // For the first step the object's own position stands in for the previous touch point, so a
  // finger is measured against it by the jump test.
  tapLast = {basePos.x, basePos.y};
  hasTapLast = true;
  sleep = sleepOnStart;
}

void ObjectFallSimple::GoToBasePosition() { object().setPosition(basePos); }

// The negative startTime stops further steps. The callback runs after the object is back at its
// base and before any deletion; with killOnFinish off, StartFall can begin another fall.
void ObjectFallSimple::Finish() {
  isDrag = false;
  startTime = -1;
  thisForce = {};
  thisSpeed = {};
  thisSpin = 0;
  GoToBasePosition();
  if (onKillAction) onKillAction(instanceId());
  if (killOnFinish) Delete();
}

void ObjectFallSimple::onTouchAction() {
  isDrag = true;
  sleep = false;
}

bool ObjectFallSimple::touchPoint(Vec2& p) const {
  auto& input = world().service<engine::Input>();
  for (const engine::Finger& f : input.fingers())
    if (activeFinger(f)) {
      p = screenToWorld2(f.position);
      return true;
    }
  if (input.mouseHeld()) {
    p = screenToWorld2(input.mousePosition());
    return true;
  }
  return false;
}

Vec3 ObjectFallSimple::steering() {
  auto& input = world().service<engine::Input>();
  const Vec3 pos = object().position();
  const float z = object().localPosition().z;
  if (isDrag) {
    // The last active finger pulls at full rate, the held mouse at an eighth.
    const engine::Finger* last = nullptr;
    for (const engine::Finger& f : input.fingers())
      if (activeFinger(f)) last = &f;
    Vec2 finger;
    float rate = dragRate;
    if (last) {
      finger = screenToWorld2(last->position);
    } else {
      finger = screenToWorld2(input.mousePosition());
      rate = dragRate * 0.125f;
    }
    // The pull grows with distance: at dragRate 40 a finger one unit away gives 40, and the mouse
    // gives 5. The caller then cuts long forces to forceLimit.
    return {rate * (finger.x - pos.x), rate * (finger.y - pos.y), z};
  }
  const Vec3 a = input.acceleration();
  const Vec2 a2{a.x, a.y};
  // No tilt reading means straight down; this also avoids dividing by a zero length below.
  if (a2.x == 0 && a2.y == 0) return {0, -accelerationRate, 0};
  Vec2 u = a2 * (1.0f / a2.length());
  // Turns the tilt a quarter turn to match the rotated screen: (1, 0) becomes (0, 1).
  if (input.orientation() == engine::Orientation::LandscapeLeft) u = {-u.y, u.x};
  return {u.x * accelerationRate, u.y * accelerationRate, z};
}

void ObjectFallSimple::Update_This() {
  if (frozen || startTime < 0) return;

  Vec2 p;
  const bool touching = touchPoint(p);
  if (isDrag) {
    // Lifting the finger, or a jump of more than 40 pixels in one frame, ends the pull.
    const float jump = kJumpPixels * getRate();
    // The jump is tested only against a point from the step before, since hasTapLast is cleared
    // whenever nothing touches.
    if (!touching || (hasTapLast && (p - tapLast).length() > jump)) isDrag = false;
  }
  // Sleep only holds back new steering; the force already set, the launch speed and the downward
  // pull still move the object.
  if (!sleep) {
    const Vec3 f = steering();
    if (accelerationRate > 0 && f.length() > 0) {
      // Shortens the force but keeps its direction: (0, -200, 0) becomes (0, -50, 0) at the limit
      // of 50. An accelerationRate of 0 skips this, so the last force stays.
      const float len = f.length();
      thisForce = len > forceLimit ? f * (forceLimit / len) : f;
    }
  }
  tapLast = p;
  hasTapLast = touching;

  const double dt = world().deltaTime();
  const float t = static_cast<float>(world().time() - startTime);
  const Vec3 old = object().position();
  // The downward speed comes from the time since the start: after half a second it is 150 units
  // per second, or 3 units in a step of 0.02 seconds.
  const Vec3 next{old.x + (thisForce.x + thisSpeed.x) * static_cast<float>(dt),
                  old.y + (thisForce.y + thisSpeed.y - kFallAcceleration * t) * static_cast<float>(dt), old.z};
  object().setPosition(next);
  if (spin == ObjectExplosion::SpinType::ROTATE) {
    object().setLocalRotation(object().localRotation() *
                              engine::Quat::axisAngle({0, 0, 1}, thisSpin * static_cast<float>(dt)));
  } else if (spin == ObjectExplosion::SpinType::FOLLOW) {
    // Faces the direction of travel, right being 0 degrees and up 90. A step without movement has
    // no direction, so the rotation is kept.
    const Vec3 d = next - old;
    if (d.x != 0 || d.y != 0)
      object().setLocalRotation(engine::Quat::axisAngle({0, 0, 1}, std::atan2(d.y, d.x) * 180 / kPi));
  }

  if (killOutside) {
    const engine::CameraView view = viewOf(world());
    const Vec2 s = screenOffset(world(), next);
    // Half the screen plus a margin: on an 800 pixel wide screen the fall ends beyond 500 pixels
    // from the centre.
    const float w = static_cast<float>(view.screenWidth / 2) + kOutsidePixels;
    const float h = static_cast<float>(view.screenHeight / 2) + kOutsidePixels;
    if (s.x > w || s.x < -w || s.y > h || s.y < -h) {
      Finish();
      // Finish may have deleted the object, and the life time check below must not finish the fall
      // twice.
      return;
    }
  }
  if (lifeTime > 0 && world().time() - startTime > lifeTime) Finish();
}

// ---- ObjectFall ----------------------------------------------------------------

void ObjectFall::OnFirstFrame() {
  engine::Rigidbody* rb = object().getComponent<engine::Rigidbody>();
  if (!rb) {
    engine::log::warning("ObjectFall '" + object().name() + "': no rigid body; only removal works");
    return;
  }
  if (sleepOnStart) rb->sleep();
  // Keeps the body in the screen plane: no movement in depth, and rotation only about z.
  engine::Rigidbody::Constraints c;
  c.positionZ = true;
  c.rotationX = true;
  c.rotationY = true;
  rb->setConstraints(c);
  // Remembered so that Update_This can give gravity back when the tilt reading returns to zero.
  useGravity = rb->useGravity;
}

void ObjectFall::Update_This() {
  if (frozen) return;
  engine::Rigidbody* rb = object().getComponent<engine::Rigidbody>();
  const Vec3 local = object().localPosition();
  // Measures movement since the last contact along its normals. On a floor with normal (0, 1, 0) a
  // hop of 25 forgets the contact, so the next landing sounds, while a slide of 100 sideways does
  // not.
  if (!collisionForgotten())
    for (const Vec3& n : collisionNormals)
      if (std::fabs(Vec3::dot(local - lastCollisionPoint, n)) > kRestDistance) {
        lastCollisionPoint = {NULL_VECTOR2.x, NULL_VECTOR2.y, 0};
        break;
      }

  if (isTouchID(instanceId())) {
    if (rb && sleepOnStart && rb->isSleeping()) {
      rb->wakeUp();
      // The life time counts from this wake-up, not from the object's creation.
      startTime = world().time();
    }
    const Vec2 cur = getTouchPointScreen();
    const double dt = world().deltaTime();
    // A velocity needs two touch points in a row and some elapsed time, so the first step of a
    // drag only records the point.
    if (rb && lastTouchPos != NULL_VECTOR2 && cur != NULL_VECTOR2 && dt > 0) {
      const Vec3 d = screenToWorld3({cur.x - lastTouchPos.x, cur.y - lastTouchPos.y, 0}) * (1.0f / float(dt));
      // A faster movement is ignored rather than capped; the body keeps the velocity it had.
      if (d.length() < 60 * 200 * getRate()) rb->setVelocity({d.x, d.y, 0});
    }
    lastTouchPos = cur;
  } else {
    if (useAccelerometer && rb) {
      const Vec3 a = world().service<engine::Input>().acceleration();
      const bool tilted = a.x != 0 || a.y != 0 || a.z != 0;
      // Tilt takes the place of gravity while there is a reading, so the two do not add up.
      rb->useGravity = tilted ? false : useGravity;
      rb->addForce(Vec3{a.x, a.y, 0} * (accelerationRate * 50));
    }
    // Forgets the point on release, so the next drag does not get a velocity from the gap between
    // the two touches.
    lastTouchPos = NULL_VECTOR2;
  }

  if (killOutside) {
    // Only off the screen on both axes at once (a corner region) counts.
    const engine::CameraView view = viewOf(world());
    const Vec2 s = screenOffset(world(), object().position());
    if (std::fabs(s.x) > float(view.screenWidth / 2) && std::fabs(s.y) > float(view.screenHeight / 2)) Delete();
  } else if (lifeTime > 0 && startTime > 0 && world().time() - startTime >= lifeTime) {
    Delete();
  }
}

void ObjectFall::OnContactBegin(const engine::Contact& contact) {
  if (!collisionAudio.empty()) {
    // A first contact, a different number of points or a forgotten contact is new without
    // comparing any normals.
    bool isNew = collisionNormals.empty() || contact.points.size() != collisionNormals.size() || collisionForgotten();
    if (!isNew) {
      const float cosLimit = std::cos(kSameNormalDegrees * kPi / 180);
      size_t alike = 0;
      // Counts pairs of old and new normals at most 5 degrees apart; the lengths in the test make
      // normalising unnecessary. A box resting on two points with equal normals gives 4 pairs for
      // 2 stored, so it stays quiet; landing on a side at right angles gives 0 and sounds.
      for (const Vec3& stored : collisionNormals)
        for (const engine::ContactPoint& cp : contact.points)
          if (Vec3::dot(stored, cp.normal) >= cosLimit * stored.length() * cp.normal.length()) ++alike;
      isNew = alike < collisionNormals.size();
    }
    if (isNew) playAudioClip(collisionAudio);
  }
  // Replaced only after the comparison, and even when no sound was played, so the next contact is
  // judged against this one. The position stored below also ends the forgotten state.
  collisionNormals.clear();
  for (const engine::ContactPoint& cp : contact.points) collisionNormals.push_back(cp.normal);
  lastCollisionPoint = object().localPosition();
}

// ---- ObjectFallZ ---------------------------------------------------------------

void ObjectFallZ::init() {
  if (engine::Collider* c = object().getComponent<engine::Collider>()) {
    c->material.friction = 1;
    c->material.bounciness = 1;
  }
  startZ = object().position().z;
  if (engine::Rigidbody* rb = object().getComponent<engine::Rigidbody>()) {
    rb->wakeUp();
    rb->setVelocity(startSpeed);
    // Orders the two limits, so the settings may be given either way round.
    const float lo = std::min(startRotationMin, startRotationMax), hi = std::max(startRotationMin, startRotationMax);
    rb->setAngularVelocity({0, 0, world().random().range(lo, hi)});
  } else {
    engine::log::warning("ObjectFallZ '" + object().name() + "': no rigid body; the fall only shrinks");
  }
  started = true;
  startTime = world().time();
}

void ObjectFallZ::onTapAction() {
  // Only the first tap throws; later taps leave the fall alone.
  if (!started) init();
}

void ObjectFallZ::Update_This() {
  engine::Rigidbody* rb = object().getComponent<engine::Rigidbody>();
  if (!started) {
    if (!sleepOnStart) {
      init();
    } else {
      // Repeated each step until init runs, so a body woken by something else is put back to
      // sleep.
      if (rb) rb->sleep();
      return;
    }
  }
  // Scaled by mass, so heavy and light bodies gain speed in depth alike.
  if (rb) rb->addForce({0, 0, rb->mass * 10});
  // With scaleVsDeep 1 the size is 1 at the start, 1/2 one unit deep and 1/4 at three. Depth
  // counts in either direction, and the added 1 keeps the divisor from being zero at the start.
  const float s = 1 / (std::fabs(object().position().z - startZ) * scaleVsDeep + 1);
  object().setLocalScale({s, s, s});
  if (lifeTime > 0 && world().time() - startTime > lifeTime) Delete();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectFallSimple, game::TouchObject, "ObjectFallSimple") {
  t.setting("sleepOnStart", &game::ObjectFallSimple::sleepOnStart);
  t.setting("dragRate", &game::ObjectFallSimple::dragRate);
  t.setting("accelerationRate", &game::ObjectFallSimple::accelerationRate);
  t.setting("lifeTime", &game::ObjectFallSimple::lifeTime);
  t.setting("killOutside", &game::ObjectFallSimple::killOutside);
  t.setting("killOnFinish", &game::ObjectFallSimple::killOnFinish);
  t.setting("spin", &game::ObjectFallSimple::spin);
  t.call("StartFall", &game::ObjectFallSimple::StartFall);
  t.call("GoToBasePosition", &game::ObjectFallSimple::GoToBasePosition);
  t.call("Finish", &game::ObjectFallSimple::Finish);
}

ENGINE_COMPONENT_NAMED(game::ObjectFall, game::TouchObject, "ObjectFall") {
  t.setting("collisionAudio", &game::ObjectFall::collisionAudio);
  t.setting("sleepOnStart", &game::ObjectFall::sleepOnStart);
  t.setting("accelerationRate", &game::ObjectFall::accelerationRate);
  t.setting("useAccelerometer", &game::ObjectFall::useAccelerometer);
  t.setting("lifeTime", &game::ObjectFall::lifeTime);
  t.setting("killOutside", &game::ObjectFall::killOutside);
}

ENGINE_COMPONENT_NAMED(game::ObjectFallZ, game::TouchObject, "ObjectFallZ") {
  t.setting("scaleVsDeep", &game::ObjectFallZ::scaleVsDeep);
  t.setting("startSpeed", &game::ObjectFallZ::startSpeed);
  t.setting("startRotationMin", &game::ObjectFallZ::startRotationMin);
  t.setting("startRotationMax", &game::ObjectFallZ::startRotationMax);
  t.setting("sleepOnStart", &game::ObjectFallZ::sleepOnStart);
  t.setting("lifeTime", &game::ObjectFallZ::lifeTime);
  // Called by name, this throws the object without a tap. It has no started check of its own, so a
  // second call throws again, with depth and life time counted from there.
  t.call("init", &game::ObjectFallZ::init);
}
