/*
 * Builds a stack by cloning the objects it is handed. Reset, also run on the first frame, empties
 * the bar. Each successful AddCount raises currCount, appends the clone to items and sets maxCount
 * to the stack's size, so the maximum follows the stack and does not limit it.
 */
#include "game/framework/progress/ProgressBarCollector.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void ProgressBarCollector::OnFirstFrame() {
  Reset();
  ready = true;
}

void ProgressBarCollector::Reset() {
  clearCrosses();
  for (auto& item : items)
    if (item) Delete(item.get());
  items.clear();
  const std::vector<engine::Object*> children = GetChildsList();
  for (engine::Object* child : children) Delete(child);
  currCount = 0;
}

void ProgressBarCollector::AddCount(engine::Object* proto) {
  const int k = static_cast<int>(std::nearbyint(currCount + 1));
  engine::log::info("AddCount name=" + object().name() + " n=" + std::to_string(k));
  // Checked before anything changes: with currCount 2 and index 3 crossed out, both count and
  // stack stay as they are.
  if (k >= 0 && isCrossed(static_cast<size_t>(k))) return;
  if (!proto) {
    engine::log::warning("ProgressBarCollector " + object().name() + ": nothing to stack");
    return;
  }
  currCount += 1;
  engine::Object* copy = world().clone(proto);
  if (!copy) return;
  copy->setPosition(object().position());
  copy->setRotation(object().rotation());
  RedrawSprite(copy);
  SetAlpha(copy, 1);
  items.push_back(copy);
  maxCount = static_cast<int>(items.size());
  const float below = static_cast<float>(maxCount - 1);
  copy->setParent(&object(), true);
  // Set after setParent, because a local position is relative to the parent. For the third copy
  // below is 2, so with dY 30 it sits at (0, 60, -0.2).
  copy->setLocalPosition({0, below * dY, -0.1f * below});
  engine::log::info("AddCount ProgressBarCollector: " + object().name() + " maxCount=" + std::to_string(maxCount));
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarCollector, game::ProgressBar, "ProgressBarCollector") {
  t.setting("dY", &game::ProgressBarCollector::dY);
}
