#pragma once
// A sound loaded by resource name ("sounds/tap"): its length and, when the
// mixer is open, its decoded samples.
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class MixerDevice;

class SoundClip {
 public:
  SoundClip(std::string name, double length, Mix_Chunk* chunk, std::shared_ptr<MixerDevice> device);
  ~SoundClip();
  SoundClip(const SoundClip&) = delete;
  SoundClip& operator=(const SoundClip&) = delete;

  const std::string& name() const { return name_; }
  // Seconds.
  double length() const { return length_; }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::string name_;
  double length_;
  Mix_Chunk* chunk_;
  std::shared_ptr<MixerDevice> device_;  // outlives the chunk
};

}  // namespace engine
