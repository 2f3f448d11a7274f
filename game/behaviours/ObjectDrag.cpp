/*
 * Moves a piece with the finger and sends it back to its base. OnFirstFrame turns the settings
 * into limits relative to the base; Update_This then takes hold of a touch, follows it within the
 * limits and handles the lift. isDrag, isBack and firstTouchPos carry the state between frames.
 * Glides go through MoveTo, which ends in onCompleteMove; while isBack is set, Update_This does
 * nothing, so the piece cannot be caught on its way back after a release.
 */
#include "game/behaviours/ObjectDrag.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
// Limits further apart than 2e9, or not finite, count as unbounded; the default dragDXY gives a
// width of 2e10.
bool unbounded(float lo, float hi) {
  return !std::isfinite(lo) || !std::isfinite(hi) || hi - lo >= 2 * ObjectDrag::kUnboundedRange;
}
}  // namespace

void ObjectDrag::OnFirstFrame() {
  const Vec3 local = object().localPosition();
  engine::Rect r = dragRect;
  const bool hasRect = r.width > 0 || r.height > 0;
  if (hasRect) {
    // Makes the rectangle relative to the starting place: with the object at x = 100, a rectangle
    // from 50 with width 200 becomes -50 to 150.
    r.x -= local.x;
    r.y -= local.y;
  }
  if (!(dragDXY.x == 0 && dragDXY.y == 0) && r.width == 0 && r.height == 0) {
    // Used only when the rectangle has no size: {30, 0} allows x from -30 to 30 and leaves y
    // blocked.
    r = {-dragDXY.x, -dragDXY.y, 2 * dragDXY.x, 2 * dragDXY.y};
  }
  dragRect = r;
  xMin_ = r.x;
  xMax_ = r.x + r.width;
  yMin_ = r.y;
  yMax_ = r.y + r.height;
  blockX = dragDXY.x == 0 && r.width == 0;
  blockY = dragDXY.y == 0 && r.height == 0;

  Vec3 offset{};
  if (randomStartPlace) {
    // An unbounded axis (the default range) would put the piece far off screen.
    auto& rnd = world().random();
    const bool freeX = unbounded(xMin_, xMax_), freeY = unbounded(yMin_, yMax_);
    if (freeX || freeY)
      engine::log::warning("ObjectDrag '" + object().name() +
                           "': randomStartPlace on an unbounded axis; that axis keeps its place");
    if (!freeX) offset.x = rnd.range(xMin_, xMax_);
    if (!freeY) offset.y = rnd.range(yMin_, yMax_);
  }
  // The base stays at the original place even with a random start, so the first return goes there
  // and not to the random spot.
  basePosition = local;
  object().setLocalPosition(basePosition + offset);
}

void ObjectDrag::Update_This() {
  if (frozen || isBack) return;
  if (isGlobalTouch()) {
    if (!isDrag) {
      // Ownership of the touch is checked only at the start, so the finger may leave the piece
      // while dragging.
      if (!isTouchID(instanceId())) return;
      isDrag = true;
    }
    if (getTouchPointScreen() == NULL_VECTOR2) return;
    const Vec2 touch = getTouchPoint();
    if (firstTouchPos == NULL_VECTOR2) {
      // The first point is only recorded; movement counts from the next frame, so the piece does
      // not jump to the finger.
      firstTouchPos = touch;
      lastPosition = object().localPosition();
      return;
    }
    const Vec2 d = touch - firstTouchPos;
    const Vec3 current = object().localPosition();
    float x = lastPosition.x + d.x;
    float y = lastPosition.y + d.y;
    // With base 100 and limits -50 and 150, a wanted x of 300 becomes 250. A blocked axis keeps
    // its present value.
    x = blockX ? current.x : std::min(basePosition.x + xMax_, std::max(basePosition.x + xMin_, x));
    y = blockY ? current.y : std::min(basePosition.y + yMax_, std::max(basePosition.y + yMin_, y));
    object().setLocalPosition({x, y, lastPosition.z});
    return;
  }
  if (isDrag) {
    const engine::Handle<engine::Object> self(&object());
    // Runs a copy, so the callback may replace onReleaseAction while it is running.
    if (auto action = onReleaseAction) action(instanceId());
    if (!self) return;  // the callback deleted the piece
    if (backForceOn) {
      SendMessage(onBackMessage);
      if (!self) return;
      isBack = true;
      MoveTo(basePosition);
    }
  }
  isDrag = false;
  firstTouchPos = NULL_VECTOR2;
}

void ObjectDrag::setBasePosition(Vec3 p) {
  basePosition = p;
  if (Vec3::distance(object().localPosition(), p) > kStayDistance && !isDrag) MoveTo(p);
}

void ObjectDrag::goToBasePosition(Vec3 p) {
  basePosition = p;
  MoveTo(p);
}

void ObjectDrag::goToBasePosition() { MoveTo(basePosition); }

void ObjectDrag::beginDrag() {
  if (isBack) return;
  isDrag = true;
  // The finger's travel counts from where it is now, at the object's present place.
  firstTouchPos = getTouchPointScreen() == NULL_VECTOR2 ? NULL_VECTOR2 : getTouchPoint();
  lastPosition = object().localPosition();
}

// Leaves isBack alone; only a release sets it, so other glides do not keep Update_This from
// starting a drag.
void ObjectDrag::MoveTo(Vec3 p) {
  engine::AnimArgs a;
  a.time = kMoveTime;
  a.local = true;
  a.onComplete = "onCompleteMove";
  engine::anim::moveTo(&object(), p, a);
}

void ObjectDrag::onCompleteMove() {
  object().setLocalPosition(basePosition);
  isBack = false;
  if (auto action = onBackAction) action(instanceId());
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectDrag, game::TouchObject, "ObjectDrag") {
  t.setting("dragDXY", &game::ObjectDrag::dragDXY);
  t.setting("dragRect", &game::ObjectDrag::dragRect);
  t.setting("backForceOn", &game::ObjectDrag::backForceOn);
  t.setting("randomStartPlace", &game::ObjectDrag::randomStartPlace);
  t.setting("onBackMessage", &game::ObjectDrag::onBackMessage);
  t.call("goToBasePosition", static_cast<void (game::ObjectDrag::*)()>(&game::ObjectDrag::goToBasePosition));
  t.call("onCompleteMove", &game::ObjectDrag::onCompleteMove);
}
