#pragma once
// The built-in catalogue of levels: the main story line and the three side
// lines. Built once, on first use, and never changed afterwards. Lookups are
// linear scans in table order; ids and scene names compare exactly.
#include <array>
#include <string>
#include <vector>

#include "game/data/RecordLevel.h"

namespace game {

class LEVELS {
 public:
  LEVELS() = delete;

  using Levels = std::vector<RecordLevel>;

  static const Levels& levels();          // the main line, 32 levels
  static const Levels& levels_puzzle();   // picture puzzles, 5 levels
  static const Levels& levels_tetris();   // falling-block pictures, 5 levels
  static const Levels& levels_memory();   // memory pictures, 5 levels
  // Indexed by GameType: levels, levels_tetris, levels_puzzle, levels_memory.
  // Also the search order of every lookup by id or scene name.
  static const std::array<const Levels*, 4>& levels_set();

  // The line as an integer: 1 to 3 unchanged, anything else 0 (the main line).
  static int GetN(GameType type);
  static GameType GetGameType(int n);

  static const Levels& GetLevels(GameType type);
  static int GetLevelsCount(GameType type);
  // Level n of the line; null when n is outside the line.
  static const RecordLevel* GetLevel(GameType type, int n);
  // The level with that id, searched line by line; null when none.
  static const RecordLevel* GetLevel(const std::string& level_id);
  static const RecordLevel* GetLevel(const std::string& level_id, const Levels& levels);
  // The level after (before) the given one in its line; null at the line's end (start) or for an unknown id.
  static const RecordLevel* GetNextLevel(const std::string& level_id);
  static const RecordLevel* GetNextLevel(const std::string& level_id, const Levels& levels);
  static const RecordLevel* GetPreviousLevel(const std::string& level_id);
  // The position within its own line; -1 for an unknown id.
  static int GetLevelIndex(const std::string& level_id);
  static const RecordLevel* GetLevelByVisual(const std::string& visual);
  static const RecordLevel* GetLevelByVisual(const std::string& visual, const Levels& levels);
  // The line holding the id; MAIN for an unknown id.
  static GameType GetGameType(const std::string& level_id);
  // The first level of the line without a star in the account; -1 when every level has one.
  static int GetLastLevelIndex(GameType type);
};

}  // namespace game
