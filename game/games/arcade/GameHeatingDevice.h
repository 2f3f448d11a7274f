#pragma once
// A heater's dial gauge: its angle climbs while the heater is on and falls
// while it is off (slowly from the overheat zone, faster below it), and its
// arrow turns with it. Runs every frame, also before the start and in pauses.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameHeatingDevice : public ObjBase {
 public:
  float heatTime = 20;           // seconds for a full sweep up while on
  float coolTime = 10;           // ... down while off, below the overheat zone
  float coolOverheatTime = 30;   // ... down while off, in the overheat zone
  float heatAngle = 45;          // the working zone begins
  float overheatAngle = 270;     // overheating begins
  float maxAngle = 350;          // full scale

  void OnCreated() override;
  void OnFrame() override;

  void setAngle(float a);
  void SetOn(bool on) { isOn = on; }
  bool IsOn() const { return isOn; }
  float Angle() const { return angle; }
  // Sets the gauge's angle from outside (the arrow follows).
  void SetGaugeAngle(float a);
  bool IsHeating() const { return heatAngle <= angle && angle <= overheatAngle; }
  bool IsOverheat() const { return angle >= overheatAngle; }
  bool IsCold() const { return angle < heatAngle; }

 private:
  engine::Handle<engine::Object> arrow;
  float angle = 0;
  float startAngle = 0;
  engine::Vec3 axis{0, 0, 1};
  bool isOn = false;
};

}  // namespace game
