/*
 * Moves objects along parabolas computed from the time since take-off rather than step by step, so
 * frame rate does not change the path. Starting a jump stores the start position and time and
 * derives speed and acceleration; Update_This then evaluates the curve until the jump time is
 * over. Tap messages are switched off during a jump and back on when it ends. The straight jump
 * also reports loops, landings and leaving the screen through callbacks and messages, and these
 * may destroy the object.
 */
#include "game/behaviours/ObjectJump.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

using engine::Vec3;

// ---- ObjectJump ---------------------------------------------------------------------

void ObjectJump::OnFirstFrame() {
  if (startOnAwake) onTapAction();
}

void ObjectJump::onTapAction() {
  // A second take-off in the air would store the current height as the new start.
  if (onJump) return;
  const float h = jumpHeight;
  const float T = jumpTime / 2;
  if (T > 0) {
    // Chosen so that the peak h falls at T, half the jump time. Height 200 and jumpTime 1 give T =
    // 0.5, w = 1600 and v = 400 + 400 = 800; at 0.5 s the rise is 400 - 200 = 200, and at 1 s it
    // is 800 - 800 = 0.
    w = 2 * h / (T * T);
    v = T * w / 2 + h / T;
  } else {
    // A jump of no time lands at once, at its next step.
    w = 0;
    v = 0;
    if (!warnedTime_) {
      engine::log::warning("ObjectJump: " + object().name() + " has jumpTime " + std::to_string(jumpTime) +
                           "; its jumps end at once");
      warnedTime_ = true;
    }
  }
  startPos = object().localPosition();
  startTime = static_cast<float>(world().time());
  onJump = true;
}

void ObjectJump::StartJump() {
  if (onJump) return;
  // Clears an earlier request to end the loop, which would otherwise stop this jump at its first
  // landing.
  stopJump = false;
  onTapAction();
  if (!audioAction.empty()) playAudio(audioAction);
}

// Leaves the position alone: a landing has already restored it, while an abort leaves the object
// at its current height.
void ObjectJump::StopJump(bool aborted) {
  onJump = false;
  onTapMessageOn = true;
  // The callback may destroy this object, so the id is read beforehand and the handle is checked
  // before members are used again. The callback runs from a local copy, which stays valid even if
  // the member goes away. onJump is already cleared, so the callback may start a new jump.
  const engine::Handle<engine::Object> self(&object());
  const int64_t id = instanceId();
  if (auto finish = onJumpFinish) finish(id, aborted);
  if (self) SendMessage(onFinishMessage);
}

void ObjectJump::Update_This() {
  if (!onJump) return;
  onTapMessageOn = false;
  const float t = static_cast<float>(world().time()) - startTime;
  const bool noTime = !(jumpTime > 0);
  // A limited jump skips this once its time is up, so a late frame never shows it below the start.
  // An unlimited one keeps following the same curve downwards.
  if ((!limited && !noTime) || t < jumpTime) {
    const float y = startPos.y + v * t - w * t * t / 2;
    object().setLocalPosition({startPos.x, y, startPos.z});
  }
  if (t < jumpTime) return;
  const engine::Handle<engine::Object> self(&object());
  const int64_t id = instanceId();
  if (limited || noTime) {
    object().setLocalPosition(startPos);
    // A jump without time ends even when looping; otherwise it would land again on every update.
    if (!loop || stopJump || noTime) {
      StopJump(false);
      return;
    }
    // The next hop reuses startPos, v and w, and is timed from this frame, so any overshoot is
    // dropped.
    startTime = static_cast<float>(world().time());
    if (auto again = onJumpLoop) again(id);
    if (self) SendMessage(onLoopMessage);
    return;
  }
  const engine::CameraView view = engine::CameraView::mainOf(world());
  const float bottom = -view.halfHeight;
  // The edge is measured from world y = 0, although the jump itself moves in local space. With a
  // half height of 300 and screenDY 50, the fall ends at y = -350 or lower.
  if (object().position().y + screenDY <= bottom) {
    // The finish callback and message go out before the limit ones, and either may destroy the
    // object, hence the repeated checks of self.
    StopJump(false);
    if (!self) return;
    if (!audioOnLimit.empty()) playAudio(audioOnLimit);
    if (auto limit = onJumpLimit) limit(id);
    if (self) SendMessage(onLimitMessage);
  }
}

void ObjectJump::CatchMessage(const std::string& message) {
  if (message.empty()) return;
  if (message == messageToStart) StartJump();
  if (message == messageToStop) StopJump(true);
}

// ---- ObjectJump2D -------------------------------------------------------------------

void ObjectJump2D::OnFirstFrame() { startPos = object().localPosition(); }

void ObjectJump2D::CatchMessage(const std::string& message) {
  if (!message.empty() && message == messageToStart) StartJump();
}

void ObjectJump2D::StartJump() {
  if (onJump) return;
  // Both are taken afresh at each start, so the object returns to wherever and whatever size it
  // was just before.
  startScale = object().localScale();
  startPos = object().localPosition();
  startTime = static_cast<float>(world().time());
  onJump = true;
  const float T = jumpTime / 2;
  if (!(T > 0)) {
    // No time: it is back at its start at the next step.
    wx = wy = vx = vy = 0;
    ws = vs = {};
    return;
  }
  // Same curve as the straight jump, per axis: 100 with jumpTime 1 gives w = 800 and v = 400, so
  // the offset is 200 - 100 = 100 at 0.5 s and 0 at 1 s.
  wx = 2 * jumpVector.x / (T * T);
  wy = 2 * jumpVector.y / (T * T);
  vx = 2 * jumpVector.x / T;
  vy = 2 * jumpVector.y / T;
  // Scale follows the curve as a difference from the start scale, so it reaches scaleTo at the
  // furthest point, z included.
  const Vec3 S = Vec3{scaleTo, scaleTo, scaleTo} - startScale;
  ws = S * (2 / (T * T));
  vs = S * (2 / T);
}

void ObjectJump2D::Update_This() {
  if (!onJump) return;
  onTapMessageOn = false;
  const float t = static_cast<float>(world().time()) - startTime;
  if (t < jumpTime) {
    object().setLocalPosition(
        {startPos.x + vx * t - wx * t * t / 2, startPos.y + vy * t - wy * t * t / 2, startPos.z});
    object().setLocalScale(startScale + vs * t - ws * (t * t / 2));
    return;
  }
  // Written from the stored values, so neither rounding nor a late frame leaves an offset behind.
  // A jump without time comes straight here.
  object().setLocalPosition(startPos);
  object().setLocalScale(startScale);
  onJump = false;
  onTapMessageOn = true;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectJump, game::TouchObject, "ObjectJump") {
  using D = game::ObjectJump;
  t.setting("audioOnLimit", &D::audioOnLimit);
  t.setting("messageToStart", &D::messageToStart);
  t.setting("messageToStop", &D::messageToStop);
  t.setting("onLoopMessage", &D::onLoopMessage);
  t.setting("onLimitMessage", &D::onLimitMessage);
  t.setting("onFinishMessage", &D::onFinishMessage);
  t.setting("jumpHeight", &D::jumpHeight);
  t.setting("jumpTime", &D::jumpTime);
  t.setting("startOnAwake", &D::startOnAwake);
  t.setting("loop", &D::loop);
  t.setting("limited", &D::limited);
  t.setting("screenDY", &D::screenDY);
  t.setting("startPos", &D::startPos);
  t.setting("v", &D::v);
  t.setting("startTime", &D::startTime);
  t.setting("onJump", &D::onJump);
  t.setting("w", &D::w);
  t.setting("stopJump", &D::stopJump);
  t.call("StartJump", &D::StartJump);
  // Without an argument a stop counts as aborted.
  t.callWith("StopJump", engine::ArgKind::Bool,
             [](D& d, const engine::CallArg& a) { d.StopJump(a.isNone() ? true : a.asBool()); });
}

ENGINE_COMPONENT_NAMED(game::ObjectJump2D, game::TouchObject, "ObjectJump2D") {
  using D = game::ObjectJump2D;
  t.setting("messageToStart", &D::messageToStart);
  t.setting("jumpVector", &D::jumpVector);
  t.setting("scaleTo", &D::scaleTo);
  t.setting("jumpTime", &D::jumpTime);
  t.setting("startPos", &D::startPos);
  t.setting("startScale", &D::startScale);
  t.setting("vx", &D::vx);
  t.setting("vy", &D::vy);
  t.setting("vs", &D::vs);
  t.setting("startTime", &D::startTime);
  t.setting("onJump", &D::onJump);
  t.setting("wx", &D::wx);
  t.setting("wy", &D::wy);
  t.setting("ws", &D::ws);
  t.call("StartJump", &D::StartJump);
}
