#pragma once
// The claw: a grab plays its "catch" animation (which brings the grabbing
// point down and back up) and reports its end after catchTime seconds. A
// grab asked for while one runs is ignored.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class Object;
}

namespace game {

class GameCraneCatch_Catcher : public ObjBase {
 public:
  // ---- Settings ----
  engine::Handle<engine::Object> catchCore;  // the grabbing point
  float catchTime = 1;                       // seconds of a grab

  // ---- State ----
  std::function<void()> onCatchComplete;
  engine::WaitId grab = 0;  // the running grab; 0 when idle

  bool IsGrabbing() const { return grab != 0; }
  void Catch(std::function<void()> onComplete);
  void Idle();

 private:
  void trigger(const char* name);
};

}  // namespace game
