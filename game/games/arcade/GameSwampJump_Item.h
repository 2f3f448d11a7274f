#pragma once
// The pads of the swamp. A plain pad is safe while it is tagged "ITEM"; once
// the hopper lands on it, it is activated: a pad with a frame animation sinks
// (it plays the animation, then deletes itself and calls back so the game
// re-checks the hopper's cell). A bridge shows its planks for `timeFireOn`
// seconds after `timeFireOff` seconds without, in a cycle from its first frame,
// and is safe only while they show; a volcano is safe only while its fire is
// off. Both time themselves by the game clock.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameSwampJump_Item : public ObjBase {
 public:
  static constexpr const char* kSafeTag = "ITEM";
  // Marks the pad as landed on (once): plays its sound, starts its sinking.
  void Activate(std::function<void()> onCompleteAction);
  bool IsActivated() const { return activated; }

 protected:
  void onComplete(double delay);
  std::function<void()> onCompleteAction;

 private:
  bool activated = false;
};

// The shared cycle of the bridge and the volcano: off for `timeFireOff`, on for `timeFireOn`.
class GameSwampJump_Cycle : public GameSwampJump_Item {
 public:
  float timeFireOn = 1;
  float timeFireOff = 1;
  void OnFirstFrame() override;
  void OnFrame() override;
  bool isOn() const { return on_; }
  virtual void setFire(bool on) = 0;

 protected:
  // The child shown while the cycle is on.
  engine::Object* shown() const { return shown_.get(); }
  void setShown(engine::Object* o) { shown_ = o; }
  bool on_ = false;

 private:
  double startTime = -1;
  engine::Handle<engine::Object> shown_;
  virtual const char* childName() const = 0;
  virtual engine::Object* setting() const = 0;
};

class GameSwampJump_Bridge : public GameSwampJump_Cycle {
 public:
  engine::ObjectRef obstacle;  // the planks; the child "item" when unset
  void setFire(bool on) override;

 private:
  const char* childName() const override { return "item"; }
  engine::Object* setting() const override { return obstacle.get(); }
};

class GameSwampJump_Volcano : public GameSwampJump_Cycle {
 public:
  engine::ObjectRef fire;  // the eruption; the child "fire" when unset
  void setFire(bool on) override;

 private:
  const char* childName() const override { return "fire"; }
  engine::Object* setting() const override { return fire.get(); }
};

}  // namespace game
