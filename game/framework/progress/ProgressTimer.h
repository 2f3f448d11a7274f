#pragma once
// A row of fixed length: the base's items spread over the distance between
// the two prototypes, whatever the maximum.
#include "engine/core/Math.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

class ProgressTimer : public ProgressBar {
 public:
  engine::Vec2 protoDV{0, 0};  // the off prototype's offset from the on one; found while zero

  // Along x: |protoDV| / maximum, with both prototypes and a maximum; else dv.
  engine::Vec3 getDV() override;
};

}  // namespace game
