#pragma once
// One level's stored result.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct RecordResult {
  static constexpr const char* kXmlName = "RecordResult";

  std::optional<std::string> scene_id;  // the level's id
  int32_t stars = 0;                    // best stars so far; 0 while the level has only fails
  int32_t fails_inrow = 0;              // fails since the last win (or since the first result)
  int64_t first_win_time = 0;           // when the first result was recorded, as a UTC file time

  template <class V>
  void fields(V& v) {
    v("scene_id", scene_id);
    v("stars", stars);
    v("fails_inrow", fails_inrow);
    v("first_win_time", first_win_time);
  }

  std::string ToString() const {
    return "RecordResult[ scene_id=" + scene_id.value_or("") + ", stars=" + std::to_string(stars) + "]";
  }
};

}  // namespace game
