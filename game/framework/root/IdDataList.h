#pragma once
// A small list of (object id, time) entries: the presses the touch controller
// carries from one frame to the next. Insertion order is kept; the operations
// treat the ids as a set where noted. Arrays handed in and out are plain
// copies, so a list never changes an array someone else holds.
#include <cstdint>
#include <vector>

namespace game {

struct IdData {
  int64_t id = 0;   // instance id of a scene object (0: no object)
  float time = 0;   // game time of the press, seconds
};

// An array of entries; empty stands for "none".
using IdDataArray = std::vector<IdData>;

class IdDataList {
 public:
  // Position of the first entry with the id, or -1.
  int GetIndex(int64_t id) const;
  // Time of that entry, or -1.
  float GetTime(int64_t id) const;
  bool Contains(int64_t id) const { return GetIndex(id) >= 0; }

  // An empty list takes the array as it stands (repeated ids stay); otherwise
  // the entries whose ids the list did not hold before the call are appended.
  void Add(const IdDataArray& idds);
  // Appends (id, time) unless the id is present (the first time is kept).
  void Add(int64_t id, float time);
  // Removes the entries of the id; others keep their order.
  void Remove(int64_t id);
  void Remove(const IdDataArray& idds);
  // Keeps only the entries at or after `time`.
  void RemoveAtTime(float time);
  void Clear() { list_.clear(); }

  // The entries of `idds` whose ids this list does not hold; `idds` itself when
  // this list is empty. Empty ("none") when nothing is left.
  IdDataArray Compare(const IdDataArray& idds) const;

  const IdDataArray& GetList() const { return list_; }
  int Count() const { return static_cast<int>(list_.size()); }

 private:
  IdDataArray list_;
};

}  // namespace game
