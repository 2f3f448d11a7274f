#pragma once
// A spot of dirt: a finger moving over it rubs it paler, by the distance in
// screen pixels against the spot's size; rubbed as far as its size it is
// clean, once: it disappears and, when set up for it, its children float up.
#include <functional>
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GameCleaner_Item : public TouchObject {
 public:
  std::vector<engine::SoundRef> audioActions;  // rubbing sounds
  std::function<void()> onCompleteAction;      // once, when clean
  std::function<bool()> canRub;                // unset: always; the game's: while it runs
  float finishAlpha = 0;
  float releaseChildrenHeight = 0;
  float s = 0;     // distance rubbed (screen pixels)
  float sMax = 0;  // the spot's size: the larger side of its box collider
  bool completed = false;

  void OnFirstFrame() override;
  void onSlideAction(engine::Vec2 delta) override;
  void Reset();
  void setAlphaThis(float a);
  void onComplete();

 private:
  void measure();
  Randomizer rubs_{1};
};

}  // namespace game
