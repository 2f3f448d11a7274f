/*
 * Turns presses on the title screen into one closing message and works out which message the start
 * button gives. Init looks up the buttons by name and binds them to onStart or onLeave through a
 * handle that is checked at tap time. Both paths share startGame, so the first press decides and
 * later ones do nothing.
 */
#include "game/framework/screens/GameStart.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/data/ACCOUNT.h"
#include "game/data/LEVELS.h"
#include "game/framework/root/Darkness.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/touch/TouchObject.h"
#include "game/services/reporters/Analytics.h"

namespace game {

std::vector<engine::Object*> attachScreenTap(engine::Object* parent, const std::string& name,
                                             std::function<void()> action) {
  std::vector<engine::Object*> found = ObjBase::findWithNameDeepArray(parent, name);
  for (engine::Object* obj : found) {
    // An object that already has a touchable keeps it, so attaching again adds no second one.
    if (!obj->getComponent<TouchObject>()) obj->addComponent<TouchObject>();
    Menu::attachTapAction(obj, action);
  }
  return found;
}

namespace {

std::string openFirstMainLevel() {
  const RecordLevel* first = LEVELS::GetLevel(GameType::MAIN, 0);
  return std::string(Game::MESSAGE_OPEN_GAME) + ":" + (first ? first->id : std::string());
}

}  // namespace

void GameStart::Init() {
  engine::Handle<GameStart> self(this);
  attachScreenTap(&object(), "button-start", [self] {
    if (GameStart* s = self.get()) s->onStart();
  });
  const std::pair<const char*, const char*> others[] = {
      {kIndexButton, MESSAGE_MAIN_MENU},
      {kTetrisButton, MESSAGE_INDEX_TETRIS},
      {kPuzzleButton, MESSAGE_INDEX_PUZZLE},
      {kMemoryButton, MESSAGE_INDEX_MEMORY},
  };
  for (const auto& [button, message] : others) {
    // The action captures this copy by value and so owns its text after the loop has ended.
    const std::string msg = message;
    attachScreenTap(&object(), button, [self, msg] {
      if (GameStart* s = self.get()) s->onLeave(msg);
    });
  }
  // The title needs no fade-in: Go runs in its first frame.
  if (Darkness* dark = PUBLIC::DARKNESS.get()) dark->setAlpha(0);
}

void GameStart::StartGame() { SoundStartPlay(); }

// A negative last-level index leads to the level index. Otherwise an id such as "m7" gives
// MESSAGE_OPEN_GAME followed by ":m7"; a null level leaves nothing after the colon.
std::string GameStart::StartMessage() {
  if (ACCOUNT::GetSolvedNumber() <= 0) return openFirstMainLevel();
  const int i = LEVELS::GetLastLevelIndex(GameType::MAIN);
  if (i < 0) return MESSAGE_MAIN_MENU;
  const RecordLevel* level = LEVELS::GetLevel(GameType::MAIN, i);
  return std::string(MESSAGE_OPEN_GAME) + ":" + (level ? level->id : std::string());
}

void GameStart::onStart() {
  if (startGame) return;
  startGame = true;
  const bool firstEver = ACCOUNT::GetSolvedNumber() <= 0;
  // Close() gets no message here, so the message has to be stored before that call.
  onKillMessage = StartMessage();
  if (firstEver) Analytics::LevelComplete("start", 1, 0);
  Close();
}

void GameStart::onLeave(const std::string& message) {
  if (startGame) return;
  startGame = true;
  Close(message);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameStart, game::Game, "GameStart") {
  t.call("onStart", &game::GameStart::onStart);
}
