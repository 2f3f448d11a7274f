#pragma once
// A growing filler: the first child's scale follows the count, animated over
// scaleTime seconds when that is above 0.
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarScale : public ProgressBar {
 public:
  float scaleTime = 0;
  engine::ObjectRef filler;    // the first child when not set
  engine::Vec3 scaleBase{1, 1, 1};  // the filler's scale at creation

  void OnCreated() override;
  using ProgressBar::Redraw;
  // Target scale: scaleBase times p (inverted: 1 - p) on all three axes.
  void Redraw(float count, bool inverted) override;
};

}  // namespace game
