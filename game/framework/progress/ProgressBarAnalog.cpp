/*
 * Draws the count by turning one arrow instead of copying items; counting and the timing of
 * redraws come from the base class.
 */
#include "game/framework/progress/ProgressBarAnalog.h"

#include <cmath>

#include "engine/core/Object.h"

namespace game {

void ProgressBarAnalog::Redraw(float count, bool /*inverted*/) {
  doRedraw = false;
  if (!arrow) arrow = findWithNameDeep(arrowName);
  if (!arrow || maxCount < 1) return;
  const float a = angleMin + fraction(count) * (angleMax - angleMin);
  // Brings the angle into 0 to 360: with the default limits a full bar gives -45, which becomes
  // 315.
  float z = std::fmod(-a, 360.0f);
  if (z < 0) z += 360.0f;
  const engine::Vec3 e = arrow->eulerAngles();
  arrow->setEulerAngles({e.x, e.y, z});
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarAnalog, game::ProgressBar, "ProgressBarAnalog") {
  using T = game::ProgressBarAnalog;
  t.setting("angleMin", &T::angleMin);
  t.setting("angleMax", &T::angleMax);
  t.setting("arrowName", &T::arrowName);
  t.setting("arrow", &T::arrow);
}
