#pragma once
// The player's stored account: the record kept in "account.save".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/data/DataHooks.h"
#include "game/data/Money.h"
#include "game/data/RecordResult.h"

namespace game {

enum class SEX { UNKNOWN = 0, MALE = 1, FEMALE = 2 };

// Every field starts at zero, absent or false; a fresh account's values are
// set by ACCOUNT when it creates one, so a file lacking an element reads back
// with the zero value (an old file without `age` gives age 0).
struct RecordAccount {
  static constexpr const char* kXmlName = "RecordAccount";

  SEX sex = SEX::UNKNOWN;
  Money money;
  int32_t score = 0;
  std::optional<std::vector<RecordResult>> results;
  std::optional<std::vector<std::string>> quest_complete_ids;
  bool musicOn = false;
  bool soundOn = false;
  Language language = Language::Unknown;
  bool microphoneOn = false;
  std::optional<std::vector<int32_t>> puzzle_ixs;
  int32_t age = 0;

  template <class V>
  void fields(V& v) {
    v("sex", sex);
    v("money", money);
    v("score", score);
    v("results", results);
    v("quest_complete_ids", quest_complete_ids);
    v("musicOn", musicOn);
    v("soundOn", soundOn);
    v("language", language);
    v("microphoneOn", microphoneOn);
    v("puzzle_ixs", puzzle_ixs);
    v("age", age);
  }
};

}  // namespace game

ENGINE_ENUM_NAMES(game::SEX, {"UNKNOWN", game::SEX::UNKNOWN}, {"MALE", game::SEX::MALE},
                  {"FEMALE", game::SEX::FEMALE})
