/*
 * Uses existing child pictures as the items and shows the count through their alpha. The list is
 * built on creation, so the maximum is known before the first frame draws; later redraws come from
 * the base class.
 */
#include "game/framework/progress/ProgressBarAssembled.h"

#include "game/framework/root/PUBLIC.h"

namespace game {

void ProgressBarAssembled::OnCreated() {
  std::vector<engine::Object*> children = GetChildsList();
  PUBLIC::SortByIndex(children);
  items.assign(children.begin(), children.end());
  maxCount = static_cast<int>(items.size());
}

void ProgressBarAssembled::OnFirstFrame() {
  Redraw();
  ready = true;
}

void ProgressBarAssembled::Redraw(float count, bool inverted) {
  doRedraw = false;
  for (size_t i = 0; i < items.size(); ++i) {
    // Crossed pictures keep the alpha they had when they were crossed out.
    if (!items[i] || isCrossed(i)) continue;
    const float next = static_cast<float>(i + 1);
    const bool on = inverted ? count < next : count >= next;
    SetAlpha(items[i].get(), on ? alphaOn : alphaOff);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarAssembled, game::ProgressBar, "ProgressBarAssembled") {
  using T = game::ProgressBarAssembled;
  t.setting("alphaOn", &T::alphaOn);
  t.setting("alphaOff", &T::alphaOff);
}
