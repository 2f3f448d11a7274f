/*
 * Sorts a message string into a Route: an action plus, where needed, an argument or a game line.
 * Nothing is opened or sent here. Read tests for contained text first, then compares whole names,
 * and falls back to a broadcast.
 */
#include "game/framework/root/MessageManager.h"

#include "engine/device/Platform.h"

namespace game {

bool MessageManager::HoldsWebAddress(const std::string& message) {
  return message.find("http://") != std::string::npos || message.find("https://") != std::string::npos;
}

bool MessageManager::IsOpenableWebAddress(const std::string& text) { return engine::device::isWebAddress(text); }

std::string MessageManager::LevelIdOf(const std::string& message) {
  const size_t first = message.find(':');
  if (first == std::string::npos) return {};
  const size_t next = message.find(':', first + 1);
  // For "A:12:7" the colons are at 1 and 4, so substr(2, 2) gives "12"; without a second colon the
  // rest is taken.
  return message.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
}

MessageManager::Route MessageManager::Read(const std::string& message) {
  Route r;
  // Tested first, so a message holding both an address and the open-game name goes to the web.
  if (HoldsWebAddress(message)) {
    r.action = Action::OpenWeb;
    r.argument = message;
    return r;
  }
  // Searched for rather than compared, because the level id follows in the same string.
  if (message.find(MESSAGE_OPEN_GAME) != std::string::npos) {
    r.action = Action::OpenGame;
    r.argument = LevelIdOf(message);
    return r;
  }
  if (message == MESSAGE_NEXT_GAME) {
    r.action = Action::NextGame;
  } else if (message == MESSAGE_RESTART_GAME) {
    r.action = Action::RestartGame;
  } else if (message == MESSAGE_INDEX_MENU || message == MESSAGE_MAIN_MENU) {
    r.action = Action::OpenIndex;
  } else if (message == MESSAGE_INDEX_TETRIS) {
    r.action = Action::OpenIndexOf;
    r.line = GameType::TETRIS;
  } else if (message == MESSAGE_INDEX_PUZZLE) {
    r.action = Action::OpenIndexOf;
    r.line = GameType::PUZZLE;
  } else if (message == MESSAGE_INDEX_MEMORY) {
    r.action = Action::OpenIndexOf;
    r.line = GameType::MEMORY;
  } else if (message == MESSAGE_OTHER_APPS) {
    r.action = Action::OpenScene;
    r.argument = "other-apps";
  } else {
    // Unmatched text, even empty, is passed on unchanged, so a new navigation name needs its own
    // branch above.
    r.action = Action::Broadcast;
    r.argument = message;
  }
  return r;
}

}  // namespace game
