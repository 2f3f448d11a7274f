#pragma once
// One highlighted picture: of the bar's children (in the order of the numbers
// in their names) the one numbered by the count is opaque and pulses, the
// others are faint and still.
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarAssembledOne : public ProgressBar {
 public:
  float alphaOn = 1;
  float alphaOff = 0.3f;

  static constexpr const char* kPulseType = "ObjectScale";  // the scene name of the pulse it adds

  // The items are the direct children sorted by index; the maximum is their number.
  void OnFirstFrame() override;
  using ProgressBar::Redraw;
  // Item i (from 0) is highlighted when i + 1 equals the count.
  void Redraw(float count, bool inverted) override;

 private:
  void startPulse(engine::Object* item);
};

}  // namespace game
