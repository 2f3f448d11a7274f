#pragma once
// Race markers along a horizontal track: the direct children (in the order of
// the numbers in their names) move to the x of their values; the leader is
// drawn large, the others small. The track runs from the first marker's
// starting x to its mirror image on the other side of the origin.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class ProgressFishki : public ObjBase {
 public:
  float maxValue = 100;     // the value at the track's end
  float scaleFirst = 1;     // the leader's scale
  float scaleOthers = 0.5f;
  std::vector<engine::Handle<engine::Object>> fishki;  // the markers
  engine::Vec3 startPos{0, 0, 0};                      // the first marker's place at set-up

  void OnCreated() override;
  // Collects the markers and the track's start.
  void Init();
  // startPos.x + clamp(v / maxValue, 0, 1) * 2 |startPos.x|.
  float getX(float v) const;
  void SetValues(const std::vector<float>& values);
};

}  // namespace game
