/*
 * Formats an award, finds an arena's award by star count, and picks a rating's skin by the
 * player's sex.
 */
#include "game/data/DesignRecords.h"

#include "game/data/ACCOUNT.h"

namespace game {

std::string RecordAward::ToString() const {
  return "RecordAward[ money=" + money.ToString() + ", item_id=" + item_id.value_or("") +
         ", item_count=" + std::to_string(item_count) + " ]";
}

const RecordAward* RecordArena::getAward(int stars) const {
  if (stars < 1 || !awards) return nullptr;
  // The cast cannot wrap, as stars is at least 1 here; 3 stars give position 2.
  const size_t pos = static_cast<size_t>(stars - 1);
  return pos < awards->size() ? &(*awards)[pos] : nullptr;
}

std::string RecordRating::GetSkin() const {
  const std::string base = visual.value_or("");
  // GetSex() loads the account if nothing has yet.
  return ACCOUNT::GetSex() == SEX::MALE ? base + "-MAN" : base;
}

}  // namespace game
