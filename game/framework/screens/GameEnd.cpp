#include "game/framework/screens/GameEnd.h"

#include "engine/core/TypeRegistry.h"
#include "game/data/LEVELS.h"
#include "game/framework/screens/GameStart.h"

namespace game {

void GameEnd::Init() {
  // The level that led here is still current, with its time thresholds; a
  // timer on them would record a fail for that level once the slowest
  // threshold passed.
  timeGold = timeSilver = timeCopper = -1;

  engine::Handle<GameEnd> self(this);
  attachScreenTap(&object(), "button-restart", [self] {
    if (GameEnd* s = self.get()) s->onRestart();
  });
  attachScreenTap(&object(), "button-others", [self] {
    if (GameEnd* s = self.get()) s->onOthers();
  });
  attachScreenTap(&object(), "button-close", [self] {
    if (GameEnd* s = self.get()) s->onMenu();
  });
}

void GameEnd::Go() {
  Game::Go();
  if (removed()) return;
  SoundStartPlay();
}

void GameEnd::onRestart() {
  const RecordLevel* first = LEVELS::GetLevel(GameType::MAIN, 0);
  leave(std::string(MESSAGE_OPEN_GAME) + ":" + (first ? first->id : std::string()));
}

void GameEnd::onOthers() { leave(MESSAGE_OTHER_APPS); }

void GameEnd::onMenu() { leave(MESSAGE_MAIN_MENU); }

void GameEnd::onAndroidEscape() { onMenu(); }

void GameEnd::leave(const std::string& message) {
  // A second tap while the darkness rises would restart the fade and replace the message.
  if (leaving_) return;
  leaving_ = true;
  Close(message);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameEnd, game::Game, "GameEnd") {
  t.call("onRestart", &game::GameEnd::onRestart);
  t.call("onOthers", &game::GameEnd::onOthers);
  t.call("onMenu", &game::GameEnd::onMenu);
}
