/*
 * Turns the finger's travel over one spot into a fade. Each slide adds its length to s, and the
 * alpha falls in a straight line from 1 towards finishAlpha as s approaches sMax. Reaching either
 * end calls onComplete, which hides the spot, switches its collider off and reports through
 * onCompleteAction. The completed flag blocks further rubbing until Reset clears it.
 */
#include "game/games/puzzles/GameCleaner_Item.h"

#include <algorithm>

#include "engine/anim/Tintable.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/framework/menus/BoxColliderFit.h"
#include "game/framework/menus/Menu.h"

namespace game {

void GameCleaner_Item::OnFirstFrame() {
  TouchObject::OnFirstFrame();
  if (!audioActions.empty()) rubs_ = Randomizer(static_cast<int>(audioActions.size()));
  // A box fitted to the picture when the scene gave none.
  if (!object().getComponent<engine::BoxCollider>()) Menu::attachTapAction(&object(), std::function<void()>{});
  measure();
}

void GameCleaner_Item::measure() {
  auto* box = object().getComponent<engine::BoxCollider>();
  // The box may be fitted to the picture a frame late; measure it once it is.
  if (box && box->size.x > 1 && box->size.y > 1) sMax = std::max(box->size.x, box->size.y);
}

void GameCleaner_Item::onSlideAction(engine::Vec2 delta) {
  if (completed || (canRub && !canRub())) return;
  if (sMax <= 0) measure();
  // sMax divides the alpha below, so a slide counts for nothing until the box has a usable size.
  if (sMax <= 0 || s >= sMax) return;
  if (!audioActions.empty() && !IsAudioPlaying()) playAudio(audioActions[static_cast<size_t>(rubs_.GetRandom())]);
  s += delta.length();
  // With finishAlpha 0.2 and sMax 200, a rub of 100 gives 1 - 100 * 0.8 / 200 = 0.6.
  const float a = std::max(0.0f, 1 - s * (1 - finishAlpha) / sMax);
  setAlphaThis(a);
  if (s >= sMax || a <= finishAlpha) onComplete();
}

// When children are to be released, only the tintables found on the spot's own object change,
// which leaves the children's alpha to the fade in onComplete.
void GameCleaner_Item::setAlphaThis(float a) {
  if (releaseChildrenHeight == 0) {
    SetAlpha(&object(), a);
    return;
  }
  for (engine::Tintable* t : object().getComponents<engine::Tintable>()) {
    engine::Color c = t->color();
    c.a = a;
    t->setColor(c);
  }
}

void GameCleaner_Item::onComplete() {
  // A spot is clean once, whatever its finish alpha.
  if (completed) return;
  completed = true;
  if (releaseChildrenHeight != 0)
    for (engine::Object* child : object().children()) {
      // The start and the end of the flight are both built from p, so flattening z here keeps the
      // whole move at depth 0.
      engine::Vec3 p = child->position();
      p.z = 0;
      child->setPosition(p);
      engine::AnimArgs a;
      a.time = 0.5;
      a.ease = engine::EaseType::linear;
      engine::anim::moveTo(child, p + engine::Vec3{0, releaseChildrenHeight, 0}, a);
      engine::anim::fadeTo(child, 0, a);
    }
  setAlphaThis(0);
  if (auto* box = object().getComponent<engine::Collider>()) box->setEnabled(false);
  if (onCompleteAction) onCompleteAction();
}

void GameCleaner_Item::Reset() {
  s = 0;
  completed = false;
  setAlphaThis(1);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCleaner_Item, game::TouchObject, "GameCleaner_Item") {
  using T = game::GameCleaner_Item;
  t.setting("finishAlpha", &T::finishAlpha);
  t.setting("releaseChildrenHeight", &T::releaseChildrenHeight);
}
