#pragma once
// The helix tower's turning control: a finger moved sideways anywhere on the
// screen turns the object about its upright axis, so that the tower's front
// at `radius` follows the finger. It turns only between its start and stop
// messages (empty `messageToStart`: from its first frame).
#include <string>

#include "game/framework/touch/TouchObject.h"

namespace game {

class GameHelixJump_Turner : public TouchObject {
 public:
  // ---- Settings ----
  float radius = 150;          // world units from the axis to the surface under the finger
  std::string messageToStart;  // starts turning
  std::string messageToStop;   // stops it

  bool turning() const { return turning_; }
  // The turn about the upright axis so far, in degrees.
  float angle() const { return angle_; }

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onGlobalSlideAction(engine::Vec2 delta) override;

 private:
  bool turning_ = false;
  float angle_ = 0;
};

}  // namespace game
