/*
 * Derives an object's transform or visibility every frame from a leader, a target or its own
 * position. OnFirstFrame() finds named objects and records starting values, and OnFrame() computes
 * the new state from those values, so offsets don't build up errors over time; ObjectCompensator
 * is the exception, stepping from its current rotation. Named objects are held in references that
 * are read again each frame, so a follower whose leader is missing or deleted simply stays as it
 * is. progressBetween() supplies the rate for both the scale and the rotation component.
 */
#include "game/behaviours/Followers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "game/framework/sprites/Sprite2D.h"

namespace game {

using engine::Object;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {
// An empty name means no object is wanted and stays silent; a name that isn't found is logged.
// Either way the caller stores null and must cope with it.
Object* findNamed(engine::World& world, const std::string& name, const char* who, const Object& self) {
  if (name.empty()) return nullptr;
  Object* o = world.find(name);
  if (!o) engine::log::warning(std::string(who) + ": " + self.name() + " finds no object \"" + name + "\"");
  return o;
}
}  // namespace

float progressBetween(Vec3 from, Vec3 to, Vec3 p) {
  // On an axis-parallel path the result is signed and can pass 1: from y 0 to y 200, a point at y
  // -50 gives -0.25. The comparison is exact, so a path that is only nearly parallel takes the
  // distance branch below.
  if (to.x == from.x && to.y != from.y) return (p.y - from.y) / (to.y - from.y);
  if (to.y == from.y && to.x != from.x) return (p.x - from.x) / (to.x - from.x);
  const float length = Vec3::distance(from, to);
  if (length < 1e-5f) return 0;
  // Distance has no sign, so a point behind the start also counts as progress. From {0, 0, 0} to
  // {30, 40, 0}, the point {6, 8, 0} gives 10 / 50 = 0.2.
  return Vec3::distance(p, from) / length;
}

// ---- ObjectFollow -------------------------------------------------------------------

void ObjectFollow::OnFirstFrame() {
  basePos = object().localPosition();
  // The name is used only if no leader was ever set; one that was set and then deleted isn't
  // replaced.
  if (!objTo && !objTo.wasSet()) objTo = findNamed(world(), objectName, "ObjectFollow", object());
  if (Object* leader = objTo.get()) posToBase = local ? leader->localPosition() : leader->position();
}

void ObjectFollow::OnFrame() {
  Object* leader = objTo.get();
  if (!leader) return;
  // Must measure in the same space as posToBase was taken in OnFirstFrame(), or the follower would
  // jump. The result is added to the local position in both modes.
  const Vec3 d = (local ? leader->localPosition() : leader->position()) - posToBase;
  // A moveRate of zero leaves the position alone, so something else may move the object.
  if (moveRate.length() > 0) object().setLocalPosition(basePos + Vec3::scale(d, moveRate));
  // Alpha falls with the weighted distance from the leader's start: with fadeRate {0.01, 0, 0}, a
  // shift of 30 in x gives 0.7, and from 100 on it stays 0.
  if (fadeRate.length() > 0)
    if (auto* r = object().getComponent<engine::Renderer>())
      r->setAlpha(std::max(0.0f, 1 - Vec3::scale(d, fadeRate).length()));
  if (rotationRate != 0) object().setRotation(leader->rotation());
}

// ---- ObjectFollowMatrix -------------------------------------------------------------

float ObjectFollowMatrix::at(int row, int col) const {
  // The row stride depends on the size: row 1, column 2 is element 6 of 16 but element 5 of 9.
  // Other sizes act as the identity, which is the "unchanged" of the warning below.
  if (moveMatrix.size() == 16) return moveMatrix[static_cast<size_t>(row * 4 + col)];
  if (moveMatrix.size() == 9) return moveMatrix[static_cast<size_t>(row * 3 + col)];
  return row == col ? 1.0f : 0.0f;
}

void ObjectFollowMatrix::OnFirstFrame() {
  if (moveMatrix.size() != 16 && moveMatrix.size() != 9 && !warnedMatrix_) {
    engine::log::warning("ObjectFollowMatrix: " + object().name() + " has a moveMatrix of " +
                         std::to_string(moveMatrix.size()) + " numbers (16 expected); it follows unchanged");
    warnedMatrix_ = true;
  }
  objFolowTo = findNamed(world(), objectName, "ObjectFollowMatrix", object());
  if (Object* leader = objFolowTo.get()) basePosFollow = leader->localPosition();
  // Both base positions are local, as are those read in OnFrame(), so the follower starts exactly
  // where it was placed.
  basePos = object().localPosition();
}

void ObjectFollowMatrix::OnFrame() {
  Object* leader = objFolowTo.get();
  if (!leader) return;
  const Vec3 d = leader->localPosition() - basePosFollow;
  Vec3 out;
  float* parts[3] = {&out.x, &out.y, &out.z};
  // Each row gives one output axis. With rows {0, -1, 0} and {1, 0, 0}, a leader moving 10 to the
  // right lifts the follower by 10.
  for (int r = 0; r < 3; ++r) *parts[r] = at(r, 0) * d.x + at(r, 1) * d.y + at(r, 2) * d.z;
  object().setLocalPosition(basePos + out);
}

// ---- ObjectLookAt -------------------------------------------------------------------

void ObjectLookAt::OnFirstFrame() { target = findNamed(world(), targetName, "ObjectLookAt", object()); }

void ObjectLookAt::OnFrame() {
  Object* t = target.get();
  if (!t) return;
  const Vec3 self = object().position();
  const Vec3 tp = t->position();
  // Depth is dropped, so the turn is about z only and the length is the distance on screen axes.
  const Vec3 v{tp.x - self.x, tp.y - self.y, 0};
  // A target on the object's own spot gives no direction: the rotation stays.
  if (v.length() >= 1e-5f)
    object().setRotation(Quat::axisAngle({0, 0, 1}, std::atan2(v.y, v.x) * engine::kRadToDeg));
  // Also guards the division. With the default 300, a target 600 away gives an x scale of 2; y and
  // z are set to 1 whatever they were before.
  if (dist != 0) {
    object().setLocalScale({v.length() / dist, 1, 1});
  }
}

// ---- ObjectCompensator --------------------------------------------------------------

void ObjectCompensator::OnFrame() {
  // Without a parent there is no inherited rotation to counter.
  if (!object().parent()) return;
  // Multiplying by the frame time makes the rate per second: 0.5 at a frame of 0.02 s takes off
  // 0.01 of each world component.
  const Vec3 d = rateXYZ * static_cast<float>(world().deltaTime());
  const Quat w = object().rotation();
  const Quat l = object().localRotation();
  const Quat next{l.x - d.x * w.x, l.y - d.y * w.y, l.z - d.z * w.z, w.w};
  const float n = std::sqrt(Quat::dot(next, next));
  // The step leaves the unit sphere; only a unit rotation is written.
  if (!(n > 1e-6f) || !std::isfinite(n)) return;
  object().setLocalRotation(next.normalized());
}

// ---- ObjectConnect2D ----------------------------------------------------------------

void ObjectConnect2D::OnFirstFrame() {
  // The placed scale is kept as the base, because connect() overwrites the object's scale every
  // frame and would otherwise multiply its own result.
  scale = object().localScale();
  objTarget = findNamed(world(), objTargetName, "ObjectConnect2D", object());
  size = 1;
  // Height is used only for a purely vertical axis, width for every other.
  if (auto* sprite = object().getComponent<Sprite2D>()) size = axis.x == 0 ? sprite->size.y : sprite->size.x;
  // size is a divisor in connect(), so zero and NaN are both replaced.
  if (!(std::abs(size) > 1e-5f)) {
    engine::log::warning("ObjectConnect2D: the sprite of " + object().name() + " has no length; 1 is used");
    size = 1;
  }
  // Connects at once, so the sprite isn't left in its placed pose until the first OnFrame().
  connect();
}

void ObjectConnect2D::connect() {
  Object* t = objTarget.get();
  if (!t) return;
  const Vec3 d = t->position() - object().position();
  const Vec2 u{d.x, d.y};
  // The signed angle from axis to u, so a target on either side is pointed at.
  const float cross = axis.x * u.y - axis.y * u.x;
  const float dot = axis.x * u.x + axis.y * u.y;
  const float angle = (cross == 0 && dot == 0) ? 0.0f : std::atan2(cross, dot) * engine::kRadToDeg;
  object().setRotation(Quat::axisAngle({0, 0, 1}, angle));
  // A sprite 100 long with base scale 1 and a target 200 away gets an x scale of 2. A target on
  // the same spot shrinks it to 0.
  object().setLocalScale({u.length() * scale.x / size, scale.y, scale.z});
}

// ---- ObjectScalePosition / ObjectRotatePosition -------------------------------------

void ObjectScalePosition::OnFirstFrame() {
  // Otherwise the configured posFrom and scaleFrom stay in force.
  if (startFromCurrentPos) ResetFrom();
}

// Can be called again later to make the present place and scale the new zero of the progress.
void ObjectScalePosition::ResetFrom() {
  posFrom = object().position();
  scaleFrom = object().localScale();
}

float ObjectScalePosition::getRate() const { return progressBetween(posFrom, posTo, object().position()); }

void ObjectScalePosition::OnFrame() {
  if (frozen) return;
  // Moving backwards along an axis-parallel path extrapolates: with scaleFrom 1 and scaleTo 3, a
  // rate of 0.5 gives 2 and -0.5 gives 0. The clamp stops this at one full path length either way.
  const float r = std::clamp(getRate(), -1.0f, 1.0f);
  object().setLocalScale(scaleFrom + (scaleTo - scaleFrom) * r);
}

void ObjectRotatePosition::OnFirstFrame() {
  if (startFromCurrentPos) ResetFrom();
}

void ObjectRotatePosition::ResetFrom() {
  posFrom = object().position();
  rotateFrom = object().rotation();
}

float ObjectRotatePosition::getRate() const { return progressBetween(posFrom, posTo, object().position()); }

void ObjectRotatePosition::OnFrame() {
  if (frozen) return;
  const float r = std::clamp(getRate(), -1.0f, 1.0f);
  const Vec3 from = rotateFrom.eulerAngles();
  const Vec3 to = rotateTo.eulerAngles();
  // The angles are blended axis by axis as plain numbers, not along the shortest arc, so the turn
  // may take the long way round.
  object().setRotation(Quat::euler(from + (to - from) * r));
}

// ---- ObjectOnMoveFader --------------------------------------------------------------

void ObjectOnMoveFader::OnFirstFrame() {
  objs.clear();
  // Names not found still add a null entry, which keeps objs[i] lined up with visibleRanges[i].
  for (const std::string& name : objNames) objs.emplace_back(findNamed(world(), name, "ObjectOnMoveFader", object()));
  objsActive.assign(objs.size(), true);
  startPos = object().localPosition();
  step();
}

void ObjectOnMoveFader::setAlpha(Object* obj, float alpha) {
  if (!obj) return;
  for (engine::Renderer* r : obj->getComponents<engine::Renderer>()) r->setAlpha(alpha);
  // Something invisible shouldn't take touches, so alpha 0 turns colliders off. Any other alpha
  // turns them all on, including ones disabled elsewhere.
  for (engine::Collider* c : obj->getComponents<engine::Collider>()) c->setEnabled(alpha != 0);
  for (engine::SoundSource* s : obj->getComponents<engine::SoundSource>()) s->setVolume(alpha);
  for (Object* child : obj->children()) setAlpha(child, alpha);
}

// Works in two passes because an object may be listed several times with different ranges. The
// first gathers one verdict per object and the second applies it, so one entry can't hide what
// another has just shown.
void ObjectOnMoveFader::step() {
  const float p = object().localPosition().x;
  struct Verdict {
    bool shown = false;
    float alpha = 1;
    size_t first = 0;
  };
  std::map<Object*, Verdict> verdicts;
  std::vector<Object*> order;
  for (size_t i = 0; i < objs.size(); ++i) {
    Object* o = objs[i].get();
    if (!o) continue;
    // The verdict starts as hidden and is created before any range test, so an object that no
    // range matches ends up inactive.
    auto [it, fresh] = verdicts.try_emplace(o);
    if (fresh) {
      it->second.first = i;
      // The map is sorted by address; this list keeps the order of the settings for the second
      // pass.
      order.push_back(o);
    }
    if (i >= visibleRanges.size()) continue;  // no range: skipped
    const engine::Rect& range = visibleRanges[i];
    // Ranges are offsets from the starting x: with startPos.x 200, an x of -50 and a width of 300
    // cover 150 to 450.
    const float start = startPos.x + range.x;
    const float end = startPos.x + range.x + range.width;
    if (p < start || p > end) continue;
    float alpha = 1;
    // Also keeps the divisions from a zero fadeSize. In the range 150 to 450 with fadeSize 100,
    // both p 180 and p 420 give 0.3, and p 300 gives 1.
    if (fadeSize > 0) {
      if (p - start < fadeSize) alpha = (p - start) / fadeSize;
      if (end - p < fadeSize) alpha = (end - p) / fadeSize;
    }
    it->second.shown = true;
    // If several ranges of one object match, the last one listed sets the alpha.
    it->second.alpha = alpha;
  }
  for (Object* o : order) {
    const Verdict& v = verdicts[o];
    if (v.shown) {
      // Activation is switched only on a change, while alpha is written every frame the object is
      // shown.
      if (!o->activeSelf()) o->setActive(true);
      setAlpha(o, v.alpha);
    } else if (o->activeSelf()) {
      o->setActive(false);
    }
    // Every entry that names this object gets the same flag, duplicates included.
    for (size_t i = 0; i < objs.size(); ++i)
      if (objs[i].get() == o && i < objsActive.size()) objsActive[i] = v.shown;
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectFollow, game::ObjBase, "ObjectFollow") {
  using D = game::ObjectFollow;
  t.setting("objTo", &D::objTo);
  t.setting("objectName", &D::objectName);
  t.setting("moveRate", &D::moveRate);
  t.setting("fadeRate", &D::fadeRate);
  t.setting("rotationRate", &D::rotationRate);
  t.setting("rotateFrom", &D::rotateFrom);
  t.setting("rotateTo", &D::rotateTo);
  t.setting("limitRotation", &D::limitRotation);
  t.setting("local", &D::local);
  // OnFirstFrame() overwrites both this value, if there is a leader, and basePos.
  t.setting("posToBase", &D::posToBase);
  t.setting("basePos", &D::basePos);
}

ENGINE_COMPONENT_NAMED(game::ObjectFollowMatrix, game::ObjBase, "ObjectFollowMatrix") {
  using D = game::ObjectFollowMatrix;
  t.setting("objectName", &D::objectName);
  t.setting("rotationRate", &D::rotationRate);
  t.setting("fadeRate", &D::fadeRate);
  t.setting("moveMatrix", &D::moveMatrix);
  t.setting("objFolowTo", &D::objFolowTo);
  t.setting("basePos", &D::basePos);
  t.setting("basePosFollow", &D::basePosFollow);
}

ENGINE_COMPONENT_NAMED(game::ObjectLookAt, game::ObjBase, "ObjectLookAt") {
  using D = game::ObjectLookAt;
  t.setting("targetName", &D::targetName);
  t.setting("dist", &D::dist);
  t.setting("target", &D::target);
}

ENGINE_COMPONENT_NAMED(game::ObjectCompensator, game::ObjBase, "ObjectCompensator") {
  t.setting("rateXYZ", &game::ObjectCompensator::rateXYZ);
}

ENGINE_COMPONENT_NAMED(game::ObjectConnect2D, game::ObjBase, "ObjectConnect2D") {
  using D = game::ObjectConnect2D;
  t.setting("objTargetName", &D::objTargetName);
  t.setting("axis", &D::axis);
  t.setting("scale", &D::scale);
  t.setting("objTarget", &D::objTarget);
  t.setting("size", &D::size);
}

ENGINE_COMPONENT_NAMED(game::ObjectScalePosition, game::ObjBase, "ObjectScalePosition") {
  using D = game::ObjectScalePosition;
  t.setting("posFrom", &D::posFrom);
  t.setting("posTo", &D::posTo);
  t.setting("scaleFrom", &D::scaleFrom);
  t.setting("scaleTo", &D::scaleTo);
  t.setting("startFromCurrentPos", &D::startFromCurrentPos);
  t.setting("maxDist", &D::maxDist);
  // Registered by name, so the progress can be restarted from outside the class.
  t.call("ResetFrom", &D::ResetFrom);
}

ENGINE_COMPONENT_NAMED(game::ObjectRotatePosition, game::ObjBase, "ObjectRotatePosition") {
  using D = game::ObjectRotatePosition;
  t.setting("posFrom", &D::posFrom);
  t.setting("posTo", &D::posTo);
  t.setting("rotateFrom", &D::rotateFrom);
  t.setting("rotateTo", &D::rotateTo);
  t.setting("startFromCurrentPos", &D::startFromCurrentPos);
  t.setting("maxDist", &D::maxDist);
  t.call("ResetFrom", &D::ResetFrom);
}

ENGINE_COMPONENT_NAMED(game::ObjectOnMoveFader, game::ObjBase, "ObjectOnMoveFader") {
  using D = game::ObjectOnMoveFader;
  t.setting("objNames", &D::objNames);
  t.setting("visibleRanges", &D::visibleRanges);
  t.setting("fadeSize", &D::fadeSize);
  // Rebuilt from objNames in OnFirstFrame(), which also takes startPos anew.
  t.setting("objs", &D::objs);
  t.setting("startPos", &D::startPos);
}
