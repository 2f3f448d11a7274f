/*
 * Slides a tile by projecting the finger's world movement on one chosen axis and limiting the
 * result in the parent's space. SetDragTo supplies the axes and the distance that counts as near
 * the base. Update_This records the start of a touch, picks currAxis on the first clear movement
 * and places the tile from lastPos each frame instead of adding up small steps. The lift runs
 * onReleaseAction, then either leaves the tile where it is or starts a return that ends in
 * onBackComplete. currAxis outlives a drag until a completed move or a drop near the base clears
 * it.
 */
#include "game/behaviours/ObjectDragAxis.h"

#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/framework/touch/TouchObjectController.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
bool sameVec(Vec3 a, Vec3 b) { return engine::nearlyEqual(a, b); }
bool isZero(Vec3 v) { return engine::nearlyEqual(v, Vec3{}); }
}  // namespace

Vec3 ObjectDragAxis::toLocalPoint(Vec3 world) const {
  const engine::Object* p = object().parent();
  return p ? p->inverseTransformPoint(world) : world;
}

Vec3 ObjectDragAxis::toWorldPoint(Vec3 local) const {
  const engine::Object* p = object().parent();
  return p ? p->transformPoint(local) : local;
}

// Transformed as a vector, so the parent's position has no part in it, unlike in toLocalPoint.
Vec3 ObjectDragAxis::toLocalDirection(Vec3 world) const {
  const engine::Object* p = object().parent();
  return p ? p->worldMatrix().inverse().transformVector(world) : world;
}

void ObjectDragAxis::OnFirstFrame() {
  basePos = object().localPosition();
  // A game that already told the tile where it may go (nowhere, perhaps) keeps that.
  if (dragToSet.empty() && !axesGiven_) dragToSet = {dragTo};
  SetDragTo(dragToSet);
}

void ObjectDragAxis::SetDragTo(const std::vector<Vec3>& list) {
  dragToSet = list;
  axesGiven_ = true;
  if (list.empty()) return;
  // Measured as the difference of two points in the parent's space, so its scale counts: under a
  // parent scaled by 2, a world axis of 10 is 5 long and the tolerance is 1. Only the first axis
  // of the list sets it.
  const Vec3 inParent = toLocalPoint(object().position() + list.front()) - object().localPosition();
  minBaseDist = 0.2f * inParent.length();
}

Vec3 ObjectDragAxis::GetNearAxis(Vec3 dv) const {
  Vec3 best{};
  float bestScore = 0;
  for (const Vec3& axis : dragToSet) {
    const Vec3 dir = axis.normalized();
    const Vec3 proj = dir * Vec3::dot(dv, dir);
    const Vec3 pd = proj.normalized();
    float score = proj.length();
    if ((pd + dir).length() < (pd - dir).length()) score = 0;  // against the axis
    // For a movement of {3, 4, 0}, an axis along y scores 4 and beats one along x with 3. On a tie
    // the earlier axis stays.
    if (score > bestScore) {
      bestScore = score;
      best = axis;
    }
  }
  // An axis of length 10 needs more than 0.5 units of movement along it.
  if (!isZero(best) && bestScore > 0.05f * best.length()) return best;
  return {};
}

Vec3 ObjectDragAxis::GetBasePositionGlobal() const { return toWorldPoint(basePos); }

void ObjectDragAxis::setBasePos(Vec3 p) {
  basePos = p;
  if (Vec3::distance(object().localPosition(), p) > kStayDistance && !isDrag) MoveTo(p);
}

void ObjectDragAxis::SetBasePosGlobal(Vec3 p) { setBasePos(toLocalPoint(p)); }

void ObjectDragAxis::resetBasePosition() { setBasePos(object().localPosition()); }

void ObjectDragAxis::GoToBasePositionGlobal(Vec3 p) {
  basePos = toLocalPoint(p);
  MoveTo(basePos);
}

void ObjectDragAxis::GoToBasePosition() { MoveTo(basePos); }

void ObjectDragAxis::MoveTo(Vec3 p) {
  const Vec3 d = p - object().localPosition();
  const Vec3 axis = GetNearAxis(d);
  const float axisLength = axis.length();
  // No axis (a return against every direction, or from the base itself): at once.
  double time = 0;
  // Half an axis with backTime 0.4 takes 0.2 s. The absolute value lets moves started by
  // setBasePos glide even when backTime is negative.
  if (axisLength > 0) time = std::fabs(static_cast<double>(backTime) * d.length() / axisLength);
  if (!std::isfinite(time)) time = 0;
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  a.local = true;
  a.onComplete = "onBackComplete";
  engine::anim::moveTo(&object(), p, a);
}

void ObjectDragAxis::onBackComplete() {
  object().setLocalPosition(basePos);
  currAxis = {};
  isBack = false;
  isDrag = false;
  // Called after the state is cleared, so the callback may already start another move.
  if (auto action = onBackAction) action(instanceId());
}

Vec3 ObjectDragAxis::getDV(Vec3 pos, Vec3 dv) const {
  const Vec3 b = basePos;
  const Vec3 a = toLocalDirection(currAxis);
  const Vec3 t = pos + dv;
  const float reach = (t - b).length();
  const float axisLength = a.length();
  if (mirror) {
    // The limit lies on both sides: from a base of 0 with an axis of 10, a pull of -14 gives -10.
    if (reach > axisLength) return b + dv.normalized() * axisLength - pos;
    return dv;
  }
  const bool along = sameVec(dv.normalized(), a.normalized());
  // Past the end of the axis the tile stops there: a pull of 14 on an axis of 10 gives 10.
  if (along && reach > axisLength) return b + a - pos;
  // Against the axis, a target further from the base than the tile is now has passed it, so the
  // tile goes to the base. For a tile resting at the base, a pull of -3 gives no movement.
  if (!along && reach > (object().localPosition() - b).length()) return b - pos;
  return dv;
}

void ObjectDragAxis::Update_This() {
  if (frozen || isBack) return;
  const Vec2 screen = getTouchPointScreen();
  if (screen != NULL_VECTOR2) {
    engine::Camera* cam = TouchObjectController::mainCamera(world());
    const engine::CameraView view = cam ? cam->view() : engine::CameraView::mainOf(world());
    if (startTouchPos == NULL_VECTOR2) {
      if (!isTouchID(instanceId())) return;
      isDrag = true;
      startTouchPos = screen;
      lastPos = object().localPosition();
      // Kept for the whole drag as the depth of both screen points, so their difference is the
      // finger's travel at the tile's distance.
      camDist = Vec3::distance(view.position, object().position());
      return;
    }
    const Vec3 from = view.screenToWorld({startTouchPos.x, startTouchPos.y, camDist});
    const Vec3 to = view.screenToWorld({screen.x, screen.y, camDist});
    const Vec3 w = to - from;
    // The movement is measured from the start of the touch, so a slow finger also reaches the
    // threshold in the end.
    if (isZero(currAxis)) currAxis = GetNearAxis(w);
    const Vec3 dir = currAxis.normalized();
    const Vec3 proj = dir * Vec3::dot(w, dir);
    object().setLocalPosition(lastPos + getDV(lastPos, toLocalDirection(proj)));
    return;
  }
  if (startTouchPos == NULL_VECTOR2) return;
  const engine::Handle<engine::Object> self(&object());
  // Cleared before the callback, so a setBasePos inside it can start its glide right away.
  isDrag = false;
  if (auto action = onReleaseAction) action(instanceId());
  if (!self) return;  // the callback deleted the tile
  startTouchPos = NULL_VECTOR2;
  if (backTime < 0) {
    // Near the base the next drag may choose a new axis; further out the tile stays bound to the
    // one it came along.
    if (Vec3::distance(object().localPosition(), basePos) <= minBaseDist) currAxis = {};
    return;
  }
  isBack = true;
  MoveTo(basePos);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectDragAxis, game::TouchObject, "ObjectDragAxis") {
  t.setting("dragTo", &game::ObjectDragAxis::dragTo);
  t.setting("dragToSet", &game::ObjectDragAxis::dragToSet);
  t.setting("mirror", &game::ObjectDragAxis::mirror);
  t.setting("backTime", &game::ObjectDragAxis::backTime);
  t.call("GoToBasePosition", &game::ObjectDragAxis::GoToBasePosition);
  t.call("resetBasePosition", &game::ObjectDragAxis::resetBasePosition);
  // MoveTo names this as onComplete, so the two must stay the same.
  t.call("onBackComplete", &game::ObjectDragAxis::onBackComplete);
}
