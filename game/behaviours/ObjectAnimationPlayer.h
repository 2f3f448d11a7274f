#pragma once
// Plays a character's clips one after another from a queue. Each queued item
// may carry a callback; it runs exactly once, in the first frame in which the
// object's clip animation no longer plays (its clip ended or was stopped,
// also when a later non-queued Play interrupted it), and always before the
// next item's clip starts. Taps play the clips in turn from clip 0; a
// broadcast equal to messagesToStart[i] plays clip i.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/touch/TouchObject.h"

namespace engine {
class ClipAnimation;
}

namespace game {

class ObjectAnimationPlayer : public TouchObject {
 public:
  struct ListItem {
    int index = 0;
    std::function<void()> action;
  };

  // Settings.
  std::vector<engine::SoundRef> audioClips;     // sound for clip i (may be shorter, or hold empty entries)
  std::vector<engine::ClipRef> clips;           // the clips, by index
  std::vector<std::string> messagesToStart;     // entry i starts clip i

  // State.
  std::optional<ListItem> currItem;             // playing or played last
  std::deque<ListItem> itemsList;               // waiting, first in first out
  engine::Handle<engine::ClipAnimation> anime;
  int n = 0;                                    // last requested index (after a tap: the next tap's)

  void OnCreated() override;
  void CatchMessage(const std::string& message) override;
  void onTapAction() override;
  void Update_This() override;

  void Play(int clipIndex) { Play(clipIndex, nullptr, false); }
  void Play(int clipIndex, std::function<void()> onCompleteAction) { Play(clipIndex, std::move(onCompleteAction), true); }
  void Play(int clipIndex, std::function<void()> onCompleteAction, bool queue);
  void Stop();
  bool IsPlaying() const;
  int GetPlayingIndex() const { return n; }
  // The clip at index n; an empty reference when n is outside the list.
  engine::ClipRef GetPlayingClip() const;
  void SetAnimationSpeed(float speed);
};

}  // namespace game
