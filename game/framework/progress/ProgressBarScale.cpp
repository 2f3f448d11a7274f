/*
 * Shows a count by scaling a filler evenly. OnCreated picks the filler and records its scale as
 * the full size; Redraw multiplies that base by the share, so repeated redraws do not compound.
 */
#include "game/framework/progress/ProgressBarScale.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"

namespace game {

void ProgressBarScale::OnCreated() {
  if (!filler && !object().children().empty()) filler = object().children().front();
  if (filler) scaleBase = filler->localScale();
  if (currCount < 0) currCount = 0;
}

void ProgressBarScale::Redraw(float count, bool inverted) {
  doRedraw = false;
  currCount = count;
  if (!filler || maxCount < 1) return;
  const float p = fraction(count);
  // With a base of 2 and p 0.25 the target is 0.5, inverted 1.5.
  const engine::Vec3 target = scaleBase * (inverted ? 1 - p : p);
  // An earlier animation would otherwise go on pulling the scale towards its old target.
  engine::anim::stop(filler.get());
  if (scaleTime > 0) {
    engine::AnimArgs args;
    args.time = scaleTime;
    args.ease = engine::EaseType::linear;
    args.local = true;
    engine::anim::scaleTo(filler.get(), target, args);
  } else {
    filler->setLocalScale(target);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ProgressBarScale, game::ProgressBar, "ProgressBarScale") {
  using T = game::ProgressBarScale;
  t.setting("scaleTime", &T::scaleTime);
  t.setting("filler", &T::filler);
}
