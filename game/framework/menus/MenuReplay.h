#pragma once
// A star menu with a replay and a next callback: without a replay callback
// only the next button shows, centred.
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/framework/menus/Menu.h"

namespace game {

class MenuReplay : public Menu {
 public:
  std::function<void()> actionReplay;
  std::function<void()> actionNext;
  engine::ObjectRef buttonReplay;  // "button-replay", looked up on first use
  engine::ObjectRef buttonNext;    // "button-next", looked up on first use

  // Stores both callbacks, shows the stars and arranges the buttons.
  void Init(int stars, std::function<void()> actionReplay, std::function<void()> actionNext);

  void init() override;
  // The matching callback becomes the closing callback and the menu starts
  // closing at once, with no closing message of its own.
  void onReplay() override;
  void onNext() override;

 private:
  void arrangeButtons();
};

}  // namespace game
