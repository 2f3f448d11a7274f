#pragma once
// Switched children: the bar's own children, in hierarchy order, are switched
// on in proportion to the count.
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarItems : public ProgressBar {
 public:
  // Switches every item off and deletes the marks.
  void Clear() override;
  using ProgressBar::Redraw;
  // c = items * count / maximum; item i is on when c > i (inverted: c <= i).
  void Redraw(float count, bool inverted) override;

 private:
  bool fetched_ = false;
};

}  // namespace game
