/*
 * Declares plain data records that share one storage pattern: each has a kXmlName and a fields()
 * template that hands its members, paired with their names, to a visitor. Since fields() passes
 * the members themselves, one listing can serve a visitor that reads them and one that fills them.
 * Records nest by value, a map holding arenas and an arena holding awards. Optional members can be
 * absent, which differs from being empty.
 */
#pragma once
// Records of a larger game design (maps, arenas, awards, ratings, quests,
// questions, shop items, weapons). This game neither fills nor reads them;
// they are kept, storable like every record, so the data layer is complete.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/data/Money.h"
#include "game/data/StringLocalized.h"

namespace game {

struct RecordAward {
  static constexpr const char* kXmlName = "RecordAward";
  Money money;
  std::optional<std::string> item_id;
  uint32_t item_count = 0;
  int32_t score = 0;
  // A member left out of this list is never shown to the visitor. The quoted names are separate
  // from the C++ ones, so renaming a member alone does not change the name the visitor gets.
  template <class V>
  void fields(V& v) {
    v("money", money);
    v("item_id", item_id);
    v("item_count", item_count);
    v("score", score);
  }
  // Leaves the score out, and prints a missing item_id as empty text.
  std::string ToString() const;
};

struct RecordArena {
  static constexpr const char* kXmlName = "RecordArena";
  std::optional<std::string> id;
  std::optional<std::string> visual;
  uint32_t requireStars = 0;
  // The order matters: the first entry is the award for one star, the second for two.
  std::optional<std::vector<RecordAward>> awards;
  std::optional<std::vector<uint32_t>> time_per_star;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("visual", visual);
    v("requireStars", requireStars);
    v("awards", awards);
    v("time_per_star", time_per_star);
  }
  // The award for that many stars (position stars - 1); nothing below 1 star,
  // without awards, or past the end.
  const RecordAward* getAward(int stars) const;
  // The scene name is the same text as `visual`, and is absent when that is.
  std::optional<std::string> getSceneName() const { return visual; }
};

// Owns its arenas, so copying a map copies their awards too. A pointer from getAward() leads into
// the awards of the arena asked and must not outlive them.
struct RecordMap {
  static constexpr const char* kXmlName = "RecordMap";
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> visual;
  std::optional<std::vector<RecordArena>> arenas;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("name", name);
    v("visual", visual);
    v("arenas", arenas);
  }
};

struct RecordPage {
  static constexpr const char* kXmlName = "RecordPage";
  std::optional<std::string> id;
  std::optional<std::string> visual;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("visual", visual);
  }
};

// A new member also needs an entry in the name table at the end of the file.
enum class PersonType { UNKNOWN = 0, TARGET = 1, MONSTER = 2 };

struct RecordPerson {
  static constexpr const char* kXmlName = "RecordPerson";
  std::optional<std::string> id;
  std::optional<StringLocalized> name;
  std::optional<std::string> visual;
  PersonType type = PersonType::UNKNOWN;
  std::optional<StringLocalized> action;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("name", name);
    v("visual", visual);
    v("type", type);
    v("action", action);
  }
};

// The numbers start at 0 and, unlike the optional texts, cannot tell a value that was never filled
// in from a stored zero.
struct RecordQuest {
  static constexpr const char* kXmlName = "RecordQuest";
  std::optional<std::string> id;
  std::optional<std::string> pic;
  std::optional<StringLocalized> txt_title;
  int32_t level_idx_from = 0;
  int32_t level_idx_to = 0;
  int32_t required_prev_stars = 0;
  float required_time = 0;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("pic", pic);
    v("txt_title", txt_title);
    v("level_idx_from", level_idx_from);
    v("level_idx_to", level_idx_to);
    v("required_prev_stars", required_prev_stars);
    v("required_time", required_time);
  }
};

// Only the question and answer texts are localized; the visual and the two audio entries are
// single strings shared by all languages.
struct RecordQuestion {
  static constexpr const char* kXmlName = "RecordQuestion";
  std::optional<StringLocalized> question;
  std::optional<StringLocalized> answer;
  std::optional<std::string> answerVisual;
  std::optional<std::string> askAudio;
  std::optional<std::string> answerAudio;
  template <class V>
  void fields(V& v) {
    v("question", question);
    v("answer", answer);
    v("answerVisual", answerVisual);
    v("askAudio", askAudio);
    v("answerAudio", answerAudio);
  }
};

struct RecordRating {
  static constexpr const char* kXmlName = "RecordRating";
  std::optional<std::string> visual;
  std::optional<StringLocalized> name;
  std::optional<std::string> achievementId;
  int32_t score = 0;
  int32_t stars = 0;
  int32_t scenes = 0;
  template <class V>
  void fields(V& v) {
    v("visual", visual);
    v("name", name);
    v("achievementId", achievementId);
    v("score", score);
    v("stars", stars);
    v("scenes", scenes);
  }
  // `visual` followed by "-MAN" when the account's player is male.
  std::string GetSkin() const;
};

struct RecordShop {
  static constexpr const char* kXmlName = "RecordShop";
  std::optional<std::string> id;
  Money cost;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("cost", cost);
  }
};

// There is no unknown member here, unlike PersonType: a RecordWeapon whose type was never filled
// in reads as FINDER.
enum class WeaponType { FINDER = 0, SOLVER = 1, TIMER = 2 };

struct RecordWeapon {
  static constexpr const char* kXmlName = "RecordWeapon";
  std::optional<std::string> id;
  std::optional<std::string> visual;
  WeaponType type = WeaponType::FINDER;
  float add_time = 0;
  int32_t require_arena_n = 0;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("visual", visual);
    v("type", type);
    v("add_time", add_time);
    v("require_arena_n", require_arena_n);
  }
};

// Holds only an id and a count, with none of the type or time values that RecordWeapon carries.
// The count starts at 0.
struct Weapon {
  static constexpr const char* kXmlName = "Weapon";
  std::optional<std::string> id;
  uint32_t count = 0;
  template <class V>
  void fields(V& v) {
    v("id", id);
    v("count", count);
  }
};

}  // namespace game

// The texts repeat the enumerators letter for letter; changing one changes the name that goes with
// the value, not the value itself.
ENGINE_ENUM_NAMES(game::PersonType, {"UNKNOWN", game::PersonType::UNKNOWN}, {"TARGET", game::PersonType::TARGET},
                  {"MONSTER", game::PersonType::MONSTER})
ENGINE_ENUM_NAMES(game::WeaponType, {"FINDER", game::WeaponType::FINDER}, {"SOLVER", game::WeaponType::SOLVER},
                  {"TIMER", game::WeaponType::TIMER})
