#pragma once
// A hidden thing that the walker takes with its own clip and sound.
#include "engine/core/Resources.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class GameHiddenObjects_Item : public TouchObject {
 public:
  engine::ClipRef takeAnimationClip;  // played on the walker; its length is the take's
  engine::SoundRef takeAudioClip;
};

}  // namespace game
