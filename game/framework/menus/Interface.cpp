/*
 * Binds the named parts of a mini-game's display when it is created, then passes pause, progress
 * and star calls on to them. The parts are held by handles and tested at use, so a template
 * without a circle, dot or star simply shows nothing for it. The pause menu is opened on demand
 * and hung below the display; its kill action reports back here and clears the handle.
 */
#include "game/framework/menus/Interface.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

void Interface::OnCreated() {
  attachButonAction("button-pause", [this] { onPause(); });
  if (engine::Object* circle = findWithNameDeep("PROGRESS-CIRCLE")) progressCircle = circle->getComponent<ProgressBarCircle>();
  // Slot k holds the parts numbered k + 1, so "star-dot-1" is starDots[0], the dot InitStars
  // places at the copper value.
  for (size_t k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    starDots[k] = findWithNameDeep("star-dot-" + n);
    engine::Object* star = findWithNameDeep("star-" + n);
    sprStars[k] = star ? star->getComponent<SpriteTextureMap2D>() : nullptr;
  }
}

void Interface::attachButonAction(const std::string& objName, std::function<void()> action) {
  engine::Object* obj = findWithNameDeep(objName);
  if (!obj) return;
  if (!action) {
    obj->setActive(false);
    return;
  }
  // Undoes an earlier call without an action, which hid the object.
  obj->setActive(true);
  TouchObject* touch = obj->getComponent<TouchObject>();
  if (!touch) touch = obj->addComponent<TouchObject>();
  touch->onTapActionExtern = std::move(action);
}

// ---- Pause -----------------------------------------------------------------------

bool Interface::isPauseOpen() const { return menuPause && menuPause->activeInHierarchy(); }

void Interface::onPause() {
  engine::log::info("-- pause --");
  if (isPauseOpen()) return;
  menuPause.reset();
  engine::Object* menu = PUBLIC::OpenMenu(kPauseMenu);
  if (!menu) {
    engine::log::warning("Interface: the pause menu \"" + std::string(kPauseMenu) + "\" could not be opened");
    return;
  }
  menuPause = menu;
  // Under the display the menu lies in the root's tree, so its messages reach
  // the router; activating it again restarts its slide-in from here.
  menu->setParent(&object(), true);
  if (Menu* m = menu->getComponent<Menu>()) {
    // The menu keeps this action until it is killed, so it holds a weak handle to the display
    // rather than a bare pointer.
    engine::Handle<Interface> self(this);
    m->SetOnKillAction([self] {
      if (Interface* hud = self.get()) hud->onPauseClosed();
    });
  }
  if (PUBLIC::activateMenu) {
    PUBLIC::activateMenu(menu);
  } else {
    menu->invoke("Activate");
  }
}

// ---- Circle ------------------------------------------------------------------------

void Interface::SetProgressCircle(int valMax, int val) { SetProgressCircle(valMax, val, std::to_string(val)); }

// The second argument's type picks the overload: (10, 3) sets maximum 10 and value 3, while (3,
// "3") sets value 3 and keeps the maximum.
void Interface::SetProgressCircle(int val) { SetProgressCircle(val, std::to_string(val)); }

void Interface::SetProgressCircle(int valMax, int val, const std::string& strVal) {
  if (progressCircle) progressCircle->Init(valMax, val, strVal);
}

void Interface::SetProgressCircle(int val, const std::string& strVal) {
  if (progressCircle) progressCircle->SetCount(val, strVal, std::nullopt);
}

// ---- Stars -------------------------------------------------------------------------

void Interface::ShowFailed() {
  failed_ = true;
  SetStars(0);
}

void Interface::SetStars(int stars) {
  if (failed_) stars = 0;
  // With stars = 2 the pictures become full, full, empty. Values below 1 empty all three and
  // values above 3 fill them, so no clamping is needed.
  for (int k = 1; k <= 3; ++k)
    if (SpriteTextureMap2D* spr = sprStars[static_cast<size_t>(k - 1)].get())
      spr->setPictureName(k <= stars ? kStarFull : kStarEmpty);
}

void Interface::InitStars(float cooperVal, float silverVal, float goldVal, float maxVal) {
  const float m = maxVal == 0 ? cooperVal : maxVal;
  // Nothing to place the dots on: no scale for the turn.
  if (m == 0 || !std::isfinite(m)) return;
  const float values[3] = {cooperVal, silverVal, goldVal};
  for (size_t k = 0; k < 3; ++k) {
    engine::Object* dot = starDots[k].get();
    if (!dot || !std::isfinite(values[k])) continue;
    const engine::Vec3 p = dot->localPosition();
    // The dot keeps its distance from the parent's origin, so the template sets the radius and
    // repeated calls do not make it drift.
    const float r = std::sqrt(p.x * p.x + p.y * p.y);
    // The turn starts at 90 degrees and runs towards smaller angles. With copper 60, silver 40,
    // gold 20 and m = 60, the dots land at -270 degrees (the start again), -150 and -30.
    const float angle = values[k] * (-2 * engine::kPi) / m + engine::kPi / 2;
    dot->setLocalPosition({r * std::cos(angle), r * std::sin(angle), p.z});
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::Interface, game::ObjBase, "Interface") {
  using T = game::Interface;
  t.call("onPause", &T::onPause);
  t.call("onPauseClosed", &T::onPauseClosed);
}
