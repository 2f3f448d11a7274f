/*
 * Asks for a yes or no and makes the callback for that answer the closing callback. The callbacks
 * are read at the tap, so Init may run after the buttons are wired.
 */
#include "game/framework/menus/MenuSubmit.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void MenuSubmit::Init(std::function<void()> submit, std::function<void()> decline) {
  actionSubmit = std::move(submit);
  actionDecline = std::move(decline);
}

void MenuSubmit::init() {
  attachTapAction(&object(), "button-yes", handler(this, &MenuSubmit::onYes));
  attachTapAction(&object(), "button-no", handler(this, &MenuSubmit::onNo));
}

void MenuSubmit::onYes() {
  // Assigned even when empty, which clears a closing callback set earlier.
  onKillAction = actionSubmit;
  Close();
}

void MenuSubmit::onNo() {
  onKillAction = actionDecline;
  Close();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MenuSubmit, game::Menu, "MenuSubmit") {
  t.call("onYes", &game::MenuSubmit::onYes);
  t.call("onNo", &game::MenuSubmit::onNo);
}
