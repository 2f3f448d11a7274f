#pragma once
// The places of the stepping-stones row. A place is `stepCount` places long
// and is stood on at its first child (its own position without children).
// A fish dives and surfaces on a timer: it cannot be stood on from the end
// of its dive until it rises again.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameStepJump_Step : public ObjBase {
 public:
  int stepCount = 1;
  bool moving = false;
  float wayRateFrom = 0;
  float wayRateTo = 1;

  // The length in places; a length of 0 or less counts as one place.
  int length() const { return stepCount > 0 ? stepCount : 1; }
  virtual bool IsAvailable() { return true; }
  virtual engine::Vec3 GetPlace();
  // Puts the walker onto the standing point, keeping its depth.
  virtual void Attach(engine::Object* obj);

 protected:
  static void attachTo(engine::Object* obj, engine::Object* parent);
};

class GameStepJump_Fish : public GameStepJump_Step {
 public:
  float showTime = 3;
  float outTime = 1;
  float hideTime = 3;
  float inTime = 1;

  void OnFirstFrame() override;
  bool IsAvailable() override { return isAvailable; }
  void Attach(engine::Object* obj) override { attachTo(obj, &object()); }

 private:
  void doOut(double dt);
  void doHide(double dt);
  void doIn(double dt);
  void doShow(double dt);
  void swim(float dy, float alpha, double time);
  engine::Handle<engine::Object> fish, waves;
  bool isAvailable = true;
};

}  // namespace game
