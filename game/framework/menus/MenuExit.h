#pragma once
// The quit confirmation ("MENU-EXIT"): "button-yes" quits the game; the back
// key and the other buttons only close the menu.
#include "game/framework/menus/Menu.h"

namespace game {

class MenuExit : public Menu {
 public:
  // "button-yes" (with its touchable component) quits.
  void init() override;
  // Logs "-- Quit --" and quits the game.
  void onExit() override;
  // Closes at once, without quitting and without a closing message.
  void onAndroidEscape() override;
};

}  // namespace game
