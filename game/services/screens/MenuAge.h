#pragma once
// The age picker of the consent screen: a canvas panel with one button per
// age from 0 to 16, made from a hidden template button on the first opening.
// A press stores the age in the account, saves it, tells the screen and
// switches the picker off.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Canvas.h"
#include "game/framework/menus/MenuUI.h"

namespace game {

// One age button of the picker (a plain component; the scene binds the canvas button's press to OnTap).
class MenuAgeButton : public engine::Component {
 public:
  // Settings.
  engine::Handle<engine::CanvasText> text;  // the label
  engine::ObjectRef selector;               // the mark of the stored age

  // State.
  int age = 0;
  std::function<void(int)> onTap;

  int Age() const { return age; }
  // Stores both and writes the label: the age, with "+" on the first and the last age.
  void Set(int age, std::function<void(int)> onTap);
  void Select(bool isSelected);
  void OnTap();
};

class MenuAge : public MenuUI {
 public:
  static constexpr int ageMin = 0;
  static constexpr int ageMax = 16;
  // The clones stand in rows of this many, this many pixels apart.
  static constexpr int kButtonsPerRow = 9;
  static constexpr float kButtonGap = 12;

  // Settings.
  engine::Handle<MenuAgeButton> buttonTemplate;  // hidden at set-up, cloned once per age

  // State: the clones, in age order; made on the first opening.
  std::vector<engine::Handle<MenuAgeButton>> buttons;

  // The picker set up last; null once its world is gone.
  static engine::Handle<MenuAge> Instance;

  void Init() override;
  void SwitchOn(Action onAction) override;
  using MenuUI::SwitchOn;
  // Each button's mark is shown exactly when its age is the stored one.
  void UpdateButtonsSelection();
  void OnTapAge(int age);

 private:
  void makeButtons();
  void placeButton(engine::Object& button, int index);
};

}  // namespace game
