#pragma once
// The catcher's mover of the flying-items game: one step of `dv` per tap of
// its left or right button or arrow key, within `range`; a step asked for
// while one runs is ignored. It may turn the catcher to face its steps, or
// after each step to face the middle of the screen.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class GameItemsCatch_Jumper : public ObjBase {
 public:
  // ---- Settings ----
  std::vector<engine::SoundRef> onActionAudios;
  engine::Vec3 dv{100, 0, 0};
  engine::Rect range{-512, -384, 1024, 768};  // a width or height of 0: no limit on that axis
  float time = 1;
  bool toFlip = false;
  bool flipOnX = false;
  std::string buttonLeft = "button-left";
  std::string buttonRight = "button-right";

  bool isMoving() const { return moving_; }
  bool flippedNow() const { return flipped_; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void onLeft();
  void onRight();
  void goTo(engine::Vec3 pos);
  void goToComplete();

 private:
  engine::Handle<engine::ClipAnimation> anime;
  bool moving_ = false;
  Randomizer rndAudio{0};
  bool flipped_ = false;
};

}  // namespace game
