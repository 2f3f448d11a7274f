/*
 * Shows a count by activating objects found by their tag, which need not be children of the bar.
 * The first Redraw gathers them through getItems and keeps the list, so a shuffled order stays the
 * same between redraws. SetCross only raises countCross; the effect shows at the next Redraw.
 */
#include "game/framework/progress/ProgressBarTags.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/framework/root/PUBLIC.h"

namespace game {

std::vector<engine::Object*> ProgressBarTags::getItems() {
  std::vector<engine::Object*> found = world().findAllWithTag(itemsTag);
  if (!random) return PUBLIC::SortByIndex(found);
  const int n = static_cast<int>(found.size());
  // Relies on rangeInt leaving out its upper bound, as index n would be past the end.
  for (int i = 0; i < n; ++i) std::swap(found[static_cast<size_t>(i)], found[static_cast<size_t>(world().random().rangeInt(0, n))]);
  return found;
}

void ProgressBarTags::Redraw(float count, bool /*inverted*/) {
  doRedraw = false;
  if (!fetched_) {
    const std::vector<engine::Object*> found = getItems();
    items.assign(found.begin(), found.end());
    fetched_ = true;
  }
  if (maxCount < 1) return;
  const int total = static_cast<int>(items.size());
  const float share = (count - static_cast<float>(countCross)) * static_cast<float>(total) / static_cast<float>(maxCount);
  // With 10 items, maximum 5, count 4 and one cross the share is (4 - 1) * 10 / 5 = 6, so items 0
  // to 5 are on. More crosses than counts clamp to 0, and NaN is caught before the cast, where it
  // would be undefined.
  const int n = std::isnan(share) ? 0 : static_cast<int>(std::clamp(std::floor(share), 0.0f, static_cast<float>(total)));
  for (int i = 0; i < total; ++i)
    if (auto& item = items[static_cast<size_t>(i)]) item->setActive(i < n);
}

void ProgressBarTags::SetCross(int /*n*/) { ++countCross; }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarTags, game::ProgressBar, "ProgressBarTags") {
  using T = game::ProgressBarTags;
  t.setting("itemsTag", &T::itemsTag);
  t.setting("random", &T::random);
  t.setting("countCross", &T::countCross);
}
