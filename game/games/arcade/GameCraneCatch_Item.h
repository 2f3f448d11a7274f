#pragma once
// Something lying below the crane: within `radius` of the claw's grabbing
// point it is taken, and `item` (a hidden object elsewhere) shows in the claw.
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class Object;
}

namespace game {

class GameCraneCatch_Item : public ObjBase {
 public:
  engine::Handle<engine::Object> item;  // shown in the claw once taken
  engine::SoundRef catchAudio;          // played when taken
  float radius = 100;
};

}  // namespace game
