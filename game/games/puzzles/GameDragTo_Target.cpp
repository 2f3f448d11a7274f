/*
 * Marks one target as reached and, where an animator is available, starts its reaction; the game
 * that owns the target judges the drop and reads isActivated.
 */
#include "game/games/puzzles/GameDragTo_Target.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void GameDragTo_Target::Activate() {
  if (!actionAnimator) actionAnimator = engine::Handle<engine::Animator>(object().getComponent<engine::Animator>());
  // Without an animator or a trigger name the reaction is skipped, but the target still counts as
  // activated.
  if (engine::Animator* a = actionAnimator.get(); a && !actionTrigger.empty()) a->setTrigger(actionTrigger);
  isActivated = true;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameDragTo_Target, engine::Component, "GameDragTo_Target") {
  using T = game::GameDragTo_Target;
  t.setting("item", &T::item);
  t.setting("actionAnimator", &T::actionAnimator);
  t.setting("actionTrigger", &T::actionTrigger);
  t.setting("actionAudio", &T::actionAudio);
}
