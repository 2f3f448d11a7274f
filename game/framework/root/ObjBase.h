#pragma once
// The base of nearly every scene component of the game: lookups of descendants
// by name, the upward message send that reaches the root's router, sound
// playback with a shared guard against the same clip twice in a row, alpha and
// clip-animation helpers, a recursive freeze and the deep delete.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/data/AudioData.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ObjBase : public engine::Component {
 public:
  // Settings.
  bool ignoreFreeze = false;  // freeze/unfreeze leave this component and its subtree alone
  bool free = false;          // answered by isFree(); no code sets it

  // State.
  bool frozen = false;        // set by freeze(), cleared by unfreeze()
  bool isFlipped = false;     // toggled by flip()
  engine::Handle<engine::SoundSource> audioSource;
  std::vector<AnimationData> animDataList;

  // Process-wide state (tests reset it with ResetForTests).
  static bool mute;                          // nothing plays while set
  static engine::Handle<engine::Object> Root;  // the persistent "Root" object
  static std::vector<AudioData> audioList;   // clips started during the last 0.25 s
  static constexpr double kSameClipWindow = 0.25;

  // Hooks.
  virtual void OnPause(bool pause);
  // Every message the root broadcasts.
  virtual void CatchMessage(const std::string& message);
  virtual void onFreeze();
  virtual void onUnfreeze();

  // Descendant lookup. The starting object itself is never tested.
  engine::Object* findWithNameDeep(const std::string& findName) const;
  static engine::Object* findWithNameDeep(engine::Object* objParent, const std::string& findName);
  // Every match depth first; the inside of a match is not searched further.
  static std::vector<engine::Object*> findWithNameDeepArray(engine::Object* objParent, const std::string& findName);
  // The same matches; empty when there is none.
  std::vector<engine::Object*> findWithNameDeepSet(const std::string& findName) const;
  static std::vector<engine::Object*> findWithNameDeepSet(engine::Object* objParent, const std::string& findName);
  // Direct children in order (empty for none).
  std::vector<engine::Object*> GetChildsList() const;
  static std::vector<engine::Object*> GetChildsList(engine::Object* objParent);
  // Direct children of the first descendant named containerName (empty when missing).
  static std::vector<engine::Object*> GetChildsList(engine::Object* parentObj, const std::string& containerName);
  std::vector<engine::Object*> GetChilds() const { return GetChildsList(); }
  static std::vector<engine::Object*> GetChilds(engine::Object* parentObj) { return GetChildsList(parentObj); }
  static std::vector<engine::Object*> GetChilds(engine::Object* parentObj, const std::string& containerName) {
    return GetChildsList(parentObj, containerName);
  }
  // Number of all descendants at every depth.
  int getChildCount() const;
  static int GetChildCount(engine::Object* obj);
  static engine::Object* findObjectById(engine::Object* objParent, uint64_t id);
  static engine::Object* findObjectById(const std::vector<engine::Object*>& objs, uint64_t id);

  // Messages. SendMessage climbs from this object to the router ("MessageManager"
  // of each component of the object and its ancestors); no receiver is required.
  void SendMessage(const std::string& message);
  // Straight to the root's router, making the root when needed.
  static void SendMessageUp(const std::string& message);
  // Broadcast down the root's tree as CatchMessage, making the root when needed.
  static void SendMessageDown(const std::string& message);
  // Makes the object "Root" with its ROOT component in the current world when
  // there is none (World::current()).
  static void initROOT();
  static void initROOT(engine::World& world);

  // Sound.
  engine::SoundSource* GetAudioSource();
  // The source's current clip, under the same-clip guard; nullptr when nothing started.
  engine::SoundSource* playAudio();
  engine::SoundSource* playAudio(const engine::SoundRef& clip);
  engine::SoundSource* playAudio(const std::vector<engine::SoundRef>& clips);
  // A clip by resource name ("sounds/tap"); nullptr when it does not exist.
  engine::SoundSource* playAudio(const std::string& clipName);
  static engine::SoundSource* PlayAudio(engine::Object* obj, const engine::SoundRef& clip);
  bool IsAudioPlaying() const;

  // Alpha of every tintable on the object and all its descendants.
  static void SetAlpha(engine::Object* obj, float a);
  void SetAlpha(float a) { SetAlpha(&object(), a); }
  // Alpha down the first-child chain; 1 when the chain has nothing tinted.
  static float GetAlpha(engine::Object* obj);
  float GetAlpha() const { return GetAlpha(&object()); }
  // Calls "Redraw" on the components of the object and its descendants (the
  // atlas and quad sprites answer it).
  void RedrawSprite() { RedrawSprite(&object()); }
  static void RedrawSprite(engine::Object* obj);

  // Clip animations.
  static void SetAnimation(engine::ClipAnimation* anime, const engine::ClipRef& clip);
  static void PlayAnimation(engine::ClipAnimation* anime, const engine::ClipRef& clip, double duration);
  static void PlayAnimation(engine::ClipAnimation* anime, const engine::ClipRef& clip) {
    PlayAnimation(anime, clip, -1);
  }
  static void SetAnimationSpeed(engine::ClipAnimation* anime, float speed);
  void playAnimation(const engine::ClipRef& clip);
  // A clip of the set, drawn from that set's own shuffle bag.
  void playAnimation(const std::vector<engine::ClipRef>& clips);
  AnimationData* getAnimData(const std::vector<engine::ClipRef>& clips);

  // Freeze: this component, then the ObjBase components of each child, and so on.
  void freeze();
  void unfreeze();

  // Deletes the object tree at once.
  void Delete() { Delete(&object()); }
  static void Delete(engine::Object* obj);

  void flip() { flip(&object()); }
  void flip(engine::Object* obj);
  bool flipped() const { return isFlipped; }
  bool isFree() const { return free; }
  // Whether a world point lies on this object (box collider, else a ray from the main camera).
  bool PointInRange(engine::Vec3 pos);

  // Key/value pairs from a flat list; empty with an error line for an odd count.
  static std::vector<std::pair<std::string, std::string>> Hash(const std::vector<std::string>& args);
  static std::string invertString(const std::string& str);
  // 1234567 -> "1 234 567".
  static std::string intToString(long long n);

  // Clears the process-wide state (mute, Root, audioList).
  static void ResetForTests();

 private:
  // The clip sets of animDataList, by identity of the caller's array.
  std::vector<const std::vector<engine::ClipRef>*> animDataKeys_;
};

}  // namespace game
