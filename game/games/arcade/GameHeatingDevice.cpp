/*
 * Moves a dial by itself: the angle climbs while the device is on and falls while it is off, and
 * the arrow is redrawn every frame. OnCreated reads the arrow's resting rotation, from which
 * setAngle computes each later pose.
 */
#include "game/games/arcade/GameHeatingDevice.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void GameHeatingDevice::OnCreated() {
  ObjBase::OnCreated();
  arrow = findWithNameDeep("arrow");
  if (engine::Object* a = arrow.get()) a->rotation().toAngleAxis(startAngle, axis);
  else engine::log::warningOnce(object().name() + ": a gauge without an \"arrow\"");
  std::ostringstream line;
  line << object().name() << " axis=(" << axis.x << ", " << axis.y << ", " << axis.z << ") angle=" << angle;
  engine::log::info(line.str());
  setAngle(45);
}

// Turns the arrow only and leaves angle unchanged. The reading is subtracted, so a higher one
// turns the arrow further back from its start.
void GameHeatingDevice::setAngle(float a) {
  if (engine::Object* arr = arrow.get()) arr->setRotation(engine::Quat::axisAngle(axis, startAngle - a));
}

void GameHeatingDevice::SetGaugeAngle(float a) {
  // The clamp gives the dial its end stops, so a gauge left on waits at maxAngle.
  angle = std::clamp(a, 0.0f, maxAngle);
  setAngle(angle);
}

void GameHeatingDevice::OnFrame() {
  const float dt = static_cast<float>(world().deltaTime());
  if (isOn) {
    if (heatTime > 0) angle += dt * maxAngle / heatTime;
  } else {
    // Cooling has two speeds, and the choice is made anew each frame: the rate changes as soon as
    // the angle drops below overheatAngle.
    const float t = angle >= overheatAngle ? coolOverheatTime : coolTime;
    if (t > 0) angle -= dt * maxAngle / t;
  }
  SetGaugeAngle(angle);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHeatingDevice, game::ObjBase, "GameHeatingDevice") {
  using T = game::GameHeatingDevice;
  t.setting("heatTime", &T::heatTime);
  t.setting("coolTime", &T::coolTime);
  t.setting("coolOverheatTime", &T::coolOverheatTime);
  t.setting("heatAngle", &T::heatAngle);
  t.setting("overheatAngle", &T::overheatAngle);
  t.setting("maxAngle", &T::maxAngle);
}
