/*
 * Carries a pad from landing to the re-check of the hopper's cell. Activate() stores the caller's
 * callback: a pad with a sprite runs it once, after its animation and its own deletion, while a
 * cycling pad runs it from OnFrame() whenever its on phase begins. setFire() rewrites the tag with
 * each phase, so reading the tag tells whether the pad is safe now.
 */
#include "game/games/arcade/GameSwampJump_Item.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/sprites/AnimatedSprite.h"

namespace game {

void GameSwampJump_Item::Activate(std::function<void()> action) {
  if (activated) return;
  onCompleteAction = std::move(action);
  activated = true;
  if (auto* sound = object().getComponent<engine::SoundSource>()) sound->play();
  if (auto* sprite = object().getComponent<AnimatedSprite>()) {
    sprite->Play();
    // The last frame has its own delay: frames 0 to 5 at 0.1 s with a last delay of 0.3 s take 0.3
    // + 0.1 * 5 = 0.8 s.
    onComplete(sprite->lastCaderDelay + sprite->caderDelay * (sprite->lastCader - sprite->firstCader));
  }
}

void GameSwampJump_Item::onComplete(double delay) {
  waitSeconds(delay, [this] {
    // The pad goes first, so the re-check finds its cell empty.
    auto action = onCompleteAction;
    Delete();
    if (action) action();
  });
}

void GameSwampJump_Cycle::OnFirstFrame() {
  startTime = world().time();
  engine::Object* o = setting();
  if (!o) o = object().child(childName());
  setShown(o);
  // on_ starts false, so OnFrame() would skip the first switch-off; this call sets the starting
  // tag and hides the child.
  setFire(false);
}

void GameSwampJump_Cycle::OnFrame() {
  const double t = world().time() - startTime;
  if (t < timeFireOff) {
    if (on_) setFire(false);
  } else if (t <= timeFireOff + timeFireOn) {
    if (!on_) {
      // The tag has to change before the callback, which would otherwise re-check the old phase.
      setFire(true);
      if (onCompleteAction) onCompleteAction();
    }
  } else {
    // Only the clock restarts here; the next frame finds t below timeFireOff and switches off.
    startTime = world().time();
  }
}

void GameSwampJump_Bridge::setFire(bool on) {
  if (engine::Object* o = shown()) o->setActive(on);
  on_ = on;
  object().setTag(on ? kSafeTag : "Untagged");
}

void GameSwampJump_Volcano::setFire(bool on) {
  if (engine::Object* o = shown()) o->setActive(on);
  on_ = on;
  object().setTag(on ? "Untagged" : kSafeTag);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameSwampJump_Item, game::ObjBase, "GameSwampJump_Item") {}
ENGINE_COMPONENT_NAMED(game::GameSwampJump_Bridge, game::ObjBase, "GameSwampJump_Bridge") {
  using T = game::GameSwampJump_Bridge;
  // The field is declared in the base class, so its member pointer is cast to one of T.
  t.setting("timeFireOn", static_cast<float T::*>(&T::timeFireOn));
  t.setting("timeFireOff", static_cast<float T::*>(&T::timeFireOff));
  t.setting("obstacle", &T::obstacle);
}
ENGINE_COMPONENT_NAMED(game::GameSwampJump_Volcano, game::ObjBase, "GameSwampJump_Volcano") {
  using T = game::GameSwampJump_Volcano;
  t.setting("timeFireOn", static_cast<float T::*>(&T::timeFireOn));
  t.setting("timeFireOff", static_cast<float T::*>(&T::timeFireOff));
  t.setting("fire", &T::fire);
}
