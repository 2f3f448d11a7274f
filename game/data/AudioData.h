#pragma once
// Entries of the base scene component's shared lists: a recently started
// sound clip, and a set of animation clips with its shuffle bag.
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"

namespace game {

struct AudioData {
  engine::SoundRef clip;  // the clip that was started
  float startTime = 0;    // engine time in seconds when it was started
};

struct AnimationData {
  std::vector<engine::ClipRef> clips;  // the set
  Randomizer rnd{0};                   // over the positions 0 .. clips - 1
};

}  // namespace game
