/*
 * Shows one child copy of a template at a time and replaces it when a matching message arrives.
 * After the first frame each switch goes through updateState, which deletes the old copy, makes
 * the new one and restarts the timer. The frame update advances that timer and uses the same path
 * to go back to the base look.
 */
#include "game/behaviours/ObjectStates.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

engine::Object* copyTemplateOnto(engine::Object& owner, const std::string& templateName, bool ownerScale,
                                 const char* who) {
  engine::World& world = owner.world();
  if (templateName.empty() || !world.templateExists(templateName)) {
    engine::log::warningOnce(std::string(who) + ": \"" + owner.name() + "\" has no template \"" + templateName +
                             "\"; nothing shown");
    return nullptr;
  }
  engine::Object* copy = world.instantiate(templateName);
  if (!copy) return nullptr;
  copy->setPosition(owner.position());
  copy->setRotation(owner.rotation());
  if (ownerScale) copy->setLocalScale(owner.localScale());
  // Parenting comes last and keeps the world placement, so the position and rotation set above
  // still hold under the owner.
  copy->setParent(&owner, true);
  return copy;
}

// ---- ObjectStates -----------------------------------------------------------------

size_t ObjectStates::pairedCount() const { return std::min(stateNames.size(), stateSwitchMessages.size()); }

engine::Object* ObjectStates::getState(const std::string& stateName) {
  return copyTemplateOnto(object(), stateName, false, "ObjectStates");
}

void ObjectStates::OnFirstFrame() {
  if (stateNames.size() != stateSwitchMessages.size())
    engine::log::warning("ObjectStates: \"" + object().name() + "\" has " + std::to_string(stateNames.size()) +
                         " looks but " + std::to_string(stateSwitchMessages.size()) +
                         " switch messages; only the first " + std::to_string(pairedCount()) + " pairs are used");
  engine::Object* placeholder = object().children().empty() ? state.get() : object().children().front();
  if (placeholder) Delete(placeholder);
  state = getState(baseStateName);
  currentStateName = baseStateName;
}

void ObjectStates::updateState(const std::string& stateName) {
  if (engine::Object* old = state.get()) Delete(old);
  state = getState(stateName);
  // The name is recorded even when no copy could be made, so a look with a missing template shows
  // nothing until the timer brings back the base look.
  currentStateName = stateName;
  dTime = 0;
}

void ObjectStates::CatchMessage(const std::string& message) {
  const std::string* chosen = nullptr;
  // The search does not stop at a match, so if two entries share a message, the last one wins.
  // Empty entries match nothing.
  for (size_t i = 0; i < pairedCount(); ++i)
    if (!stateSwitchMessages[i].empty() && stateSwitchMessages[i] == message) chosen = &stateNames[i];
  // updateState takes a reference, so a copy is passed to keep the name independent of the list
  // during the switch.
  if (chosen) updateState(std::string(*chosen));
}

void ObjectStates::OnFrame() {
  dTime += static_cast<float>(world().deltaTime());
  // The base look has no time limit. A stateDuration of 0 ends any other look at the next frame
  // update.
  if (currentStateName != baseStateName && dTime >= stateDuration) updateState(baseStateName);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectStates, game::ObjBase, "ObjectStates") {
  t.setting("baseStateName", &game::ObjectStates::baseStateName);
  t.setting("stateNames", &game::ObjectStates::stateNames);
  t.setting("stateSwitchMessages", &game::ObjectStates::stateSwitchMessages);
  t.setting("stateDuration", &game::ObjectStates::stateDuration);
  t.setting("state", &game::ObjectStates::state);
  t.setting("currentStateName", &game::ObjectStates::currentStateName);
  t.setting("dTime", &game::ObjectStates::dTime);
  t.call("updateState", &game::ObjectStates::updateState);
}
