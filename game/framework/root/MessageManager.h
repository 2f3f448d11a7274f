#pragma once
// The navigation messages of the game and how the root's router reads them.
// The router itself is ROOT::MessageManager; this header holds the message
// names and the pure reading of a message text into what to do, so that the
// rules can be checked without a world.
#include <string>

#include "game/data/RecordLevel.h"

namespace game {

// Navigation messages (Game declares constants of the same names and values).
inline constexpr const char* MESSAGE_OPEN_GAME = "MESSAGE_OPEN_GAME";
inline constexpr const char* MESSAGE_NEXT_GAME = "MESSAGE_NEXT_GAME";
inline constexpr const char* MESSAGE_RESTART_GAME = "MESSAGE_RESTART_GAME";
inline constexpr const char* MESSAGE_INDEX_MENU = "MESSAGE_INDEX_MENU";
inline constexpr const char* MESSAGE_MAIN_MENU = "MESSAGE_MAIN_MENU";
inline constexpr const char* MESSAGE_INDEX_TETRIS = "MESSAGE_INDEX_TETRIS";
inline constexpr const char* MESSAGE_INDEX_PUZZLE = "MESSAGE_INDEX_PUZZLE";
inline constexpr const char* MESSAGE_INDEX_MEMORY = "MESSAGE_INDEX_MEMORY";
inline constexpr const char* MESSAGE_OTHER_APPS = "MESSAGE_OTHER_APPS";
// Dropped by the broadcast.
inline constexpr const char* MESSAGE_PLAY_DROPPED = "PLAY";

class MessageManager {
 public:
  enum class Action {
    OpenWeb,        // `argument` is the address (the whole message)
    OpenGame,       // `argument` is the level id (may be empty: no colon)
    NextGame,
    RestartGame,
    OpenIndex,      // the index of the current level's line
    OpenIndexOf,    // the index of `line`
    OpenScene,      // `argument` is the scene name
    Broadcast,      // everything else
  };
  struct Route {
    Action action = Action::Broadcast;
    std::string argument;
    GameType line = GameType::MAIN;
  };

  // What the router does with a message.
  static Route Read(const std::string& message);
  // Whether the text holds "http://" or "https://" anywhere.
  static bool HoldsWebAddress(const std::string& message);
  // Whether the text as a whole is an http or https address (safe to open).
  static bool IsOpenableWebAddress(const std::string& text);
  // The text between the first colon and the next colon or the end; empty without a colon.
  static std::string LevelIdOf(const std::string& message);
};

}  // namespace game
