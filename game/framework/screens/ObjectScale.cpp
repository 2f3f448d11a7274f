/*
 * Computes a pulsing scale from elapsed time, with onScale telling whether a pulse runs.
 * onTapAction records the start scale and time, and Update_This works from these two until the
 * cycle ends or Stop puts the scale back.
 */
#include "game/framework/screens/ObjectScale.h"

#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void ObjectScale::OnFirstFrame() {
  if (startOnAwake) activateOnTap();
}

void ObjectScale::CatchMessage(const std::string& message) {
  if (!message.empty() && message == startMessage) activateOnTap();
}

void ObjectScale::onTapAction() {
  // A start during a pulse is ignored; it would record the enlarged scale as the one to return to.
  if (onScale) return;
  startScale = object().localScale();
  startTime = world().time();
  onScale = true;
}

void ObjectScale::Update_This() {
  if (!onScale) return;
  onTapMessageOn = false;
  const double now = world().time();
  const double t = now - startTime;
  if (t < scaleTime) {
    // k runs from 0 to 1 and back in each pulse. With number 1, scaleTime 1 and scaleTo 1.5, t =
    // 0.25 gives k = 0.5 and a factor of 1.25, and t = 0.5 gives the peak of 1.5.
    const double k = (1.0 - std::cos(2.0 * std::numbers::pi * t * number / scaleTime)) / 2.0;
    object().setLocalScale(startScale * static_cast<float>(1.0 + k * (scaleTo - 1.0)));
  } else if (loop) {
    startTime = now;
  } else {
    object().setLocalScale(startScale);
    onScale = false;
    onTapMessageOn = true;
  }
}

void ObjectScale::Stop() {
  // Before any pulse there is no start scale to go back to: restoring the
  // zero vector would shrink the object to nothing.
  if (!onScale) return;
  onScale = false;
  onTapMessageOn = true;
  object().setLocalScale(startScale);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectScale, game::TouchObject, "ObjectScale") {
  using C = game::ObjectScale;
  t.setting("startMessage", &C::startMessage);
  t.setting("scaleTo", &C::scaleTo);
  t.setting("scaleTime", &C::scaleTime);
  t.setting("number", &C::number);
  t.setting("startOnAwake", &C::startOnAwake);
  t.setting("loop", &C::loop);
  t.setting("startScale", &C::startScale);
  t.setting("startTime", &C::startTime);
  t.setting("onScale", &C::onScale);
  t.call("Play", &C::Play);
  t.call("Stop", &C::Stop);
}
