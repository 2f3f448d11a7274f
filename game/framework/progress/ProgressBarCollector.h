#pragma once
// A stack of collected things: each addition copies the thing it is given and
// puts the copy dY higher and a little nearer to the camera than the one before.
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarCollector : public ProgressBar {
 public:
  float dY = 30;

  void OnFirstFrame() override;
  // Deletes the marks, the copies and every other child; the count becomes 0.
  void Reset() override;
  using ProgressBar::Redraw;
  void Redraw(float /*count*/, bool /*inverted*/) override { doRedraw = false; }
  using ProgressBar::AddCount;
  // Stacks a copy of proto, unless the index count + 1 is crossed out.
  void AddCount(engine::Object* proto) override;
};

}  // namespace game
