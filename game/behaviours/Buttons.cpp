/*
 * Keeps an on/off or multi-step state for touchable buttons and puts it on screen. The stepping
 * button treats stateNum as an index into stateNames; each change of picture deletes the old state
 * object and copies a fresh template. Changes made before the first frame are only remembered, and
 * that frame then shows them. The text button works alike, but swaps a picture and a caption font
 * instead of objects.
 */
#include "game/behaviours/Buttons.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/behaviours/ObjectStates.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

// ---- ObjectButton -------------------------------------------------------------------

engine::Object* ObjectButton::getState(int n) {
  // With the default two names only 0 and 1 pass; with an empty list nothing does, and the button
  // is left without a state object.
  if (n < 0 || n >= static_cast<int>(stateNames.size())) {
    engine::log::warningOnce("ObjectButton: \"" + object().name() + "\" has no state " + std::to_string(n));
    return nullptr;
  }
  return copyTemplateOnto(object(), stateNames[static_cast<size_t>(n)], true, "ObjectButton");
}

void ObjectButton::deleteState(engine::Object* obj) {
  if (obj) Delete(obj);
}

void ObjectButton::showState() {
  deleteState(state.get());
  state = getState(stateNum);
}

void ObjectButton::OnFirstFrame() {
  // The first child gives way before the copy is made, and Init runs last so that subclasses find
  // state and started already set.
  if (!object().children().empty()) deleteState(object().children().front());
  state = getState(stateNum);
  started = true;
  Init();
}

void ObjectButton::updateState() {
  const int count = static_cast<int>(stateNames.size());
  // Two names step 0, 1, 0; the count check avoids a remainder by zero.
  stateNum = count > 0 ? (stateNum + 1) % count : 0;
  if (started) showState();
}

void ObjectButton::onTapAction() {
  updateState();
  onTap();
}

void ObjectButton::SetState(bool on) {
  // Compares on with on, not indexes: at stateNum 2, SetState(true) changes nothing.
  if (on == GetState()) return;
  stateNum = on ? 1 : 0;
  if (started) showState();
}

// ---- ObjectButtonText ---------------------------------------------------------------

void ObjectButtonText::OnFirstFrame() {
  stateOn = onAwakeOn;
  button = object().getComponent<SpriteTextureMap2D>();
  if (engine::Object* caption = findWithNameDeep("txt")) txt = caption->getComponent<ObjectText>();
  // Must be set before SetState, which would otherwise only store the value.
  found_ = true;
  SetState(stateOn);
}

void ObjectButtonText::SetState(bool on) {
  if (!found_) {
    onAwakeOn = on;
    return;
  }
  stateOn = on;
  SpriteTextureMap2D* spr = button.get();
  ObjectText* caption = txt.get();
  if (!spr || !caption) return;
  spr->setPictureName(on ? buttonOn : buttonOff);
  caption->setFontType(on ? typeOn : typeOff);
  caption->redraw();
}

void ObjectButtonText::onTapAction() {
  stateOn = !stateOn;
  SetState(stateOn);
  onTap();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectButtonClass, game::TouchObject, "ObjectButtonClass") {
  t.setting("onAwakeOn", &game::ObjectButtonClass::onAwakeOn);
}

ENGINE_COMPONENT_NAMED(game::ObjectButton, game::ObjectButtonClass, "ObjectButton") {
  t.setting("stateNames", &game::ObjectButton::stateNames);
  t.setting("state", &game::ObjectButton::state);
  t.setting("stateNum", &game::ObjectButton::stateNum);
  t.call("updateState", &game::ObjectButton::updateState);
  t.call("SetState", &game::ObjectButton::SetState);
}

ENGINE_COMPONENT_NAMED(game::ObjectButtonText, game::ObjectButtonClass, "ObjectButtonText") {
  t.setting("typeOn", &game::ObjectButtonText::typeOn);
  t.setting("typeOff", &game::ObjectButtonText::typeOff);
  t.setting("buttonOn", &game::ObjectButtonText::buttonOn);
  t.setting("buttonOff", &game::ObjectButtonText::buttonOff);
  t.call("SetState", &game::ObjectButtonText::SetState);
}
