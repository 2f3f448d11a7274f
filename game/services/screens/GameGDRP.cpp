/*
 * Runs the age screen that opens the game: it hides its content while the texts load, shows or
 * asks for the player's age and then leaves for the next scene. OnCreated picks between the stored
 * age and the picker, and OnFrame reveals the content once. The age itself lives in ACCOUNT; the
 * picker's callback and the OK button both read it from there.
 */
#include "game/services/screens/GameGDRP.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/data/ACCOUNT.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/root/PUBLIC.h"
#include "game/services/screens/MenuAge.h"

namespace game {

void GameGDRP::OnCreated() {
  waited = 0;
  const int age = ACCOUNT::Age();
  engine::log::info(object().name() + " awake: Age=" + std::to_string(age));
  PUBLIC::language = Language::Russian;
  RecordLocalization::Init();
  HideOnLoading(true);
  if (age > 0)
    UpdateAge();
  else
    openPicker();
}

void GameGDRP::OnFrame() {
  // The reveal happens once; after it neither the wait nor the texts are looked at again.
  if (isReady) return;
  waited += world().deltaTime();
  const bool textsReady = RecordLocalization::IsReady();
  if (!textsReady && waited < kMaxTextWait) return;
  // A slow server does not hold the screen: past the wait it shows the texts
  // it has; the download goes on and settles the table and its cache.
  if (!textsReady)
    engine::log::warning(object().name() + ": the texts are still loading after " + std::to_string(int(kMaxTextWait)) +
                         " s; showing the built-in texts");
  isReady = true;
  HideOnLoading(false);
}

void GameGDRP::HideOnLoading(bool hide) {
  for (auto& o : hideOnLoading)
    if (engine::Object* obj = o.get()) obj->setActive(!hide);
  for (auto& o : showOnLoading)
    if (engine::Object* obj = o.get()) obj->setActive(hide);
}

void GameGDRP::UpdateAge() {
  const int age = ACCOUNT::Age();
  std::string ageText = std::to_string(age);
  // Ages 1 to 15 are written exactly, so 12 stays "12" while 16 becomes "16+".
  if (age < 1 || age > 15) ageText += "+";
  if (engine::CanvasText* t = textAge.get()) {
    const std::string title = RecordLocalization::getStringLoc("txt_your_age").getString().value_or("txt_your_age");
    t->text = title + ": " + ageText;
  }
  if (engine::Object* ok = buttonOk.get()) ok->setActive(age >= 0);
}

void GameGDRP::OnStart() {
  engine::log::info("OnStart");
  // A second press must not request the scene again while the first request is under way.
  if (isOk) return;
  // A canvas button is not held by the touch lock: without a chosen age OK does nothing.
  if (ACCOUNT::Age() < 0) {
    engine::log::warning("OnStart: no age chosen yet");
    return;
  }
  isOk = true;
  world().loadScene(kNextScene);
}

void GameGDRP::OnAgeButton() {
  engine::log::info("OnAgeButton");
  MenuAge* picker = menuAge.get();
  if (picker && picker->IsOn()) return;
  openPicker();
}

void GameGDRP::openPicker() {
  MenuAge* picker = menuAge.get();
  if (!picker) {
    engine::log::error(object().name() + ": no age picker");
    return;
  }
  // The callback holds a handle instead of this, so a picker that answers after the screen has
  // gone calls nothing.
  engine::Handle<GameGDRP> self(this);
  picker->SwitchOn(
      [self] {
        if (GameGDRP* s = self.get()) s->OnAgeSelected();
      },
      nullptr, nullptr);
}

void GameGDRP::OnAgeSelected() {
  engine::log::info("account.age=" + std::to_string(ACCOUNT::Age()));
  // Reads the age back from ACCOUNT, so the picker must have stored it before calling.
  UpdateAge();
}

}  // namespace game

// Scenes refer to these members by the quoted names, so renaming one breaks the scene's binding.
ENGINE_COMPONENT_NAMED(game::GameGDRP, engine::Component, "GameGDRP") {
  using G = game::GameGDRP;
  t.setting("showOnLoading", &G::showOnLoading);
  t.setting("hideOnLoading", &G::hideOnLoading);
  t.setting("menuAge", &G::menuAge);
  t.setting("textAge", &G::textAge);
  t.setting("buttonAge", &G::buttonAge);
  t.setting("buttonOk", &G::buttonOk);
  t.call("OnStart", &G::OnStart);
  t.call("OnAgeButton", &G::OnAgeButton);
  t.call("OnAgeSelected", &G::OnAgeSelected);
}
