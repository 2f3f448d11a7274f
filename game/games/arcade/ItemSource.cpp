/*
 * Runs one leak from opening to full. Open stamps openTime, and while that stamp is not negative
 * Update_This adds frame time to time and moves the bar, calling Close once maxTime is reached.
 * Close clears the stamp but keeps time, so a leak opened again fills on from where it stopped.
 */
#include "game/games/arcade/ItemSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/progress/ProgressBar.h"

namespace game {

void ItemSource::OnFirstFrame() {
  TouchObject::OnFirstFrame();
  // The bar counts hundredths of a second: a maxTime of 2.5 gives a range of 250, the same scale
  // Update_This uses for its count.
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(std::lround(maxTime * 100)), 0);
}

void ItemSource::Open() {
  // A full source stays shut, and so does one whose maxTime is 0.
  if (time >= maxTime) return;
  if (ProgressBar* bar = progress.get()) bar->object().setActive(true);
  if (engine::Object* o = open.get()) o->setActive(true);
  if (engine::Object* c = closed.get()) c->setActive(false);
  openTime = world().time();
  playAudioClip(audioAction);
}

void ItemSource::Close() {
  // The patch covers a leak that was open; a crack that never opened stays bare.
  const bool wasOpen = openTime >= 0 || time > 0;
  if (engine::Object* o = open.get()) o->setActive(false);
  if (engine::Object* c = closed.get()) c->setActive(wasOpen);
  openTime = -1;
}

void ItemSource::Update_This() {
  if (openTime < 0) return;
  time += static_cast<float>(world().deltaTime());
  if (time >= maxTime) {
    time = std::max(time, maxTime);
    Close();
  }
  if (ProgressBar* bar = progress.get()) bar->SetCount(time * 100);
}

float ItemSource::FillRate() const {
  if (maxTime <= 0) return 0;
  return std::clamp(time / maxTime, 0.0f, 1.0f);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ItemSource, game::TouchObject, "ItemSource") {
  using T = game::ItemSource;
  t.setting("side", &T::side);
  t.setting("place", &T::place);
  t.setting("open", &T::open);
  t.setting("closed", &T::closed);
  t.setting("progress", &T::progress);
  t.setting("maxTime", &T::maxTime);
}
