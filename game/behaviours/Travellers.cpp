/*
 * Moves objects without path data. ObjectTraveler wanders between random points around its start,
 * and ObjectPatrol flies between listed places; both give the flight to engine::anim::moveTo,
 * which reports the arrival by calling a registered method by name. ObjectHorovod instead measures
 * its children once, at the first frame, and then computes their positions on an ellipse from the
 * elapsed time.
 */
#include "game/behaviours/Travellers.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {
std::string num(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
std::string vec(Vec3 v) { return "(" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + ")"; }
}  // namespace

// ---- ObjectTraveler -----------------------------------------------------------------

float ObjectTraveler::angleZ() const {
  // The angle comes from the quaternion as 2 * atan2(length of x, y, z; w), with the sign of z.
  // For z = -0.707 and w = 0.707 that is 90 degrees, returned as -90. It equals the turn about z
  // only while the object is rotated about no other axis.
  const engine::Quat q = object().localRotation();
  const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
  const float deg = 2 * std::atan2(s, q.w) * engine::kRadToDeg;
  return q.z < 0 ? -deg : deg;
}

void ObjectTraveler::OnFirstFrame() {
  startA = angleZ();
  startPos = object().localPosition();
  animSpeed = 0;
  // The clip's own speed is kept so that setAnimationRate scales this value and not the result of
  // an earlier call.
  if (auto* anim = object().getComponent<engine::ClipAnimation>())
    if (auto* state = anim->current()) animSpeed = state->speed;
  // A zero travelSize means the whole visible area.
  if (travelSize.length() == 0) {
    const engine::CameraView view = engine::CameraView::mainOf(world());
    travelSize = {view.halfWidth() * 2, view.halfHeight * 2};
  }
  const Vec3 p = randomPoint();
  if (startOnAwake) goTo(p);
  else setPosition(p);
}

// The area is centred on startPos, so trips do not drift away from it, and z stays fixed.
// minTravelSize is a lower limit for each side: with travelSize.x 200 and minTravelSize.x 300, x
// varies by up to 150 either way.
Vec3 ObjectTraveler::randomPoint() {
  const float hx = std::max(minTravelSize.x / 2, travelSize.x / 2);
  const float hy = std::max(minTravelSize.y / 2, travelSize.y / 2);
  engine::Random& r = world().random();
  return {startPos.x + r.range(-hx, hx), startPos.y + r.range(-hy, hy), startPos.z};
}

void ObjectTraveler::face(Vec3 d) {
  if (rotateToGo) {
    if (d.x == 0 && d.y == 0) return;  // no heading to face
    const float current = angleZ();
    // startA is the angle at which the object counts as facing +x. The turn is relative to the
    // present angle: startA 0, a heading straight along +y and a current angle of 30 give 90 - 30
    // = 60.
    const float turn = startA + std::atan2(d.y, d.x) * engine::kRadToDeg - current;
    engine::log::debug(num(current) + " to " + num(turn));
    object().setLocalRotation(object().localRotation() * engine::Quat::axisAngle({0, 0, 1}, turn));
  } else if (flipToGo) {
    // A purely vertical trip has d.x equal to 0 and keeps the side it faces.
    if ((d.x < 0 && !flipped) || (d.x > 0 && flipped)) {
      flipped = !flipped;
      flip();
    }
  }
}

void ObjectTraveler::goTo(Vec3 pos) {
  // The heading is taken from the position before the trip, so this comes ahead of moveTo.
  face(pos - object().localPosition());
  float time = 0;
  if (travelSpeed > 0) {
    // Dividing by the speed keeps the pace equal on long and short trips: 300 units at speed 100
    // take 3 seconds. A speed of 0 or less leaves time at 0.
    time = Vec3::distance(object().localPosition(), pos) / travelSpeed;
  } else if (!warnedSpeed_) {
    engine::log::warning("ObjectTraveler: " + object().name() + " has travelSpeed " + num(travelSpeed) +
                         "; its trips take no time");
    warnedSpeed_ = true;
  }
  engine::AnimArgs args;
  args.time = time;
  args.ease = engine::EaseType::linear;
  args.local = true;
  args.onComplete = "onGoComplete";
  engine::anim::moveTo(&object(), pos, args);
  setAnimationRate(goAnimationRate);
  isTraveling = true;
}

void ObjectTraveler::setPosition(Vec3 pos) {
  engine::log::debug("setPos: " + vec(pos));
  face(pos - object().localPosition());
  object().setLocalPosition(pos);
}

void ObjectTraveler::setAnimationRate(float rate) {
  auto* anim = object().getComponent<engine::ClipAnimation>();
  if (!anim) return;
  SetAnimationSpeed(anim, animSpeed * rate);
  anim->play();
}

void ObjectTraveler::onGoComplete() {
  setAnimationRate(pauseAnimationRate);
  isTraveling = false;
  stopTime = static_cast<float>(world().time());
}

void ObjectTraveler::Update_This() {
  if (frozen) return;
  const float now = static_cast<float>(world().time());
  // A negative travelPause turns off the automatic trips, leaving taps to start them. A negative
  // stopTime means no stop has been timed yet, so the pause counts from this frame.
  if (travelPause >= 0 && !isTraveling) {
    if (stopTime < 0) stopTime = now;
    if (now - stopTime >= travelPause) goTo(randomPoint());
  }
  // Starts a clip again once it has run out, so the animation continues during trips and pauses
  // alike.
  if (auto* anim = object().getComponent<engine::ClipAnimation>())
    if (!anim->isPlaying() && anim->current()) anim->play();
}

void ObjectTraveler::onTapAction() {
  if (!frozen && !isTraveling) goTo(randomPoint());
}

// ---- ObjectPatrol -------------------------------------------------------------------

void ObjectPatrol::OnFirstFrame() { nextMoveTime = static_cast<float>(world().time()) + delayTime; }

void ObjectPatrol::OnFrame() {
  const float now = static_cast<float>(world().time());
  if (now <= nextMoveTime) return;
  // Leaving before nextMoveTime is set means the list is looked at again next frame, so places
  // added later are used at once.
  if (places.empty()) {
    if (!warnedEmpty_) {
      engine::log::warning("ObjectPatrol: " + object().name() + " has no places; it stays where it is");
      warnedEmpty_ = true;
    }
    return;
  }
  // The next start covers the flight and the rest: leaving at 10 with moveTime 2 and delayTime 3
  // gives 15. It is set before the place is checked, so a skipped flight waits the full period
  // too.
  nextMoveTime = now + moveTime + delayTime;
  const int count = static_cast<int>(places.size());
  // The bag is remade when code changed the list since it was made.
  if (!rnd || rnd->minValue != 0 || rnd->maxValue != count) rnd = std::make_unique<Randomizer>(count);
  int index = rnd->getRandom();
  // One redraw avoids flying to the place it is already at. It is not a loop, because a list with
  // a single place would never yield another index.
  if (index == currentPlaceIndex) index = rnd->getRandom();
  Object* place = places[static_cast<size_t>(index)].get();
  if (!place) {
    if (!warnedGone_) {
      engine::log::warning("ObjectPatrol: " + object().name() + ": place " + std::to_string(index) +
                           " no longer exists; that flight is skipped");
      warnedGone_ = true;
    }
    return;
  }
  // No place is current during a flight; onMoveComplete sets it on arrival from the index sent
  // along.
  currentPlace.reset();
  currentPlaceIndex = -1;
  Vec3 target = place->position();
  target.z -= 1;
  engine::AnimArgs args;
  args.time = std::max(0.0f, moveTime);
  args.ease = engine::EaseType::linear;
  args.onComplete = "onMoveComplete";
  args.onCompleteArg = index;
  engine::anim::moveTo(&object(), target, args);
}

void ObjectPatrol::onMoveComplete(int index) {
  // The list may have become shorter during the flight, so the index is checked again.
  if (index < 0 || index >= static_cast<int>(places.size())) return;
  currentPlaceIndex = index;
  currentPlace = places[static_cast<size_t>(index)];
}

// ---- ObjectHorovod ------------------------------------------------------------------

void ObjectHorovod::OnFirstFrame() {
  // Reduced to a sign, since OnFrame multiplies the angle by it; 0 becomes -1.
  dir = dir <= 0 ? -1 : 1;
  measure();
  startTime = static_cast<float>(world().time());
}

// The ellipse is fitted to the box around the children: its middle is the centre, and half its
// width and height are a and b. dancers_, angle and rate are filled in step and share one index.
void ObjectHorovod::measure() {
  dancers_.clear();
  angle.clear();
  rate.clear();
  const auto& children = object().children();
  if (children.empty()) {
    engine::log::warning("ObjectHorovod: " + object().name() + " has no children to move");
    return;
  }
  float minX = children.front()->localPosition().x, maxX = minX;
  float minY = children.front()->localPosition().y, maxY = minY;
  for (Object* c : children) {
    const Vec3 p = c->localPosition();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  x0 = (minX + maxX) / 2;
  y0 = (minY + maxY) / 2;
  a = (maxX - minX) / 2;
  b = (maxY - minY) / 2;
  if (a < 1e-5f && b < 1e-5f)
    engine::log::warning("ObjectHorovod: the children of " + object().name() +
                         " stand on one point; they stay there");
  for (Object* c : children) {
    const Vec3 p = c->localPosition();
    const float an = std::atan2(p.y - y0, p.x - x0);
    const float r = std::sqrt((p.x - x0) * (p.x - x0) + (p.y - y0) * (p.y - y0));
    const float m = std::sqrt((a * std::cos(an)) * (a * std::cos(an)) + (b * std::sin(an)) * (b * std::sin(an)));
    dancers_.emplace_back(c);
    angle.push_back(an);
    // r is the child's distance from the centre and m that of the ellipse point at its angle, so 1
    // means on the ellipse. With a = b = 100, a child at (100, 100) from the centre has r 141 and
    // m 100, giving 1.19. The test avoids dividing by zero.
    rate.push_back(m > 1e-5f ? std::sqrt(r / m) : 0.0f);
  }
}

void ObjectHorovod::OnFrame() {
  if (rotationTime <= 0) {
    if (!warnedTime_) {
      engine::log::warning("ObjectHorovod: " + object().name() + " has rotationTime " + num(rotationTime) +
                           "; the children stay where they are");
      warnedTime_ = true;
    }
    return;
  }
  const float now = static_cast<float>(world().time());
  float t = now - startTime;
  if (t >= rotationTime) {
    startTime = now;
    t = 0;
  }
  for (size_t i = 0; i < dancers_.size(); ++i) {
    Object* c = dancers_[i].get();
    // A deleted child is skipped, not removed, so the indices of angle and rate still fit.
    if (!c) continue;
    // Computed from the starting angle and not from the last position, so rounding errors do not
    // build up. With rotationTime 8, t = 2 is a quarter turn.
    const float th = angle[i] + t * static_cast<float>(dir) * 2 * engine::kPi / rotationTime;
    const float z = c->localPosition().z;
    if (rate[i] == 0 && a < 1e-5f && b < 1e-5f) continue;
    c->setLocalPosition({x0 + rate[i] * a * std::cos(th), y0 + rate[i] * b * std::sin(th), z});
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectTraveler, game::TouchObject, "ObjectTraveler") {
  using D = game::ObjectTraveler;
  t.setting("travelSize", &D::travelSize);
  t.setting("minTravelSize", &D::minTravelSize);
  t.setting("travelSpeed", &D::travelSpeed);
  t.setting("travelPause", &D::travelPause);
  t.setting("pauseAnimationRate", &D::pauseAnimationRate);
  t.setting("goAnimationRate", &D::goAnimationRate);
  t.setting("startOnAwake", &D::startOnAwake);
  t.setting("messageToStart", &D::messageToStart);
  t.setting("rotateToGo", &D::rotateToGo);
  t.setting("flipToGo", &D::flipToGo);
  t.setting("startPos", &D::startPos);
  t.setting("startA", &D::startA);
  t.setting("isTraveling", &D::isTraveling);
  t.setting("stopTime", &D::stopTime);
  t.setting("animSpeed", &D::animSpeed);
  t.setting("flipped", &D::flipped);
  // goTo passes this name as its completion, so the two must stay equal.
  t.call("onGoComplete", &D::onGoComplete);
  t.call("setAnimationRate", &D::setAnimationRate);
}

ENGINE_COMPONENT_NAMED(game::ObjectPatrol, game::ObjBase, "ObjectPatrol") {
  using D = game::ObjectPatrol;
  t.setting("places", &D::places);
  t.setting("moveTime", &D::moveTime);
  t.setting("delayTime", &D::delayTime);
  t.setting("currentPlace", &D::currentPlace);
  t.setting("currentPlaceIndex", &D::currentPlaceIndex);
  t.setting("nextMoveTime", &D::nextMoveTime);
  t.call("onMoveComplete", &D::onMoveComplete);
}

ENGINE_COMPONENT_NAMED(game::ObjectHorovod, game::TouchObject, "ObjectHorovod") {
  using D = game::ObjectHorovod;
  t.setting("rotationTime", &D::rotationTime);
  t.setting("dir", &D::dir);
  t.setting("a", &D::a);
  t.setting("b", &D::b);
  t.setting("x0", &D::x0);
  t.setting("y0", &D::y0);
  t.setting("angle", &D::angle);
  t.setting("rate", &D::rate);
  t.setting("startTime", &D::startTime);
}
