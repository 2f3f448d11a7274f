/*
 * Forwards trigger names from the game to the animator on the same object and remembers the last
 * one. The animator is looked up at each call, and nothing is cached.
 */
#include "game/games/puzzles/GameRollTheBall_Walker.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

engine::Animator* GameRollTheBall_Walker::animator() { return object().getComponent<engine::Animator>(); }

void GameRollTheBall_Walker::SetTrigger(const std::string& trigger) {
  // Stored before the lookup, so lastTrigger answers even when there is no animator to play it.
  last_ = trigger;
  if (engine::Animator* a = animator()) a->setTrigger(trigger);
  else engine::log::warningOnce(object().name() + ": a walker without an animator shows no \"" + trigger + "\"");
}

void GameRollTheBall_Target::SetTrigger(const std::string& trigger) {
  last_ = trigger;
  // A target without an animator is allowed, so nothing is logged.
  if (auto* a = object().getComponent<engine::Animator>()) a->setTrigger(trigger);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRollTheBall_Walker, game::ObjBase, "GameRollTheBall_Walker") {
  using W = game::GameRollTheBall_Walker;
  t.setting("gateExit", &W::gateExit);
  t.setting("gateEnter", &W::gateEnter);
  t.setting("onGoAudio", &W::onGoAudio);
  t.setting("onFinishAudio", &W::onFinishAudio);
}

ENGINE_COMPONENT_NAMED(game::GameRollTheBall_Target, game::ObjBase, "GameRollTheBall_Target") {
  t.setting("gateEnter", &game::GameRollTheBall_Target::gateEnter);
}
