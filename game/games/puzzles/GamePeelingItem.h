#pragma once
// A piece of peel: a stroke that begins on it, in the allowed direction,
// fades it by the stroke's length; nearly transparent, it is gone.
#include <functional>

#include "engine/core/Math.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GamePeelingItem : public TouchObject {
 public:
  static constexpr float kGoneAlpha = 0.2f;

  float dragAngleMin = -45, dragAngleMax = 45;  // degrees; 0 to the right, 90 up
  float maxDragDist = 100;                      // stroke length for an alpha drop of 1
  engine::Vec2 startTouchPointScreen = NULL_VECTOR2;
  bool isTouched = false;
  float alphaLast = 1;
  std::function<void(int64_t, float)> onPeel;
  std::function<bool()> canPeel;  // unset: always

  void Init(float angleMin, float angleMax, float dragDist, std::function<void(int64_t, float)> peel);
  void onTouchAction() override;
  void Update_This() override;
};

}  // namespace game
