/*
 * Steps a walker along a row: next checks the target index and walkTo starts the move there.
 */
#include "game/games/common/RowWalk.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"

namespace game {

int RowWalk::next(int index, int dir, int count) {
  const int to = index + dir;
  return to >= 0 && to < count ? to : -1;
}

void RowWalk::walkTo(engine::Object& who, float x, float seconds, engine::Object& game, const std::string& onComplete) {
  engine::AnimArgs a;
  a.time = seconds;
  a.ease = engine::EaseType::linear;
  a.onComplete = onComplete;
  a.onCompleteTarget = engine::ObjectRef(&game);
  // Read once at the start, so y and z end where they were then.
  const engine::Vec3 p = who.position();
  engine::anim::moveTo(&who, {x, p.y, p.z}, a);
}

}  // namespace game
