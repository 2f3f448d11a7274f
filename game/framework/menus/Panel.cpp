/*
 * Keeps isOn in step with the show and hide triggers, so that repeated calls do not fire a trigger
 * twice; without an animator the flag and the callback still work.
 */
#include "game/framework/menus/Panel.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

engine::Animator* Panel::GetAnimator() {
  if (!animator) animator = object().getComponent<engine::Animator>();
  return animator.get();
}

void Panel::Show() {
  if (isOn) return;
  isOn = true;
  if (engine::Animator* a = GetAnimator()) a->setTrigger("show");
}

void Panel::Hide(std::function<void(Panel*)> onComplete) {
  if (!isOn) return;
  if (engine::Animator* a = GetAnimator()) a->setTrigger("hide");
  isOn = false;
  // The wait's id is not kept, so calling Show within the half second does not stop onComplete.
  waitSeconds(kHideTime, [this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(this);
  });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::Panel, engine::Component, "Panel") {
  t.setting("animator", &game::Panel::animator);
  t.call("Show", &game::Panel::Show);
  t.callWith("Hide", engine::ArgKind::None, [](game::Panel& p, const engine::CallArg&) { p.Hide(); });
}
