/*
 * Keeps a bouncing body at its speed, spins a touched body and drives a body by device tilt or
 * finger drag. For bounces, the contact callbacks work as a pair: the begin callback stores the
 * velocity and the end callback gives the body that speed again along a steered direction. For the
 * tilt-driven body, each frame turns the input into a vector and hands it to Accelerate, which
 * sets velocity, scale, facing and animation speed. Accelerate leaves the result in lastVelocity,
 * from which the frame update then decides whether a movement sound is due.
 */
#include "game/behaviours/ObjectRigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/behaviours/ObjectAnimator.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

// ---- ObjectRigidBody --------------------------------------------------------

engine::Rigidbody* ObjectRigidBody::getRigidBody() {
  // The flag is set before the search, so an object without a body is searched and warned about
  // once. A body added after the first call is therefore not picked up.
  if (!lookedUp) {
    lookedUp = true;
    rigid = object().getComponent<engine::Rigidbody>();
    if (!rigid) engine::log::warning("ObjectRigidBody: " + object().name() + " has no rigid body");
  }
  return rigid.get();
}

Vec3 ObjectRigidBody::steer(Vec3 v, float maxDegrees) {
  const float maxRad = maxDegrees * kDegToRad;
  // Taking the sizes of both speeds folds the four quadrants into one, so the angle lies between 0
  // and 90 degrees. A zero vector gives 0 and comes back unchanged.
  const float angle = std::atan2(std::fabs(v.y), std::fabs(v.x));
  if (angle > maxRad) v.x = (v.x < 0 ? -1.0f : 1.0f) * std::tan(maxRad) * std::fabs(v.y);
  return v;
}

void ObjectRigidBody::measureScreen() {
  auto& input = world().service<engine::Input>();
  screenWidth = TouchObject::screenToWorldX(static_cast<float>(input.screenWidth()));
  screenHeight = TouchObject::screenToWorldY(static_cast<float>(input.screenHeight()));
}

void ObjectRigidBody::OnFirstFrame() { measureScreen(); }

void ObjectRigidBody::OnFrame() {
  // Both sizes start at -1, so a negative value means they have not been measured yet.
  if (screenWidth < 0 || screenHeight < 0) measureScreen();
  const Vec3 p = object().position();
  // The world origin is taken as the screen centre, and the object's position is tested, not its
  // edges. A width of 8 allows x from -4 to 4, both ends included.
  if (p.x < -screenWidth / 2 || p.x > screenWidth / 2 || p.y < -screenHeight / 2 || p.y > screenHeight / 2) {
    if (onOutScreen) onOutScreen(static_cast<int64_t>(object().id()));
  }
}

void ObjectRigidBody::OnContactBegin(const engine::Contact&) {
  // If a second contact begins before the first has ended, it overwrites the velocity recorded
  // here.
  if (engine::Rigidbody* rb = getRigidBody()) velocity = rb->velocity();
}

void ObjectRigidBody::OnContactEnd(const engine::Contact&) {
  engine::Rigidbody* rb = getRigidBody();
  if (!rb) return;
  const Vec3 now = rb->velocity();
  // With angleMax 45, a recorded speed of 5 and a present velocity of (0, 2), steer gives (2, 2).
  // The wanted velocity is then about (3.54, 3.54), and the change added below is the difference,
  // about (3.54, 1.54).
  const Vec3 v = steer(now, angleMax);
  const float speed = velocity.length();
  // The ball leaves the contact along the steered direction with the speed it
  // had when the contact began. Adding that speed on top of the rebound would
  // double it at every bounce and send the ball off the screen in a few hops.
  // A body at rest after the contact has no direction to be pushed along.
  if (v.length() > 1e-6f && speed > 0)
    rb->addForce(v.normalized() * speed - now, engine::ForceMode::VelocityChange);
  // Reported even when no force was added, but not when the object has no body, because of the
  // early return above.
  if (onCollide) onCollide(static_cast<int64_t>(object().id()));
}

// ---- ObjectRigid ------------------------------------------------------------

void ObjectRigid::onTouchAction() {
  // dTime starts at 0, so the first touch also has to wait until delayAnimation seconds have been
  // counted.
  if (dTime < delayAnimation) return;
  auto* rb = object().getComponent<engine::Rigidbody>();
  if (!rb) {
    engine::log::warningOnce("ObjectRigid: " + object().name() + " has no rigid body");
    return;
  }
  rb->addTorque({0, 0, 100}, engine::ForceMode::Force);
  dTime = 0;
  engine::log::info("rigid torqued");
}

void ObjectRigid::Update_This() {
  // The count stops at delayAnimation, which is enough for the test in onTouchAction to pass.
  dTime = std::min(dTime + static_cast<float>(world().deltaTime()), delayAnimation);
}

// ---- ObjectAccelerated ------------------------------------------------------

engine::Rigidbody* ObjectAccelerated::body() const { return object().getComponent<engine::Rigidbody>(); }

void ObjectAccelerated::OnFirstFrame() {
  if (startOnAwake) started = true;
  // The original mirroring has to be remembered here, because Accelerate rebuilds the sign of the
  // x scale on each call.
  if (object().localScale().x < 0) startDirX = -1;
  if (syncAnimation) {
    ObjectAnimator* a = object().getComponent<ObjectAnimator>();
    if (!a) a = object().addComponent<ObjectAnimator>();
    anim = a;
    // This is the animation speed at full velocity; Accelerate scales it down from here.
    animSpeed = a->getSpeed() * a->speedRate;
    a->startPlay();
  }
  // The y reading of this first frame becomes the neutral pose from which later tilt is measured.
  accelerationBase = world().service<engine::Input>().acceleration();
  if (engine::Rigidbody* rb = body()) {
    rb->useGravity = false;
  } else {
    engine::log::warning("ObjectAccelerated: " + object().name() + " has no rigid body");
  }
  Accelerate({});
}

void ObjectAccelerated::CatchMessage(const std::string& message) {
  if (!started && !messageToStart.empty() && message == messageToStart) started = true;
}

void ObjectAccelerated::Accelerate(Vec3 a) {
  const float b = accelerationBase.y;
  // The smaller distance from the neutral reading to either end counts as full tilt, so both
  // directions can reach it. With b = -0.6 the distances are 1.6 and 0.4, so range is 0.4 and a
  // reading of -0.4 gives 0.2 / 0.4 = 0.5.
  float range = std::min(std::fabs(1 - b), std::fabs(-1 - b));
  // Resting at exactly +1 or -1 leaves no room on one side: measure the tilt
  // against the room on the other side instead of dividing by zero.
  if (!(range > 0)) range = std::max(std::fabs(1 - b), std::fabs(-1 - b));
  float ax = a.x;
  float ay = range > 0 ? std::clamp((a.y - b) / range, -1.0f, 1.0f) : 0.0f;
  if (!std::isfinite(ax)) ax = 0;
  if (!std::isfinite(ay)) ay = 0;
  // Values smaller than precision count as no tilt, so a slight tremor does not move the body.
  if (std::fabs(ax) < precision.x) ax = 0;
  if (std::fabs(ay) < precision.y) ay = 0;
  const Vec3 v{ax * maxVelocity.x, ay * maxVelocity.y, 0};
  if (engine::Rigidbody* rb = body()) rb->setVelocity(v);

  int dir = v.x > 0 ? 1 : (v.x < 0 ? -1 : 0);
  // A body that stops keeps facing the way it last moved.
  if (dir == 0) dir = currDir; else currDir = dir;

  engine::Object& o = object();
  Vec3 s = o.localScale();
  // The scale follows the height in a straight line and is not clamped outside yFrom to yTo. With
  // the defaults, y = 0 gives 1 + 384 / 768 * (0.5 - 1) = 0.75. Equal ends would divide by zero,
  // so then the present scale is kept.
  if (yFrom != yTo) {
    const float k = scaleFrom + (o.localPosition().y - yFrom) / (yTo - yFrom) * (scaleTo - scaleFrom);
    s = {k, k, k};
  } else {
    // The present scale already carries the sign set by the previous call; without removing it, a
    // mirrored object would flip on every call.
    s.x = std::fabs(s.x);
  }
  s.x *= startDirX;
  if (flipToDirection) s.x *= static_cast<float>(dir);
  o.setLocalScale(s);

  const float maxLen = maxVelocity.length();
  // With maxVelocity (3, 4) and a velocity of (0, 2), the animation runs at 2 / 5 of its base
  // speed.
  if (syncAnimation && maxLen > 0 && anim) anim->setSpeed(animSpeed * v.length() / maxLen);

  auto& input = world().service<engine::Input>();
  const Vec3 lp = o.localPosition();
  const float hw = screenToWorldX(input.screenWidth() / 2.0f);
  const float hh = screenToWorldY(input.screenHeight() / 2.0f);
  // outOfScreen is not cleared again, so the message is sent at most once, even if the object
  // returns and leaves again.
  if (!outOfScreen && (std::fabs(lp.x) > hw || std::fabs(lp.y) > hh)) {
    outOfScreen = true;
    if (!onOutOfScreenMessage.empty()) SendMessage(onOutOfScreenMessage);
  }
  lastVelocity = v;
}

void ObjectAccelerated::Update_This() {
  if (frozen || !started) return;
  auto& input = world().service<engine::Input>();
  Vec3 a = input.acceleration();
  // A reading of exactly zero is taken to mean that there is no accelerometer, and the finger is
  // used instead.
  if (a == Vec3{}) {
    const Vec2 p = getTouchPointScreen();
    if (p != NULL_VECTOR2) {
      // The first frame of a touch only stores the starting point. The drag is measured from that
      // point, not from the previous frame, so a finger held away from it keeps steering.
      if (lastTouchPoint == NULL_VECTOR2) {
        lastTouchPoint = p;
      } else {
        const Vec2 d = p - lastTouchPoint;
        a = screenToWorld3({d.x / (input.screenWidth() / 2.0f), d.y / (input.screenHeight() / 2.0f), 0});
      }
    } else {
      lastTouchPoint = NULL_VECTOR2;
    }
  }
  Accelerate(a);

  const Vec3 v = lastVelocity;
  // True when an axis starts moving in a direction that lastRigidSpeed does not have. After (2,
  // 0), a stop or a new start to the right is no change, but (-1, 0) is.
  const bool changed = (v.x > 0 && lastRigidSpeed.x <= 0) || (v.x < 0 && lastRigidSpeed.x >= 0) ||
                       (v.y > 0 && lastRigidSpeed.y <= 0) || (v.y < 0 && lastRigidSpeed.y >= 0);
  if (changed) lastRigidSpeed = v;
  // A change of direction while a sound is still playing is used up above and gets no sound of its
  // own.
  if (!audioMove.empty() && !IsAudioPlaying() && (loopAudioMove || changed)) {
    if (!audioMoveRandom) audioMoveRandom = std::make_unique<Randomizer>(static_cast<int>(audioMove.size()));
    const int i = audioMoveRandom->getRandom();
    if (i >= 0 && i < static_cast<int>(audioMove.size())) playAudioClip(audioMove[static_cast<size_t>(i)]);
  }
}

}  // namespace game

// The two callbacks are not registered as settings, so they have to be assigned from code.
ENGINE_COMPONENT_NAMED(game::ObjectRigidBody, game::ObjBase, "ObjectRigidBody") {
  t.setting("angleMax", &game::ObjectRigidBody::angleMax);
}

ENGINE_COMPONENT_NAMED(game::ObjectRigid, game::TouchObject, "ObjectRigid") {
  t.setting("delayAnimation", &game::ObjectRigid::delayAnimation);
}

ENGINE_COMPONENT_NAMED(game::ObjectAccelerated, game::TouchObject, "ObjectAccelerated") {
  t.setting("audioMove", &game::ObjectAccelerated::audioMove);
  t.setting("loopAudioMove", &game::ObjectAccelerated::loopAudioMove);
  t.setting("messageToStart", &game::ObjectAccelerated::messageToStart);
  t.setting("startOnAwake", &game::ObjectAccelerated::startOnAwake);
  t.setting("maxVelocity", &game::ObjectAccelerated::maxVelocity);
  t.setting("onOutOfScreenMessage", &game::ObjectAccelerated::onOutOfScreenMessage);
  t.setting("yFrom", &game::ObjectAccelerated::yFrom);
  t.setting("yTo", &game::ObjectAccelerated::yTo);
  t.setting("scaleFrom", &game::ObjectAccelerated::scaleFrom);
  t.setting("scaleTo", &game::ObjectAccelerated::scaleTo);
  t.setting("syncAnimation", &game::ObjectAccelerated::syncAnimation);
  t.setting("flipToDirection", &game::ObjectAccelerated::flipToDirection);
  t.setting("precision", &game::ObjectAccelerated::precision);
}
