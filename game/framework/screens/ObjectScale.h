#pragma once
// A pulse of its object's scale: from the start scale up to `scaleTo` times it
// and back, `number` times per cycle of `scaleTime` seconds, once or in a loop.
// Started by a tap, by a broadcast equal to `startMessage`, from the first
// frame, or from code (Play). The level index puts one on the tile to play next.
#include <string>

#include "engine/core/Math.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectScale : public TouchObject {
 public:
  // Settings.
  std::string startMessage;   // a broadcast that starts the pulse; empty: none
  float scaleTo = 1.5f;       // peak scale factor
  float scaleTime = 1;        // seconds per cycle
  int number = 1;             // pulses per cycle
  bool startOnAwake = false;  // start at the first frame
  bool loop = false;          // repeat the cycle

  // State.
  engine::Vec3 startScale{};  // the scale the pulse starts from and returns to
  double startTime = -1;
  bool onScale = false;       // pulsing

  void OnFirstFrame() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;

  // Starts the pulse as a tap would, without tap sound or tap message.
  void Play() { onTapAction(); }
  // Ends a running pulse and restores the start scale.
  void Stop();
};

}  // namespace game
