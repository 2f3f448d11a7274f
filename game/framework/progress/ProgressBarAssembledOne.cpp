/*
 * Highlights the one child whose number equals the count, with the on alpha and a pulsing scale,
 * and dims the others. The sorted children become the items in the first frame, before the first
 * Redraw; after that the base class calls Redraw whenever the count changes.
 */
#include "game/framework/progress/ProgressBarAssembledOne.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/framework/root/PUBLIC.h"

namespace game {

void ProgressBarAssembledOne::OnFirstFrame() {
  std::vector<engine::Object*> children = GetChildsList();
  PUBLIC::SortByIndex(children);
  items.assign(children.begin(), children.end());
  maxCount = static_cast<int>(items.size());
  Redraw();
  ready = true;
}

void ProgressBarAssembledOne::startPulse(engine::Object* item) {
  // An item that was lit before still has its pulse component, so it is restarted rather than
  // added a second time.
  if (ObjectScale* pulse = item->getComponent<ObjectScale>()) {
    pulse->Play();
    return;
  }
  // Shrinks to 0.9 and back once a second, over and over, from its first frame.
  ObjectScale* pulse = item->addComponent<ObjectScale>();
  pulse->scaleTo = 0.9f;
  pulse->scaleTime = 1;
  pulse->loop = true;
  pulse->startOnAwake = true;
}

void ProgressBarAssembledOne::Redraw(float count, bool /*inverted*/) {
  doRedraw = false;
  for (size_t i = 0; i < items.size(); ++i) {
    engine::Object* item = items[i].get();
    if (!item) continue;
    // The match is exact: a count of 3 lights the third item, while 0 or 2.5 lights none.
    if (static_cast<float>(i + 1) == count) {
      SetAlpha(item, alphaOn);
      startPulse(item);
    } else {
      SetAlpha(item, alphaOff);
      // Items that were never lit have no pulse component, so there may be nothing to stop.
      if (ObjectScale* pulse = item->getComponent<ObjectScale>()) pulse->Stop();
    }
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarAssembledOne, game::ProgressBar, "ProgressBarAssembledOne") {
  using T = game::ProgressBarAssembledOne;
  t.setting("alphaOn", &T::alphaOn);
  t.setting("alphaOff", &T::alphaOff);
}
