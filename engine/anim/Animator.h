#pragma once
// An animator: named triggers that switch between states, each state playing
// one clip on the object's clip animation. Its controller is the content file
// "animators/<name>.json":
//   {"start": "idle",
//    "states": {"idle": {"clip": "walker-idle"}, "walk": {"clip": "walker-walk", "speed": 1}},
//    "triggers": {"walk": "walk", "idle": "idle"}}
// A trigger names the state it leads to, from any state. A state may also say
//   "next": "idle"     the state it goes to by itself when its clip ends
//                      (a clip that plays once; a looping or held clip never ends)
//   "restart": true    a trigger into this state while it plays starts its clip over
// Without them a state stays when its clip ends, and a trigger into the state
// that is playing leaves it alone.
#include <map>
#include <string>
#include <string_view>

#include "engine/anim/ClipAnimation.h"

namespace engine {

class Animator : public Component {
 public:
  // Setting: the controller's name.
  std::string controller;

  void OnCreated() override;
  void OnFirstFrame() override;

  // Switches to the trigger's state and plays its clip from the start; a
  // trigger into the state that is playing leaves it alone unless the state
  // restarts. An unknown trigger is logged once and ignored.
  void setTrigger(const std::string& trigger);
  // The current state's name; empty before the first state.
  const std::string& state() const { return state_; }
  bool hasTrigger(std::string_view trigger);
  ClipAnimation* clips() const { return clips_.get(); }

 private:
  struct StateInfo {
    std::string clip;
    float speed = 1;
    std::string next;  // empty: stays at its clip's end
    bool restart = false;
  };
  bool load();
  void enter(const std::string& state);
  void clipEnded(const std::string& clip);
  bool loaded_ = false;
  bool ok_ = false;
  std::string start_;
  std::map<std::string, StateInfo, std::less<>> states_;
  std::map<std::string, std::string, std::less<>> triggers_;
  std::string state_;
  Handle<ClipAnimation> clips_;
};

}  // namespace engine
