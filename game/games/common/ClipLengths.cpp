/*
 * Looks up clip lengths in seconds through the audio service or the object's clip animation.
 */
#include "game/games/common/ClipLengths.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

double ClipLengths::sound(engine::World& world, const engine::SoundRef& clip) {
  if (clip.empty()) return 0;
  auto c = world.service<engine::Audio>().clip(clip.name);
  return c ? c->length() : 0;
}

double ClipLengths::clip(engine::Object* obj, const engine::ClipRef& clip) {
  if (!obj || clip.empty()) return 0;
  // Asking for a length can change the object: the component and the clip are added if missing,
  // since the length is read from the clip's state there, and both stay afterwards.
  auto* anime = obj->getOrAddComponent<engine::ClipAnimation>();
  if (!anime->hasClip(clip.name) && !anime->addClip(clip.name)) return 0;
  auto* state = anime->state(clip.name);
  return state ? state->length() : 0;
}

}  // namespace game
