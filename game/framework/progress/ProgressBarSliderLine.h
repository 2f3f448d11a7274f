#pragma once
// A bar filled sideways: the first child's x scale follows the count.
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarSliderLine : public ProgressBar {
 public:
  engine::ObjectRef filler;         // the first child when not set
  engine::Vec3 scaleBase{1, 1, 1};  // the filler's scale at creation

  void OnCreated() override;
  using ProgressBar::Redraw;
  // Scale (p * base x, base y, base z), inverted ((1 - p) * base x, ...).
  void Redraw(float count, bool inverted) override;
};

}  // namespace game
