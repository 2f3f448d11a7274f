/*
 * Takes one item through its life by comparing the time since Go with its sleep and life times.
 * OnFrame wakes it and later starts the fall, and Take sends it upwards instead. Both moves end in
 * a method called by name, which hands the object's id to the owner's callback. Until Go is called
 * the state is NONE and OnFrame does nothing.
 */
#include "game/games/arcade/GameItemsCollect_Item.h"

#include "engine/anim/Tintable.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

float GameItemsCollect_Item::halfHeight() const {
  const engine::CameraView view = engine::CameraView::mainOf(world());
  // Half of a screen 768 high stands in when the camera view has no height.
  return view.halfHeight > 0 ? view.halfHeight : 384;
}

void GameItemsCollect_Item::OnFirstFrame() { setColor(colorOff, 0); }

void GameItemsCollect_Item::Go() {
  state = State::SLEEP;
  startTime = world().time();
}

void GameItemsCollect_Item::OnFrame() {
  // Both limits count from Go: with a sleep of 3 and a life of 5 the item turns ready at 3 seconds
  // and falls at 8.
  const double t = world().time() - startTime;
  if (state == State::SLEEP && t >= sleepTime) {
    state = State::READY;
    setColor(colorOn, 1);
  } else if (state == State::READY && t >= sleepTime + lifeTime) {
    state = State::FALL;
    const engine::Vec3 p = object().position();
    engine::AnimArgs args;
    args.time = fallTime;
    args.ease = engine::EaseType::linear;
    args.onComplete = "onLost";
    // The target lies 100 below the lower edge, at -484 for a half height of 384, so that the item
    // is out of sight before it counts as lost.
    engine::anim::moveTo(&object(), {p.x, -halfHeight() - 100, p.z}, args);
    if (auto fell = onFallAction) fell(static_cast<int64_t>(object().id()));
  }
}

void GameItemsCollect_Item::Take() {
  if (state == State::SLEEP) return;
  // With this state OnFrame can no longer start a fall for an item that was ready.
  state = State::COLLECTED;
  const engine::Vec3 p = object().position();
  engine::AnimArgs args;
  args.time = fallTime;
  args.ease = engine::EaseType::linear;
  args.onComplete = "onCollected";
  engine::anim::moveTo(&object(), {p.x, halfHeight(), p.z}, args);
}

void GameItemsCollect_Item::setColor(engine::Color c, float dt) {
  if (dt > 0) {
    engine::AnimArgs args;
    args.time = dt;
    args.ease = engine::EaseType::linear;
    engine::anim::colorTo(&object(), c, args);
    return;
  }
  for (engine::Tintable* t : object().getComponents<engine::Tintable>()) t->setColor(c);
}

void GameItemsCollect_Item::onLost() {
  // The callback is copied first, so the function being run stays alive even if the call leads to
  // this item's deletion.
  if (auto lost = onLostAction) lost(static_cast<int64_t>(object().id()));
}

void GameItemsCollect_Item::onCollected() {
  if (auto done = onCollectAction) done(static_cast<int64_t>(object().id()));
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameItemsCollect_Item, game::ObjBase, "GameItemsCollect_Item") {
  using T = game::GameItemsCollect_Item;
  t.setting("colorOff", &T::colorOff);
  t.setting("colorOn", &T::colorOn);
  t.setting("sleepTime", &T::sleepTime);
  t.setting("lifeTime", &T::lifeTime);
  t.setting("fallTime", &T::fallTime);
  // These names must match the onComplete strings given to the animations, or the owner never
  // hears that a move has ended.
  t.call("onLost", &T::onLost);
  t.call("onCollected", &T::onCollected);
}
