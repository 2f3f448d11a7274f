/*
 * Decides whether a tap on a quest item is passed on through onTap, from its done flag and the
 * state of the items it requires.
 */
#include "game/games/puzzles/GameQuest_Item.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/games/puzzles/GameQuest_Person.h"

namespace game {

bool GameQuest_Item::IsReady() const {
  // With no requirements the item is ready at once, and an empty handle in the list is passed
  // over. Only direct requirements are looked at, not the requirements of those items.
  for (const auto& h : itemsRequired)
    if (h && !h->IsDone()) return false;
  return true;
}

void GameQuest_Item::SetDone(bool done) {
  isDone = done;
  // Colliders are switched off here but not switched on again when done is false.
  if (done && disableColliderOnDone)
    for (auto* c : object().getComponents<engine::Collider>()) c->setEnabled(false);
  engine::log::info(object().name() + " isDone=" + (done ? "True" : "False"));
}

void GameQuest_Item::onTapAction() {
  engine::log::info(object().name() + " tapped, isEnabled=" + (IsEnabled() ? "True" : "False") +
                    " isDone=" + (isDone ? "True" : "False"));
  // An item that is not ready still passes the tap on unless notReadyDisabled is set: the
  // character has to walk there for the not-ready message to appear.
  if (onTap && !isDone && (!notReadyDisabled || IsReady())) onTap(*this);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameQuest_Item, game::TouchObject, "GameQuest_Item") {
  using I = game::GameQuest_Item;
  t.setting("message_notready_key", &I::message_notready_key);
  t.setting("message_ready_key", &I::message_ready_key);
  t.setting("point", &I::point);
  t.setting("person", &I::person);
  t.setting("person_trigger", &I::person_trigger);
  t.setting("person_item", &I::person_item);
  t.setting("action", &I::action);
  t.setting("action_duration", &I::action_duration);
  t.setting("itemsRequired", &I::itemsRequired);
  t.setting("notReadyDisabled", &I::notReadyDisabled);
  t.setting("disableColliderOnDone", &I::disableColliderOnDone);
  t.setting("actionSound", &I::actionSound);
  t.setting("notReadySound", &I::notReadySound);
}
