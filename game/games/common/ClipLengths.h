#pragma once
// How long a sound or an animation clip lasts, for games that time their next
// step by it: 0 for an empty or unknown one.
#include "engine/core/Resources.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

class ClipLengths {
 public:
  ClipLengths() = delete;
  static double sound(engine::World& world, const engine::SoundRef& clip);
  // The clip on the object's clip animation (added to it when missing).
  static double clip(engine::Object* obj, const engine::ClipRef& clip);
};

}  // namespace game
