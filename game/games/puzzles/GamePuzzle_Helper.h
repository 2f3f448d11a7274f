#pragma once
// The help hand of the picture puzzles: the first piece is lifted into the
// hand object, whose default clip shows a drag; the first touch on the hand
// puts the piece back where it was and, one frame later, calls onKillAction
// and deletes the hand.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GamePuzzle_Helper : public TouchObject {
 public:
  engine::Handle<engine::Object> puzzleSegment;  // the piece shown
  engine::Handle<engine::Object> puzzleParent;   // its parent before
  engine::Vec3 puzzleSegmentPlace{};             // its world position before
  std::function<void()> onKillAction;
  bool toKill = false;

  void Play(engine::Object* piece, std::function<void()> onKill);
  void onTouchAction() override;
  void Update_This() override;

 private:
  double killTime_ = 0;  // when the touch came
};

}  // namespace game
