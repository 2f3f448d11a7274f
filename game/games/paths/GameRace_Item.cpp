/*
 * Runs one trip as three animations that Go starts together (fade, move, scale), with a height
 * check on the side in OnFrame. OnFirstFrame takes the object's position and scale as the start
 * point and the full size, so these and goTime must be set before the first frame. The end of the
 * scaling calls onComplete, which starts over or deletes the object.
 */
#include "game/games/paths/GameRace_Item.h"

#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
// Half the visible height in world units: the main camera's orthographic size.
float halfHeight(const engine::World& world) { return engine::CameraView::mainOf(world).halfHeight; }
}  // namespace

// Half a view of 500 units at speed 50 gives 10 s; the sign is dropped, and the speed must not be
// zero.
void GameRace_Item::setSpeed(float speed) { goTime = std::abs(halfHeight(world()) / speed); }

void GameRace_Item::OnFirstFrame() {
  posFrom = object().localPosition();
  scaleTo = object().localScale();
  Go();
}

void GameRace_Item::Go() {
  engine::Object* o = &object();
  yCheckDone = false;
  SetAlpha(o, alphaStart);
  o->setLocalScale({scaleTo.x * scaleStart.x, scaleTo.y * scaleStart.y, scaleTo.z * scaleStart.z});
  o->setLocalPosition(posFrom);

  engine::AnimArgs fade;
  fade.time = goTime * alphaRiseRate;
  fade.ease = engine::EaseType::linear;
  engine::anim::fadeTo(o, 1, fade);

  const engine::Vec3 p = o->localPosition();
  posTo = {10 * p.x, -halfHeight(world()), p.z};
  engine::AnimArgs move;
  move.time = goTime;
  move.ease = engine::EaseType::easeInExpo;
  move.local = true;
  engine::anim::moveTo(o, posTo, move);

  // Copied before onComplete is named, so of the two equally long animations just this one reports
  // the end.
  engine::AnimArgs grow = move;
  grow.onComplete = "onComplete";
  engine::anim::scaleTo(o, scaleTo, grow);
  startTime = world().time();
}

void GameRace_Item::OnFrame() {
  engine::Object* r = racer.get();
  if (yCheckDone || !r) return;
  engine::Object* o = &object();
  if (o->localPosition().y > r->position().y) return;
  posTo.z = r->localPosition().z - 5;
  // With goTime 5 and the racer's height reached after 4.2 s, the fade-out gets the remaining 0.8
  // s.
  const double remaining = goTime - (world().time() - startTime);
  if (remaining > 0) {
    engine::Vec3 p = o->localPosition();
    p.z = posTo.z;
    o->setLocalPosition(p);
    engine::AnimArgs fade;
    fade.time = remaining;
    fade.ease = engine::EaseType::linear;
    engine::anim::fadeTo(o, 0, fade);
  }
  // Set before the callback, so a trip reports at most once; Go clears it.
  yCheckDone = true;
  if (onCompleteAction) onCompleteAction(static_cast<int64_t>(o->id()));
}

void GameRace_Item::onComplete() {
  yCheckDone = true;
  if (autoLoop) {
    Go();
    return;
  }
  engine::anim::stop(&object());
  Delete();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRace_Item, game::ObjBase, "GameRace_Item") {
  using T = game::GameRace_Item;
  t.setting("scaleStart", &T::scaleStart);
  t.setting("alphaStart", &T::alphaStart);
  t.setting("alphaRiseRate", &T::alphaRiseRate);
  t.setting("autoLoop", &T::autoLoop);
  t.setting("goTime", &T::goTime);
  t.setting("racer", &T::racer);
  t.call("onComplete", &T::onComplete);
}
