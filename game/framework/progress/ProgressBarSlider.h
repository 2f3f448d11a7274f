#pragma once
// A pointer: the first child slides along x over scaleWidth, centred on the bar.
#include "engine/core/Resources.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarSlider : public ProgressBar {
 public:
  float scaleWidth = 100;
  engine::ObjectRef pointer;  // the first child when not set

  void OnCreated() override;
  using ProgressBar::Redraw;
  // x = scaleWidth * count / maximum - scaleWidth / 2 (not clamped).
  void Redraw(float count, bool inverted) override;
};

}  // namespace game
