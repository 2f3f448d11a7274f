#pragma once
// Jumpers: ObjectJump hops straight up and falls back on a parabola (once, in
// a loop, or out of the screen); ObjectJump2D hops out along a 2D vector and
// back while changing size. Both work in local coordinates.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectJump : public TouchObject {
 public:
  // Settings.
  engine::SoundRef audioOnLimit;  // when an unlimited jump has left the screen
  std::string messageToStart;
  std::string messageToStop;
  std::string onLoopMessage;
  std::string onLimitMessage;
  std::string onFinishMessage;
  float jumpHeight = 200;
  float jumpTime = 1;             // take-off to landing
  bool startOnAwake = false;
  bool loop = false;
  bool limited = true;            // off: falls on until below the screen
  float screenDY = 0;
  std::function<void(int64_t, bool)> onJumpFinish;  // instance id, aborted
  std::function<void(int64_t)> onJumpLoop;
  std::function<void(int64_t)> onJumpLimit;

  // State.
  engine::Vec3 startPos;
  float v = 0;                    // upward speed at take-off
  float startTime = -1;
  bool onJump = false;
  float w = 0;                    // downward acceleration
  bool stopJump = false;          // end a looping jump at its next landing

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  // Takes off (nothing while a jump is under way).
  void onTapAction() override;
  void Update_This() override;

  void StartJump();
  void StopJump() { StopJump(true); }
  void StopJump(bool aborted);

 private:
  bool warnedTime_ = false;
};

class ObjectJump2D : public TouchObject {
 public:
  // Settings.
  std::string messageToStart;
  engine::Vec3 jumpVector{100, 100, 0};  // the furthest point from the start (x, y)
  float scaleTo = 1;                     // uniform scale at the furthest point
  float jumpTime = 1;                    // out and back

  // State.
  engine::Vec3 startPos;
  engine::Vec3 startScale{1, 1, 1};
  float vx = 0, vy = 0;
  engine::Vec3 vs;
  float startTime = 0;
  bool onJump = false;
  float wx = 0, wy = 0;
  engine::Vec3 ws;

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override { StartJump(); }
  void Update_This() override;

  void StartJump();
};

}  // namespace game
