/*
 * Turns one template button into a grid of ages and a press into a saved account age. Init hides
 * the template; SwitchOn clones it once per age while there are no buttons yet, and later openings
 * only refresh the marks. A press runs from a button's OnTap through its callback to OnTapAge,
 * which ends by closing the picker. The marks are worked out from the account, so the age must be
 * stored before they are refreshed.
 */
#include "game/services/screens/MenuAge.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/data/ACCOUNT.h"

namespace game {

engine::Handle<MenuAge> MenuAge::Instance;

// ---- One button -------------------------------------------------------------------

void MenuAgeButton::Set(int newAge, std::function<void(int)> callback) {
  age = newAge;
  onTap = std::move(callback);
  std::string label = std::to_string(age);
  if (age == MenuAge::ageMin || age == MenuAge::ageMax) label += "+";
  if (engine::CanvasText* t = text.get()) t->text = label;
}

void MenuAgeButton::Select(bool isSelected) {
  if (engine::Object* s = selector.get()) s->setActive(isSelected);
}

void MenuAgeButton::OnTap() {
  engine::log::info("MenuAgeButton.OnTap: age=" + std::to_string(age));
  if (!onTap) {
    engine::log::error("onTap is NULL");
    return;
  }
  onTap(age);
}

// ---- The picker ----------------------------------------------------------------------

void MenuAge::Init() {
  Instance = this;
  if (MenuAgeButton* t = buttonTemplate.get()) t->object().setActive(false);
}

void MenuAge::SwitchOn(Action onAction) {
  MenuUI::SwitchOn(std::move(onAction));
  // The base call may leave the picker removed; nothing may be cloned or marked after that.
  if (removed()) return;
  // Also when the opening itself was ignored: the buttons exist from the first call on.
  if (buttons.empty()) makeButtons();
  UpdateButtonsSelection();
}

void MenuAge::makeButtons() {
  MenuAgeButton* tmpl = buttonTemplate.get();
  if (!tmpl) {
    engine::log::error(object().name() + ": no button template; the picker has no buttons");
    // The list of buttons stays empty, so the next opening tries again.
    return;
  }
  engine::Object& source = tmpl->object();
  // Each callback holds a handle, not this, so a press after the picker is gone finds null and
  // does nothing.
  engine::Handle<MenuAge> self(this);
  for (int a = ageMin; a <= ageMax; ++a) {
    engine::Object* copy = world().clone(&source, source.parent());
    if (!copy) continue;
    copy->setName(source.name() + "-" + std::to_string(a));
    copy->setLocalScale(source.localScale());
    placeButton(*copy, a - ageMin);
    auto* button = copy->getComponent<MenuAgeButton>();
    if (button) {
      button->Set(a, [self](int age) {
        if (MenuAge* m = self.get()) m->OnTapAge(age);
      });
      buttons.emplace_back(button);
    }
    // The copy comes from the hidden template and is shown only once its place, label and callback
    // are set.
    copy->setActive(true);
  }
}

void MenuAge::placeButton(engine::Object& button, int index) {
  // The canvas has no layout groups: the buttons stand in rows from the
  // template's place, a small gap apart.
  auto* rect = button.getComponent<engine::CanvasRect>();
  if (!rect) return;
  const engine::Vec2 size = rect->size();
  // Column is index % 9, row is index / 9: index 10 with a 60 by 60 button moves 72 right and 72
  // down.
  const float dx = (size.x + kButtonGap) * static_cast<float>(index % kButtonsPerRow);
  const float dy = -(size.y + kButtonGap) * static_cast<float>(index / kButtonsPerRow);
  rect->setOffsets({rect->offsetMin.x + dx, rect->offsetMin.y + dy}, {rect->offsetMax.x + dx, rect->offsetMax.y + dy});
}

void MenuAge::UpdateButtonsSelection() {
  const int stored = ACCOUNT::Age();
  for (auto& h : buttons)
    if (MenuAgeButton* b = h.get())
      if (engine::Object* s = b->selector.get()) s->setActive(b->age == stored);
}

void MenuAge::OnTapAge(int age) {
  ACCOUNT::Age(age);
  ACCOUNT::Save();
  UpdateButtonsSelection();
  if (onOkAction) onOkAction();
  // onOkAction may have removed the picker; then there is nothing left to switch off.
  if (removed()) return;
  SwitchOff(Action{});
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MenuAgeButton, engine::Component, "MenuAgeButton") {
  t.setting("text", &game::MenuAgeButton::text);
  t.setting("selector", &game::MenuAgeButton::selector);
  t.call("OnTap", &game::MenuAgeButton::OnTap);
}

ENGINE_COMPONENT_NAMED(game::MenuAge, game::MenuUI, "MenuAge") {
  t.setting("buttonTemplate", &game::MenuAge::buttonTemplate);
}
