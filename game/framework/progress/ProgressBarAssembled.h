#pragma once
// Lighting pictures: the bar's own children, in the order of the numbers in
// their names, are fully opaque as far as the count reaches and faint beyond.
// They are scene objects and are never deleted.
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarAssembled : public ProgressBar {
 public:
  float alphaOn = 1;
  float alphaOff = 0.3f;

  // The items are the direct children sorted by index; the maximum is their number.
  void OnCreated() override;
  void OnFirstFrame() override;
  void Clear() override {}
  using ProgressBar::Redraw;
  void Redraw(float count, bool inverted) override;
};

}  // namespace game
