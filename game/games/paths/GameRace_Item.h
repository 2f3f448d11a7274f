#pragma once
// One item of the race on its way: it appears at its start point, fades in,
// grows and rushes toward the lower edge of the screen with an ease-in, its
// sideways offset growing tenfold. When it comes down to the racer's height it
// reports once, then fades out passing in front of the racer, and is deleted
// at the end of its travel (or starts again with autoLoop).
#include <cstdint>
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/ObjBase.h"

namespace game {

class GameRace_Item : public ObjBase {
 public:
  std::function<void(int64_t)> onCompleteAction;
  engine::Handle<engine::Object> racer;
  engine::Vec3 scaleStart{0, 0, 0};
  float alphaStart = 0;
  float alphaRiseRate = 0.5f;
  bool autoLoop = false;
  float goTime = 5;

  // The travel time from a speed: half the visible height over it.
  void setSpeed(float speed);

  void OnFirstFrame() override;
  void OnFrame() override;
  void Go();
  void onComplete();

  bool checked() const { return yCheckDone; }

 private:
  bool yCheckDone = false;
  double startTime = -1;
  engine::Vec3 posTo;
  engine::Vec3 posFrom;
  engine::Vec3 scaleTo{1, 1, 1};
};

}  // namespace game
