/*
 * Passes animation triggers to the worker's animator, which is looked up at each call and not
 * kept, and registers the three sounds as scene settings.
 */
#include "game/games/arcade/ItemWalker.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

engine::Animator* ItemWalker::animator() { return object().getComponent<engine::Animator>(); }

void ItemWalker::SetTrigger(const std::string& trigger) {
  if (engine::Animator* a = animator()) a->setTrigger(trigger);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ItemWalker, game::ObjBase, "ItemWalker") {
  using T = game::ItemWalker;
  t.setting("idleAudio", &T::idleAudio);
  t.setting("walkAudio", &T::walkAudio);
  t.setting("actionAudio", &T::actionAudio);
}
