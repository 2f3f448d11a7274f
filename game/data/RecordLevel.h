#pragma once
// One level of the built-in level table, and the lines levels belong to.
#include <optional>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/data/StringLocalized.h"

namespace game {

// The line of a level; stored and passed around as an integer.
enum class GameType { MAIN = 0, TETRIS = 1, PUZZLE = 2, MEMORY = 3 };

// A new record has every text empty (absent), no video and every time 0.
struct RecordLevel {
  std::string id;      // unique over all lines; what messages, results and analytics use
  std::string visual;  // the scene that hosts the level
  std::string pic;     // the picture of the level's tile in the level index
  StringLocalized txt_title;
  StringLocalized txt_intro;
  StringLocalized txt_finish;
  StringLocalized txt_fail;
  std::string audio_intro;
  std::string audio_finish;
  std::string audio_fail;
  std::optional<std::string> video;  // played full screen when the player goes on from this level
  float timeGold = 0;    // at most this many whole seconds: 3 stars
  float timeSilver = 0;  // 2 stars
  float timeCooper = 0;  // 1 star; 0: the mini-game counts the stars itself
  bool demo = false;     // a demo scene's own record (DemoLevel), no level of the table: never in the account

  // "[id=" + id + ", visual=" + visual + "]"
  std::string ToString() const { return "[id=" + id + ", visual=" + visual + "]"; }
};

}  // namespace game

ENGINE_ENUM_NAMES(game::GameType, {"MAIN", game::GameType::MAIN}, {"TETRIS", game::GameType::TETRIS},
                  {"PUZZLE", game::GameType::PUZZLE}, {"MEMORY", game::GameType::MEMORY})
