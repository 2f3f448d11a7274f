#pragma once
// The per-object player of clips: clips added by name, one current clip, and
// per clip a play state (time, speed, wrap mode). One clip plays at a time;
// the pose is set in the animation phase of each frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"

namespace engine {

class ClipAnimation : public Component {
 public:
  struct State {
    std::shared_ptr<const AnimationClip> clip;
    double time = 0;     // seconds into the clip
    float speed = 1;     // negative plays backward, 0 holds
    WrapMode wrap = WrapMode::once;
    bool playing = false;
    double length() const { return clip ? clip->length : 0.0; }
    const std::string& name() const { return clip->name; }
    // The clip's curves' objects, found on first use.
    std::vector<Handle<Object>> targets;
    bool resolved = false;
  };

  // Settings.
  std::vector<ClipRef> clips;  // added at creation
  ClipRef clip;                // the current (default) clip

  void OnCreated() override;

  // Adds "clips/<name>.json"; false (logged) when it cannot be loaded.
  bool addClip(std::string_view name);
  bool hasClip(std::string_view name) const;
  State* state(std::string_view name);
  // The current clip's state; nullptr when there is none.
  State* current();
  const std::string& currentClip() const { return clip.name; }

  // Plays the current clip.
  bool play();
  // Makes the clip current (adding it when missing) and plays it; others stop.
  // A clip that stands at its end in its direction of play starts over.
  bool play(std::string_view name);
  // Stops every clip where it is.
  void stop();
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  // The frame step: moves the playing clip on and sets its pose.
  void advance(double dt);
  // Called with a clip's name in the frame step in which it plays to its end
  // (clips that play once), after its last pose is set; it may play another.
  std::function<void(const std::string&)> onEnded;
  // Sets the pose of a clip's state at its time.
  void sample(State& s);

 private:
  std::vector<std::unique_ptr<State>> states_;
};

// Runs every clip animation of a world in the animation phase.
class ClipAnimations : public Service {
 public:
  explicit ClipAnimations(World& world);
  ~ClipAnimations() override;
  void add(ClipAnimation* c) { players_.emplace_back(c); }
  // Each player moves on by its object's clock; held ones stand (World::holdLevel).
  void update();

 private:
  World& world_;
  std::vector<Handle<ClipAnimation>> players_;
  World::HookId hook_ = 0;
};

}  // namespace engine
