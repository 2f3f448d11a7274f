/*
 * Derives the step between items from the gap between the two prototypes, so a larger maximum
 * packs them closer.
 */
#include "game/framework/progress/ProgressTimer.h"

#include "engine/core/Object.h"

namespace game {

engine::Vec3 ProgressTimer::getDV() {
  if (!protoOn || !protoOff || maxCount < 1) return dv;
  // A nonzero offset is kept for later calls. An offset of (30, 40) has length 50, so maximum 10
  // gives a step of 5.
  if (protoDV == engine::Vec2{0, 0}) protoDV = protoOff->localPosition().xy() - protoOn->localPosition().xy();
  return {protoDV.length() / static_cast<float>(maxCount), 0, 0};
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressTimer, game::ProgressBar, "ProgressTimer") {
  t.setting("protoDV", &game::ProgressTimer::protoDV);
}
