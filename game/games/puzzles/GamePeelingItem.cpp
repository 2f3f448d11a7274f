/*
 * Turns a held stroke into transparency, frame by frame. A touch sets isTouched, the first frame
 * after it stores the start point, and later frames compute the alpha from that point and
 * alphaLast, report it through onPeel and delete the piece once it is faint enough.
 */
#include "game/games/puzzles/GamePeelingItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void GamePeelingItem::Init(float angleMin, float angleMax, float dragDist,
                           std::function<void(int64_t, float)> peel) {
  dragAngleMin = angleMin;
  dragAngleMax = angleMax;
  maxDragDist = dragDist;
  onPeel = std::move(peel);
}

void GamePeelingItem::onTouchAction() {
  if (!canPeel || canPeel()) isTouched = true;
}

void GamePeelingItem::Update_This() {
  if (!isTouched) {
    startTouchPointScreen = NULL_VECTOR2;
    // Refreshed only between strokes, so a new stroke goes on from the alpha the last one left.
    alphaLast = GetAlpha();
    return;
  }
  const engine::Vec2 p = getTouchPointScreen();
  if (p == NULL_VECTOR2) {
    isTouched = false;
    startTouchPointScreen = NULL_VECTOR2;
    return;
  }
  if (startTouchPointScreen == NULL_VECTOR2) {
    startTouchPointScreen = p;
    return;
  }
  if (canPeel && !canPeel()) return;
  const engine::Vec3 a = screenToWorld3({p.x, p.y, 0});
  const engine::Vec3 b = screenToWorld3({startTouchPointScreen.x, startTouchPointScreen.y, 0});
  const engine::Vec2 d{a.x - b.x, a.y - b.y};
  const float angle = std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>;
  // The angle lies between -180 and 180 degrees; a step outside the limits changes nothing but
  // does not end the stroke.
  if (angle < dragAngleMin || angle > dragAngleMax) return;
  // Measured from the start of the stroke, not added up: from alpha 1 with maxDragDist 50, 20
  // units give 0.6, and moving back to 10 gives 0.8.
  const float alpha = std::max(0.0f, alphaLast - d.length() / std::max(maxDragDist, 1e-3f));
  SetAlpha(alpha);
  if (alpha < 1 && onPeel) onPeel(instanceId(), alpha);
  // Last: the piece goes with its object.
  if (alpha <= kGoneAlpha) Delete();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePeelingItem, game::TouchObject, "GamePeelingItem") {
  using T = game::GamePeelingItem;
  t.setting("dragAngleMin", &T::dragAngleMin);
  t.setting("dragAngleMax", &T::dragAngleMax);
  t.setting("maxDragDist", &T::maxDragDist);
}
