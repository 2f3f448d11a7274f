#pragma once
// Music and sound.
//
// SoundManager: the one persistent music player, the object "SOUND MANAGER"
// under "Root". Every screen hands it its music when created; the player keeps
// a clip that already plays and otherwise fades the old music out (fadeSpeed
// volume units a second) and starts the new one at the music volume. Screens
// and menus lower that volume while a voice line plays (setVolume) and raise it
// again afterwards; muting fades the music out and keeps the clip to resume.
// The fades are the player's own per-frame step, so a setVolume during a fade
// takes effect at once and the fade goes on from there.
//
// SFX: a one-shot visual and sound effect. AudioClipSet: a set of clips of
// which one is played at random, never the same twice in a row. AudioPlayer: a
// queue of clips with completion actions: each clip plays after its delay, and
// its action runs once it has ended.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/core/ValueTraits.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class SoundManager : public ObjBase {
 public:
  static constexpr const char* kObjectName = "SOUND MANAGER";

  // The clip waiting to start once the current one has faded out.
  engine::SoundRef newClip;
  // The clip to resume when the player is unmuted.
  engine::SoundRef stopedClip;
  // Volume change per second of the fades.
  float fadeSpeed = 1;
  // The music volume: fades rise up to it and new clips start at it (the source plays 2 as 1).
  float maxVolume = 2;
  // The current music is to fade out.
  bool endSound = false;
  bool muteManager = false;
  // Sent upward once the pending change has taken place; empty: nothing.
  std::string onStartMessage;

  // The one player; null until init (and once its world is gone).
  static engine::Handle<SoundManager> MANAGER;
  // True from the moment a clip starts until the music stops or ends.
  static bool muteSounds;

  // Makes the root (when missing) and the player under it when there is no live player.
  static void init();
  static void ResetForTests();

  void OnCreated() override;
  void OnFrame() override;

  // Asks for `clip` as the music (none: fade out and stop). Clips compare by name.
  void startSound(const engine::SoundRef& clip);
  void startSound(const engine::SoundRef& clip, const std::string& onStartMessage);
  // Resumes stopedClip.
  void startSound();
  void stopSound();
  // The music volume, applied at once.
  void setVolume(float volume);
  void Mute();
  void Unmute();
  bool isMuted() const { return muteManager; }

  // The player's sound source.
  engine::SoundSource* source();
};

class SFX : public ObjBase {
 public:
  bool fade = false;
  engine::EaseType fadeEaseType = engine::EaseType::easeInExpo;
  engine::SoundRef onActivateAudio;

  // The object's clip animation, looked up once.
  engine::ClipAnimation* getAnime();
  // Shows the object, plays its default clip from the start, fades it out when
  // `fade` is set (over the clip's length, or 0.5 s without one) and plays the sound.
  void Activate();

 private:
  engine::Handle<engine::ClipAnimation> anime;
  bool animeLooked = false;
};

// A set of clips played on an ObjBase's object, one drawn from a shuffle bag.
struct AudioClipSet {
  std::vector<engine::SoundRef> audioClips;
  engine::Handle<ObjBase> objBase;
  std::optional<Randomizer> randomizer;  // made on the first Play

  // Plays a drawn clip unless the object's source already plays.
  void Play();
  void Stop();
};

class AudioPlayer : public ObjBase {
 public:
  struct ListItem {
    engine::SoundRef clip;
    std::function<void()> action;
    float delay = 0;
  };

  static engine::Handle<AudioPlayer> audioPlayer;

  std::optional<std::vector<ListItem>> audioList;
  std::optional<ListItem> currItem;
  // When the current item's clip is due (its delay after it was taken), and whether it has started.
  double currStart = 0;
  bool currStarted = false;

  // Queues on the one player (added to "Root" when there is none).
  static void PlayAudio(const engine::SoundRef& clip, std::function<void()> action, float delayBefore);
  void playAudio(const engine::SoundRef& clip, std::function<void()> action, float delayBefore);
  void clearAudioList();
  static void ResetForTests();

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace game

namespace engine {
// {"audioClips": ["sounds/a", ...], "objBase": <object>} in scene files.
template <>
struct ValueTraits<game::AudioClipSet> {
  static bool read(game::AudioClipSet& v, const Json& j, ReadContext& ctx, const std::string& ptr, std::string& err);
  static void write(const game::AudioClipSet& v, WriteContext& ctx, Json& out);
};
}  // namespace engine
