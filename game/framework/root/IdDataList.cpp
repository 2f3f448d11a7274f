#include "game/framework/root/IdDataList.h"

#include <algorithm>

namespace game {

int IdDataList::GetIndex(int64_t id) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].id == id) return static_cast<int>(i);
  return -1;
}

float IdDataList::GetTime(int64_t id) const {
  const int i = GetIndex(id);
  return i < 0 ? -1.0f : list_[static_cast<size_t>(i)].time;
}

void IdDataList::Add(const IdDataArray& idds) {
  if (idds.empty()) return;
  if (list_.empty()) {
    list_ = idds;
    return;
  }
  // Tested against the list as it was before the call, so repeats inside
  // `idds` of a new id are all appended.
  const size_t before = list_.size();
  auto heldBefore = [&](int64_t id) {
    for (size_t i = 0; i < before; ++i)
      if (list_[i].id == id) return true;
    return false;
  };
  for (const IdData& d : idds)
    if (!heldBefore(d.id)) list_.push_back(d);
}

void IdDataList::Add(int64_t id, float time) {
  if (!Contains(id)) list_.push_back(IdData{id, time});
}

void IdDataList::Remove(int64_t id) {
  // Every entry of the id goes, so a press taken in twice is still released once.
  std::erase_if(list_, [id](const IdData& d) { return d.id == id; });
}

void IdDataList::Remove(const IdDataArray& idds) {
  for (const IdData& d : idds) Remove(d.id);
}

void IdDataList::RemoveAtTime(float time) {
  std::erase_if(list_, [time](const IdData& d) { return d.time < time; });
}

IdDataArray IdDataList::Compare(const IdDataArray& idds) const {
  if (list_.empty() || idds.empty()) return idds;
  IdDataArray out;
  for (const IdData& d : idds)
    if (!Contains(d.id)) out.push_back(d);
  return out;
}

}  // namespace game
