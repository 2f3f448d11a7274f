#pragma once
// The sound service of a world: loads clips by resource name, owns the link to
// the mixer and keeps the playing sources' mixer channels in step with them.
// Play state always follows the game clock, so a clip "ends" after its length
// whether or not a device plays it; without a device (or headless) nothing is heard.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/World.h"

namespace engine {

class SoundSource;

// The process-wide mixer: opened by the first world that needs sound, closed
// with the last one.
class MixerDevice {
 public:
  static std::shared_ptr<MixerDevice> acquire();
  ~MixerDevice();
  // True when the mixer is open (on a real device or the silent stand-in).
  bool open() const { return open_; }
  // True when a real device was opened (not the silent stand-in).
  bool audible() const { return audible_; }
  int frequency() const { return frequency_; }
  int bytesPerFrame() const { return bytesPerFrame_; }

  // Headless runs never ask for a real device: the mixer opens on the silent
  // stand-in driver. Takes effect the next time the mixer opens.
  static void setHeadless(bool headless);
  static bool headless();

  // Which source owns a mixer channel (0: none); main thread only.
  static uint64_t channelOwner(int channel);
  static void setChannelOwner(int channel, uint64_t owner);

 private:
  MixerDevice();
  bool open_ = false;
  bool audible_ = false;
  int frequency_ = 0;
  int bytesPerFrame_ = 0;
};

class Audio : public Service {
 public:
  explicit Audio(World& world);
  ~Audio() override;

  // A clip by resource name ("sounds/tap", with or without ".wav" / ".ogg");
  // nullptr (with one log line per name) when it cannot be loaded.
  std::shared_ptr<SoundClip> clip(std::string_view name);
  const MixerDevice& device() const { return *device_; }

  // Internal: sources that play register here until they stop.
  void track(SoundSource* source);
  void update();

 private:
  World& world_;
  std::shared_ptr<MixerDevice> device_;
  std::map<std::string, std::shared_ptr<SoundClip>, std::less<>> clips_;
  std::vector<Handle<SoundSource>> playing_;
  World::HookId hook_ = 0;
};

}  // namespace engine
