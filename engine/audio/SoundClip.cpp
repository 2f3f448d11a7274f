#include "engine/audio/SoundClip.h"

#include <SDL_mixer.h>

namespace engine {

SoundClip::SoundClip(std::string name, double length, Mix_Chunk* chunk, std::shared_ptr<MixerDevice> device)
    : name_(std::move(name)), length_(length), chunk_(chunk), device_(std::move(device)) {}

SoundClip::~SoundClip() {
  // Freeing a chunk halts the channels that play it.
  if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine
