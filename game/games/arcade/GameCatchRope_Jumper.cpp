/*
 * Drives one jumper by its mode. Focus() tweens it to the middle and ends in Idle(). Walk() builds
 * up speed that OnFrame() turns into steps, and Jump() leaves the motion to ObjectJump while
 * OnFrame() looks for the rope on each frame. A touch stops the jump and goes out through
 * onCatchRope. Climb() then hangs the jumper under the given parent, after which Walk() and Jump()
 * refuse.
 */
#include "game/games/arcade/GameCatchRope_Jumper.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/behaviours/ObjectJump.h"
#include "game/framework/touch/TouchObjectController.h"

namespace game {

ObjectJump* GameCatchRope_Jumper::jump() {
  ObjectJump* j = object().getComponent<ObjectJump>();
  if (!j && !warnedJump_) {
    engine::log::warning("GameCatchRope_Jumper: " + object().name() + " has no ObjectJump; it cannot jump");
    warnedJump_ = true;
  }
  return j;
}

engine::Animator* GameCatchRope_Jumper::animator() { return object().getComponent<engine::Animator>(); }

void GameCatchRope_Jumper::trigger(const std::string& name) {
  if (engine::Animator* a = animator()) a->setTrigger(name);
}

// Mode::None makes Ready() false and keeps OnFrame() idle, so the tween alone moves the jumper
// here. Walk() does not refuse this mode; callers have to ask Ready() first.
void GameCatchRope_Jumper::Focus(std::function<void()> onComplete) {
  mode = Mode::None;
  onFocusComplete = std::move(onComplete);
  const engine::Vec3 p = object().position();
  engine::AnimArgs args;
  args.ease = engine::EaseType::easeInOutCubic;
  args.onComplete = "OnFocusComplete";
  engine::anim::moveTo(&object(), {0, p.y, p.z}, args);
  trigger(triggerWalk);
}

void GameCatchRope_Jumper::OnFocusComplete() {
  // Runs from a copy, so the callback may replace onFocusComplete while it executes. Ready() is
  // still false during the call, because Idle() comes after it.
  if (auto done = onFocusComplete) done();
  Idle();
}

void GameCatchRope_Jumper::Idle() {
  if (mode == Mode::Idle) return;
  mode = Mode::Idle;
  trigger(triggerIdle);
  walk.vx = 0;
}

void GameCatchRope_Jumper::Walk(float dir) {
  if (mode == Mode::Climb) return;  // a jumper on the rope stays on it
  if (mode != Mode::Walk) trigger(triggerWalk);
  mode = Mode::Walk;
  walk.push(dir, walkAcceleration, walkSpeed, static_cast<float>(world().deltaTime()), world().time());
}

void GameCatchRope_Jumper::OnFrame() {
  const float dt = static_cast<float>(world().deltaTime());
  if (mode == Mode::Walk) {
    // The speed drops only once the button is released. Idle() zeroes walk.vx, so the step below
    // adds nothing on that frame.
    if (walk.released(world().time(), world().deltaTime()) && walk.slow(walkAcceleration, dt)) Idle();
    engine::Vec3 p = object().position() + engine::Vec3{walk.vx * dt, 0, 0};
    // With walkDist 350, a step of 6 from x 348 would give 354 and is cut back to 350.
    p.x = std::clamp(p.x, -walkDist, walkDist);
    object().setPosition(p);
    return;
  }
  if (mode != Mode::Jump || !onCatchRope) return;
  engine::Camera* cam = TouchObjectController::mainCamera(world());
  if (!cam) return;
  const engine::Vec3 screen = cam->worldToScreen(object().position());
  const engine::RaycastHit hit = TouchObjectController::Hit(world(), {screen.x, screen.y}, radius);
  if (!hit.object || hit.object != rope.get()) return;
  // Copied because the handler may lead to Climb(), which clears onCatchRope while it would still
  // be running.
  auto caught = onCatchRope;
  if (ObjectJump* j = jump()) {
    // Cleared before StopJump(), so that stopping cannot report a finish and send the jumper to
    // Idle().
    j->onJumpFinish = nullptr;
    j->StopJump();
  }
  caught(hit.point);
}

void GameCatchRope_Jumper::Jump(engine::Object* ropeObj) {
  if (mode == Mode::Jump || mode == Mode::Climb) return;
  ObjectJump* j = jump();
  // Leaves before anything has changed, so a jumper without ObjectJump keeps its mode.
  if (!j) return;
  rope = ropeObj;
  mode = Mode::Jump;
  trigger(triggerJump);
  j->screenDY = object().position().y;
  j->onJumpFinish = engine::bindWeak(this, &GameCatchRope_Jumper::OnJumpFinish);
  j->StartJump();
}

void GameCatchRope_Jumper::OnJumpFinish(int64_t /*id*/, bool /*aborted*/) {
  if (mode != Mode::Climb) Idle();
}

void GameCatchRope_Jumper::Climb(engine::Object* parent, engine::Vec3 pointFrom, float dist) {
  engine::log::info("c-c-c-c-c-c-c: " + object().name() + " climb mode");
  mode = Mode::Climb;
  onCatchRope = nullptr;
  walk.vx = 0;
  trigger(triggerClimb);
  object().setPosition(pointFrom);
  if (parent) object().setParent(parent, true);
  object().setLocalRotation(engine::Quat{});
  // Read after the parent change, since the climb is measured in the parent's coordinates. From
  // local y -200 with dist 150 the jumper ends at -50 after climbTime seconds.
  engine::Vec3 local = object().localPosition();
  local.x = 0;
  object().setLocalPosition(local);
  // Up along the rope, in the rope's own coordinates.
  engine::AnimArgs args;
  args.time = climbTime;
  args.ease = engine::EaseType::linear;
  args.local = true;
  engine::anim::moveTo(&object(), local + engine::Vec3{0, dist, 0}, args);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCatchRope_Jumper, game::ObjBase, "GameCatchRope_Jumper") {
  using T = game::GameCatchRope_Jumper;
  t.setting("walkDist", &T::walkDist);
  t.setting("walkSpeed", &T::walkSpeed);
  t.setting("walkAcceleration", &T::walkAcceleration);
  t.setting("radius", &T::radius);
  t.setting("climbTime", &T::climbTime);
  t.setting("triggerIdle", &T::triggerIdle);
  t.setting("triggerWalk", &T::triggerWalk);
  t.setting("triggerJump", &T::triggerJump);
  t.setting("triggerClimb", &T::triggerClimb);
  // Focus() passes this name as text to its tween; both spellings must stay equal.
  t.call("OnFocusComplete", &T::OnFocusComplete);
}
