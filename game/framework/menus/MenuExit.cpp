/*
 * Ties the yes button to quitting the game and the back key to a plain close.
 */
#include "game/framework/menus/MenuExit.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/root/PUBLIC.h"

namespace game {

// The pointer names Menu::onExit, but virtual dispatch lands in the override below.
void MenuExit::init() { attachTapAction(&object(), "button-yes", handler<Menu>(this, &Menu::onExit)); }

void MenuExit::onExit() {
  engine::log::info("-- Quit --");
  PUBLIC::QuitGame();
}

void MenuExit::onAndroidEscape() { Close(); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MenuExit, game::Menu, "MenuExit") {}
