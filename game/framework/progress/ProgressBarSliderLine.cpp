/*
 * Shows a count by stretching a filler along x, each time from the scale recorded in OnCreated and
 * not from the last result.
 */
#include "game/framework/progress/ProgressBarSliderLine.h"

#include "engine/core/Object.h"

namespace game {

void ProgressBarSliderLine::OnCreated() {
  if (!filler && !object().children().empty()) filler = object().children().front();
  if (filler) scaleBase = filler->localScale();
}

void ProgressBarSliderLine::Redraw(float count, bool inverted) {
  doRedraw = false;
  if (!filler || maxCount < 1) return;
  const float p = fraction(count);
  // With base x 2 and p 0.25 the x scale is 0.5, inverted 1.5.
  filler->setLocalScale({(inverted ? 1 - p : p) * scaleBase.x, scaleBase.y, scaleBase.z});
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarSliderLine, game::ProgressBar, "ProgressBarSliderLine") {
  t.setting("filler", &game::ProgressBarSliderLine::filler);
}
