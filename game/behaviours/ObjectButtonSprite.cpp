/*
 * Taps, broadcasts and direct calls all end in setState, which brings the number into range,
 * stores it and shows the matching picture on the sprite.
 */
#include "game/behaviours/ObjectButtonSprite.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

void ObjectButtonSprite::OnCreated() {
  TouchObject::OnCreated();
  spr = object().getComponent<SpriteTextureMap2D>();
}

void ObjectButtonSprite::onTapAction() {
  if (enabled()) setState(stateNum + 1);
}

void ObjectButtonSprite::setState(int n) {
  // This makes the cycle: with two states, a tap in state 1 asks for 2 and gets 0. Negative
  // numbers also give 0.
  stateNum = n >= 0 && n < static_cast<int>(stateNames.size()) ? n : 0;
  // The sprite may have been added after this component.
  if (!spr) spr = object().getComponent<SpriteTextureMap2D>();
  // With an empty stateNames, state 0 has no picture either, so the index is tested again.
  if (SpriteTextureMap2D* s = spr.get(); s && stateNum < static_cast<int>(stateNames.size()))
    s->setPictureName(stateNames[static_cast<size_t>(stateNum)]);
}

void ObjectButtonSprite::CatchMessage(const std::string& message) {
  // Without a tap message, a bare "-OFF" or "-ON" would match.
  if (onTapMessage.empty()) return;
  if (message == onTapMessage + "-OFF") setState(0);
  if (message == onTapMessage + "-ON") setState(1);
}

void ObjectButtonSprite::deleteState(engine::Object* obj) {
  if (obj) Delete(obj);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectButtonSprite, game::TouchObject, "ObjectButtonSprite") {
  t.setting("stateNames", &game::ObjectButtonSprite::stateNames);
  t.setting("stateNum", &game::ObjectButtonSprite::stateNum);
  t.call("setState", &game::ObjectButtonSprite::setState);
  t.call("updateState", &game::ObjectButtonSprite::updateState);
}
