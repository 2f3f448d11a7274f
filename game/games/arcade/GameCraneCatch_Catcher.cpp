/*
 * Turns a grab into an animation trigger plus a timed wait, with the wait's id doubling as the
 * busy mark. The end comes from catchTime and not from the animation, so the two have to be tuned
 * together.
 */
#include "game/games/arcade/GameCraneCatch_Catcher.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void GameCraneCatch_Catcher::trigger(const char* name) {
  if (engine::Animator* a = object().getComponent<engine::Animator>()) a->setTrigger(name);
}

void GameCraneCatch_Catcher::Catch(std::function<void()> onComplete) {
  if (grab != 0) return;
  onCatchComplete = std::move(onComplete);
  grab = waitSeconds(catchTime, [this] {
    // Cleared before the callback so that it may start a new grab; the local copy keeps the
    // running function alive if that replaces onCatchComplete.
    grab = 0;
    if (auto done = onCatchComplete) done();
  });
  trigger("catch");
}

void GameCraneCatch_Catcher::Idle() { trigger("idle"); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCraneCatch_Catcher, game::ObjBase, "GameCraneCatch_Catcher") {
  using T = game::GameCraneCatch_Catcher;
  t.setting("catchCore", &T::catchCore);
  t.setting("catchTime", &T::catchTime);
}
