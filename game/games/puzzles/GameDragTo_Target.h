#pragma once
// A target of the drag-onto-targets game: it accepts one item object; when
// that item is dropped on it the target plays its sound (on the game's audio),
// sets its reaction trigger and counts as activated.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

namespace engine {
class Animator;
}

namespace game {

class GameDragTo_Target : public engine::Component {
 public:
  // ---- Settings ----
  engine::ObjectRef item;                      // the one item this target accepts
  engine::Handle<engine::Animator> actionAnimator;  // the target's own when unset
  std::string actionTrigger = "action";
  engine::SoundRef actionAudio;

  // ---- State ----
  bool isActivated = false;

  void Activate();
};

}  // namespace game
