#pragma once
// A sound source on an object: one clip, played once or looped, with a volume
// from 0 to 1 and a pitch. No positional fading: every source is heard at its
// own volume wherever it is. A source plays on its object's clock
// (World::timeOf): a sound of a held level stands with it, its channel paused,
// and goes on after the hold; the menus' sounds and the music play on.
#include <memory>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {

class SoundSource : public Component {
 public:
  // Settings.
  SoundRef clip;        // resource name, e.g. "sounds/tap"
  float volume = 1;     // kept within 0..1 by setVolume; read clamped
  float pitch = 1;      // kept for callers; playback and its length ignore it
  bool loop = false;
  bool mute = false;    // a muted source keeps its play state but is not heard

  // Puts a clip on the source (stops the one that plays when it differs).
  void setClip(const std::string& name);
  void clearClip() { setClip({}); }
  bool hasClip() const { return !clip.empty(); }
  // The loaded clip, nullptr when there is none or it cannot be loaded.
  std::shared_ptr<SoundClip> loadedClip();
  double clipLength();

  // Plays the clip from its start; a clip that cannot be loaded does not play.
  void play();
  void stop();
  // True from play() until the clip's length has passed on its object's clock
  // (for ever when looping), or until stop().
  bool isPlaying() const;
  // Seconds into the clip that plays (wrapped when looping); 0 when stopped.
  double time() const;

  void setVolume(float v);
  float getVolume() const;
  void setPitch(float p) { pitch = p; }
  void setLoop(bool on) { loop = on; }
  void setMute(bool on);

  // True while a mixer channel plays this source.
  bool audible() const;

  void OnDisabled() override { stop(); }
  void OnRemoved() override { stop(); }

 private:
  friend class Audio;
  void syncChannel();
  void releaseChannel();
  std::shared_ptr<SoundClip> loaded_;
  std::string loadedName_;
  bool playing_ = false;
  double startTime_ = 0;
  int channel_ = -1;
  bool channelHeld_ = false;  // the channel is paused while the level is held
};

}  // namespace engine
