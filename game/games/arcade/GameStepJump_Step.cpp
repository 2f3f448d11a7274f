/*
 * Finds the standing point of a place, moves the walker onto it, and runs the dive cycle of a
 * fish. The cycle is a chain of waits in which each stage arms the next: OnFirstFrame, doOut,
 * doHide, doIn, doShow, then doOut again. doHide and doIn flip isAvailable on the way, and
 * IsAvailable reports it.
 */
#include "game/games/arcade/GameStepJump_Step.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

using engine::Object;
using engine::Vec3;

Vec3 GameStepJump_Step::GetPlace() {
  const auto& kids = object().children();
  return kids.empty() ? object().position() : kids.front()->position();
}

void GameStepJump_Step::attachTo(Object* obj, Object* parent) {
  if (!obj || !parent) return;
  obj->setParent(parent, true);
  // Read after the reparenting, since the depth that is kept is the one local to the new parent.
  const float z = obj->localPosition().z;
  obj->setLocalPosition({0, 0, z});
}

void GameStepJump_Step::Attach(Object* obj) {
  const auto& kids = object().children();
  if (!kids.empty()) attachTo(obj, kids.front());
}

void GameStepJump_Fish::OnFirstFrame() {
  fish = object().child("fish");
  waves = object().child("waves");
  doOut(showTime);
}

void GameStepJump_Fish::swim(float dy, float alpha, double time) {
  engine::AnimArgs a;
  a.time = time;
  a.local = true;
  if (Object* f = fish.get()) {
    // Relative to the present position, so the -100 and +100 swims cancel out only if each ends
    // before the next begins.
    engine::anim::moveTo(f, f->localPosition() + Vec3{0, dy, 0}, a);
    engine::anim::fadeTo(f, alpha, a);
  }
  if (Object* w = waves.get()) engine::anim::fadeTo(w, alpha, a);
}

void GameStepJump_Fish::doOut(double dt) {
  waitSeconds(dt, [this] {
    swim(-100, 0, outTime);
    doHide(outTime);
  });
}

void GameStepJump_Fish::doHide(double dt) {
  waitSeconds(dt, [this] {
    isAvailable = false;
    // A hideTime of 3 gives a wait of 2.7 to 3.3 seconds.
    doIn(world().random().range(0.9f, 1.1f) * hideTime);
  });
}

void GameStepJump_Fish::doIn(double dt) {
  waitSeconds(dt, [this] {
    swim(100, 1, inTime);
    // Set as the rise starts, so the fish can be stood on throughout inTime.
    isAvailable = true;
    doShow(inTime);
  });
}

void GameStepJump_Fish::doShow(double dt) {
  waitSeconds(dt, [this] { doOut(world().random().range(0.9f, 1.1f) * showTime); });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameStepJump_Step, game::ObjBase, "GameStepJump_Step") {
  using T = game::GameStepJump_Step;
  t.count("stepCount", &T::stepCount, engine::kMostCopies);
  t.setting("moving", &T::moving);
  t.setting("wayRateFrom", &T::wayRateFrom);
  t.setting("wayRateTo", &T::wayRateTo);
}

ENGINE_COMPONENT_NAMED(game::GameStepJump_Fish, game::GameStepJump_Step, "GameStepJump_Fish") {
  using T = game::GameStepJump_Fish;
  t.setting("showTime", &T::showTime);
  t.setting("outTime", &T::outTime);
  t.setting("hideTime", &T::hideTime);
  t.setting("inTime", &T::inTime);
}
