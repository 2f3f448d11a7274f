/*
 * Drives one plant through growing, staying and fading as a chain of animation callbacks and a
 * frame timer. Activate starts the growth, onGrowComplete starts the clock that OnFrame watches,
 * and onLifeComplete starts the fade that ends in onDie. DeActivate can cut the chain at any
 * stage.
 */
#include "game/games/arcade/GameCraftDive_Item.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void GameCraftDive_Item::OnFirstFrame() {
  if (!scaled_) {
    baseScale = object().localScale();
    scaled_ = true;
  }
  // Activate may have run before the first frame; a plant already growing must not be hidden
  // again.
  if (!isActive) object().setLocalScale({0, 0, 0});
}

void GameCraftDive_Item::Reset() {
  engine::anim::stop(&object());
  SetAlpha(1);
  object().setLocalScale({0, 0, 0});
  startLifeTime = -1;
}

void GameCraftDive_Item::Activate(float grow, float life, std::function<void()> onDie) {
  // The full size has to be read before Reset shrinks the object to zero, or the plant would grow
  // to nothing.
  if (!scaled_) {
    baseScale = object().localScale();
    scaled_ = true;
  }
  engine::anim::stop(&object());
  growTime = grow;
  lifeTime = life;
  onDieAction = std::move(onDie);
  isActive = true;
  Reset();
  engine::AnimArgs a;
  a.time = growTime;
  a.ease = engine::EaseType::linear;
  a.onComplete = "onGrowComplete";
  engine::anim::scaleTo(&object(), baseScale, a);
}

void GameCraftDive_Item::onGrowComplete() {
  if (isActive) startLifeTime = world().time();
}

void GameCraftDive_Item::OnFrame() {
  if (!isActive || startLifeTime < 0) return;
  if (world().time() - startLifeTime >= lifeTime) {
    // Clearing the start time makes the fade begin once instead of on every later frame.
    startLifeTime = -1;
    onLifeComplete();
  }
}

void GameCraftDive_Item::onLifeComplete() {
  if (!isActive) return;
  engine::AnimArgs a;
  a.time = growTime;
  a.ease = engine::EaseType::linear;
  a.onComplete = "onDie";
  engine::anim::fadeTo(&object(), 0, a);
}

void GameCraftDive_Item::onDie() {
  // Copied first because DeActivate clears the action; the spot is thus already free when the game
  // hears of the loss.
  auto action = onDieAction;
  DeActivate();
  if (action) action();
}

void GameCraftDive_Item::DeActivate() {
  isActive = false;
  onDieAction = nullptr;
  Reset();
  engine::log::info(object().name() + " deactivated");
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCraftDive_Item, game::ObjBase, "GameCraftDive_Item") {
  using T = game::GameCraftDive_Item;
  t.call("onGrowComplete", &T::onGrowComplete);
  t.call("onDie", &T::onDie);
}
