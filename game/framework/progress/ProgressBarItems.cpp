/*
 * Shows a count by switching whole children on and off. The first Redraw collects the children
 * into items and later ones reuse that list, so children added afterwards are not picked up.
 */
#include "game/framework/progress/ProgressBarItems.h"

#include "engine/core/Object.h"

namespace game {

void ProgressBarItems::Clear() {
  for (auto& item : items)
    if (item) item->setActive(false);
  clearCrosses();
}

void ProgressBarItems::Redraw(float count, bool inverted) {
  doRedraw = false;
  if (!fetched_) {
    const std::vector<engine::Object*> children = GetChildsList();
    items.assign(children.begin(), children.end());
    fetched_ = true;
  }
  if (items.empty() || maxCount < 1) return;
  const float c = static_cast<float>(items.size()) * count / static_cast<float>(maxCount);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    const float fi = static_cast<float>(i);
    // With 5 items, maximum 10 and count 5, c is 2.5 and items 0, 1 and 2 are on: a partly reached
    // item counts as on.
    items[i]->setActive(inverted ? c <= fi : c > fi);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarItems, game::ProgressBar, "ProgressBarItems") {}
