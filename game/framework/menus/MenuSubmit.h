#pragma once
// A yes/no question: "button-yes" closes the menu and then runs actionSubmit,
// "button-no" closes it and then runs actionDecline.
#include <functional>

#include "game/framework/menus/Menu.h"

namespace game {

class MenuSubmit : public Menu {
 public:
  std::function<void()> actionSubmit;
  std::function<void()> actionDecline;

  void Init(std::function<void()> submit, std::function<void()> decline);

  void init() override;
  void onYes();
  void onNo();
};

}  // namespace game
