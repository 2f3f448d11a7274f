#pragma once
// A piece the player drags with one finger inside a rectangle around its base
// position; when the finger lifts it glides back to the base in 0.3 s (unless
// backForceOn is off). The drag mini-games hand it callbacks and move its base
// when a piece is dropped on a place that accepts it.
//
// Release order with backForceOn: onReleaseAction (isDrag still set, so a base
// set inside it only stores the base and the return goes there), then
// onBackMessage is sent up, then the 0.3 s return, then onBackAction once.
//
// Positions are local (the parent's space); the finger's travel in world units
// is added to them unchanged, so dragged objects have unscaled, unrotated parents.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectDrag : public TouchObject {
 public:
  // A half-range at least this wide counts as unbounded: no random placement on that axis.
  static constexpr float kUnboundedRange = 1e9f;
  static constexpr double kMoveTime = 0.3;
  static constexpr float kStayDistance = 2;

  // Settings.
  engine::Vec2 dragDXY{1e10f, 1e10f};  // half-range around the base when dragRect is empty
  engine::Rect dragRect{};             // range in the parent's space (made relative at the first frame)
  bool backForceOn = true;             // glide back to the base after a drag
  bool randomStartPlace = false;       // start at a random point of the range
  std::function<void(int64_t)> onReleaseAction;  // the finger lifted after a drag
  std::function<void(int64_t)> onBackAction;     // a return animation ended
  std::string onBackMessage;                     // sent up when the return starts

  bool IsDrag() const { return isDrag; }
  bool IsBack() const { return isBack; }
  engine::Vec3 getBasePosition() const { return basePosition; }
  // The new base; glides there at once when more than 2 units away and not dragged.
  void setBasePosition(engine::Vec3 p);
  void goToBasePosition(engine::Vec3 p);
  void goToBasePosition();
  void MoveTo(engine::Vec3 p);
  // Starts a drag now, as a touch on its own object does: the finger that is
  // down is followed from where it is now, and its lifting is the release
  // (for an object made under a finger that may move off it before its first frame).
  void beginDrag();
  // The end of every MoveTo: snaps to the base, ends the return, calls onBackAction.
  void onCompleteMove();

  void OnFirstFrame() override;
  void Update_This() override;

 private:
  bool isDrag = false;
  bool isBack = false;
  bool blockX = false;
  bool blockY = false;
  engine::Vec3 basePosition{NULL_VECTOR2.x, NULL_VECTOR2.y, 0};
  engine::Vec2 firstTouchPos = NULL_VECTOR2;
  engine::Vec3 lastPosition{};
  // The range relative to the base.
  float xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
};

}  // namespace game
