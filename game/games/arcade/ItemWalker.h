#pragma once
// A repair worker of the leak game: it walks, works on a leak and goes back to
// idle by itself (its animator's action states lead back to "idle").
#include <string>

#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class Animator;
}

namespace game {

class ItemWalker : public ObjBase {
 public:
  engine::SoundRef idleAudio;  // kept for the scene; never played
  engine::SoundRef walkAudio;
  engine::SoundRef actionAudio;

  // The object's animator, or null.
  engine::Animator* animator();
  // Sets the trigger on the animator; nothing without one.
  void SetTrigger(const std::string& trigger);
};

}  // namespace game
