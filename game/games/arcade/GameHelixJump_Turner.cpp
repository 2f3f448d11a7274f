/*
 * Turns its object about the upright axis as the finger slides, while turning_ is set. Messages
 * switch turning_, and angle_ carries the total turn from one slide to the next.
 */
#include "game/games/arcade/GameHelixJump_Turner.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
}

void GameHelixJump_Turner::OnFirstFrame() {
  TouchObject::OnFirstFrame();
  turning_ = messageToStart.empty();
  // Starts from the angle set in the scene, so the first slide does not make the object jump.
  angle_ = object().localEulerAngles().y;
}

void GameHelixJump_Turner::CatchMessage(const std::string& message) {
  TouchObject::CatchMessage(message);
  if (!messageToStart.empty() && message == messageToStart) turning_ = true;
  // Tested last, so stop wins if both messages are the same.
  if (!messageToStop.empty() && message == messageToStop) turning_ = false;
}

void GameHelixJump_Turner::onGlobalSlideAction(engine::Vec2 delta) {
  // Also keeps the division below from a zero radius. A slide of 75 world units at radius 150 is
  // half a radian, about 28.65 degrees.
  if (!turning_ || radius <= 0) return;
  // The surface in front moves with the finger: an arc of dx at the radius.
  angle_ -= screenToWorldX(delta.x) / radius * kRadToDeg;
  engine::Vec3 e = object().localEulerAngles();
  object().setLocalEulerAngles({e.x, angle_, e.z});
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHelixJump_Turner, game::TouchObject, "GameHelixJump_Turner") {
  using T = game::GameHelixJump_Turner;
  t.setting("radius", &T::radius);
  t.setting("messageToStart", &T::messageToStart);
  t.setting("messageToStop", &T::messageToStop);
}
