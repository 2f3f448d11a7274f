/*
 * Shows a star rating and turns a tap on replay or next into the menu's closing callback. Init
 * stores both callbacks and lays out the buttons by whether a replay callback exists; the tap
 * handlers later put the matching one in onKillAction before closing, so it runs once the menu has
 * closed.
 */
#include "game/framework/menus/MenuReplay.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/menus/MenuStartEndGame.h"

namespace game {

using engine::Object;

void MenuReplay::Init(int stars, std::function<void()> replay, std::function<void()> next) {
  actionReplay = std::move(replay);
  actionNext = std::move(next);
  MenuStartEndGame::setStars(&object(), stars);
  arrangeButtons();
}

void MenuReplay::init() { engine::log::info(object().name()); }

void MenuReplay::arrangeButtons() {
  if (!buttonReplay) buttonReplay = findWithNameDeep("button-replay");
  if (!buttonNext) buttonNext = findWithNameDeep("button-next");
  Object* replay = buttonReplay.get();
  Object* next = buttonNext.get();
  if (actionReplay) {
    if (replay) {
      replay->setActive(true);
      if (next) {
        engine::Vec3 p = replay->position();
        // Next mirrors replay: replay at x -120 puts next at 120. Using replay's position also
        // undoes an earlier centring.
        p.x = -p.x;
        next->setPosition(p);
      }
    }
  } else {
    if (replay) replay->setActive(false);
    if (next) {
      engine::Vec3 p = next->position();
      p.x = 0;
      next->setPosition(p);
    }
  }
}

void MenuReplay::onReplay() {
  // An empty callback leaves an onKillAction set earlier in force.
  if (actionReplay) onKillAction = actionReplay;
  Close();
}

void MenuReplay::onNext() {
  if (actionNext) onKillAction = actionNext;
  Close();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::MenuReplay, game::Menu, "MenuReplay") {
  t.setting("buttonReplay", &game::MenuReplay::buttonReplay);
  t.setting("buttonNext", &game::MenuReplay::buttonNext);
}
