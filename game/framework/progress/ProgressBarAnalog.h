#pragma once
// A dial: the count turns an arrow between two angles.
#include <string>

#include "engine/core/Resources.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressBarAnalog : public ProgressBar {
 public:
  float angleMin = -45;          // at a count of 0
  float angleMax = 45;           // at the maximum
  std::string arrowName = "arrow";
  engine::ObjectRef arrow;       // found below the bar by arrowName when not set

  using ProgressBar::Redraw;
  // The arrow's world angle about the viewing axis becomes -(angleMin + p (angleMax - angleMin)).
  void Redraw(float count, bool inverted) override;
};

}  // namespace game
