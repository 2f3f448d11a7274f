#pragma once
// Skating to a pointer: each round a pointer fades in at a random free spot
// of the rink and the skater must be pushed to it before the round's time
// runs out; running out of time is a mistake. `maxCount` rounds make the
// level, `maxFailCount` mistakes fail it.
#include <vector>

#include "engine/core/Math.h"
#include "game/data/Randomizer.h"
#include "game/games/arcade/SkatingGame.h"

namespace game {

class GameSkating : public SkatingGame {
 public:
  // The most spots tried for a free one; the last is used when none is free.
  static constexpr int kSpotTries = 100;

  // ---- Settings ----
  std::vector<engine::ClipRef> playerJumpClips;
  std::vector<engine::SoundRef> playerJumpAudios;
  engine::SoundRef playerFailAudio;
  std::string pointerName = "POINTER";
  float pointerRadius = 50;
  engine::Rect rinkRange{-200, -200, 400, 400};

  engine::ObjectRef pointer;

  void Init() override;
  void Update_This() override;

  // No collider within `pointerRadius` of the point, as seen by the camera.
  bool isClear(engine::Vec3 pos);

 protected:
  void StartRound() override;
  void StopRound();
  void playerJump();

 private:
  Randomizer rndPlayerClips{0};
  bool rndClipsMade_ = false;
};

}  // namespace game
