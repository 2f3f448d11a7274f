/*
 * Shows a count by moving a pointer sideways: Redraw replaces only the local x, so the pointer
 * keeps its y and z.
 */
#include "game/framework/progress/ProgressBarSlider.h"

#include "engine/core/Object.h"

namespace game {

void ProgressBarSlider::OnCreated() {
  if (!pointer && !object().children().empty()) pointer = object().children().front();
}

void ProgressBarSlider::Redraw(float count, bool /*inverted*/) {
  doRedraw = false;
  if (!pointer || maxCount < 1) return;
  engine::Vec3 p = pointer->localPosition();
  // With scaleWidth 100 and maximum 10, count 0 gives -50, 5 gives 0 and 10 gives 50.
  p.x = scaleWidth * count / static_cast<float>(maxCount) - scaleWidth / 2;
  pointer->setLocalPosition(p);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarSlider, game::ProgressBar, "ProgressBarSlider") {
  using T = game::ProgressBarSlider;
  t.setting("scaleWidth", &T::scaleWidth);
  t.setting("pointer", &T::pointer);
}
