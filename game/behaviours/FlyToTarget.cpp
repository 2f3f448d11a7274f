/*
 * Runs two animation sequences whose steps are chained by method name through
 * AnimArgs::onComplete. For a flight, the static GoTo() clones the object, goTo() starts its move,
 * scale and optional spin together, and the end of the move calls goToComplete(), which runs the
 * callback and deletes the flyer. For the hint, Show() sets the path and enters the loop FadeIn(),
 * MoveTo(), FadeOut(), FadeIn(), which runs until Hide() stops the pointer's animations. The names
 * used in these chains must stay registered at the end.
 */
#include "game/behaviours/FlyToTarget.h"

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Canvas.h"

namespace game {

using engine::Object;
using engine::Vec3;

// ---- FlyToTarget --------------------------------------------------------------------

Object* FlyToTarget::GoTo(Object* proto, Object* target, float dt, Action action, Object* param, float scaleTo,
                          bool rotate) {
  // Both checks come before cloning, so a failed call leaves no stray copy. A missing target is
  // silent, a missing proto is logged.
  if (!target) return nullptr;
  if (!proto || proto->destroyed()) {
    engine::log::warning("FlyToTarget: nothing to fly (no object given)");
    return nullptr;
  }
  engine::World& world = proto->world();
  Object* copy = world.clone(proto, proto->parent());
  if (!copy) return nullptr;
  // The pose is copied explicitly and the copy is switched on, so even an inactive proto can serve
  // as the template for a visible flight.
  copy->setPosition(proto->position());
  copy->setRotation(proto->rotation());
  copy->setLocalScale(proto->localScale());
  copy->setActive(true);
  // A copy of an object that was itself flying carries the flyer already.
  auto* flyer = copy->getOrAddComponent<FlyToTarget>();
  flyer->goTo(target->position(), scaleTo, dt, std::move(action), param, engine::EaseType::linear, rotate);
  if (auto* layout = copy->getComponent<engine::LayoutElement>()) copy->removeComponent(layout);
  if (auto* rect = copy->getComponent<engine::CanvasRect>()) {
    engine::Vec2 size;
    if (auto* protoRect = proto->getComponent<engine::CanvasRect>()) size = protoRect->size();
    // Equal anchors pin the rectangle to one point, so its size comes from the offsets and doesn't
    // stretch with the parent. That size is read from the original.
    rect->setAnchors({0, 0}, {0, 0});
    rect->setOffsets({0, 0}, size);
  }
  return copy;
}

Object* FlyToTarget::GoTo(Object* proto, const std::string& targetName, float dt) {
  return GoTo(proto, targetName, dt, nullptr, nullptr);
}

// An empty or unknown name becomes a null target, for which the object overload returns nullptr
// without a copy.
Object* FlyToTarget::GoTo(Object* proto, const std::string& targetName, float dt, Action action, Object* param) {
  if (!proto || proto->destroyed()) return nullptr;
  Object* target = targetName.empty() ? nullptr : proto->world().find(targetName);
  return GoTo(proto, target, dt, std::move(action), param, 1, false);
}

// The middle point lies a third of the way in x and z but four fifths in y, which bends the path.
// From {0, 0, 0} to {300, 100, 0} it is {100, 80, 0}: steep first, then flat.
std::vector<Vec3> FlyToTarget::GetCurvePath(Vec3 from, Vec3 to) {
  const Vec3 middle{from.x + (to.x - from.x) / 3, to.y - (to.y - from.y) / 5, from.z + (to.z - from.z) / 3};
  return {from, middle, to};
}

void FlyToTarget::goTo(Object* target, float scaleTo, float dt, Action action, Object* param,
                       engine::EaseType easeType, bool rotate) {
  if (!target) {
    engine::log::warning("FlyToTarget: " + object().name() + " has no target to fly to");
    return;
  }
  // The position is read once, at the start; a target that moves later isn't chased.
  goTo(target->position(), scaleTo, dt, std::move(action), param, easeType, rotate);
}

void FlyToTarget::goTo(Vec3 target, float scaleTo, float dt, Action action, Object* param,
                       engine::EaseType easeType, bool rotate) {
  onCompleteAction = std::move(action);
  onCompleteParam = param;
  const double time = dt > 0 ? dt : 0;
  engine::AnimArgs move;
  move.time = time;
  move.ease = easeType;
  // Only the move reports completion. The scale and spin last equally long but stay silent, so
  // arrival is handled once.
  move.onComplete = "goToComplete";
  engine::anim::moveAlong(&object(), GetCurvePath(object().position(), target), move);
  engine::AnimArgs scale;
  scale.time = time;
  scale.ease = easeType;
  // scaleTo is a factor on the current scale, not a final size: a scale of 2 with scaleTo 0.5 ends
  // at 1.
  engine::anim::scaleTo(&object(), object().localScale() * scaleTo, scale);
  if (rotate) {
    engine::AnimArgs spin;  // the default ease
    spin.time = time;
    // The amount is in turns and equals the seconds of flight, so a flight of 2 seconds spins
    // twice.
    engine::anim::rotateBy(&object(), {0, 0, static_cast<float>(time)}, spin);
  }
}

void FlyToTarget::goToComplete() {
  // The callback may itself delete this object; the handle keeps Delete() from running on it a
  // second time.
  const engine::Handle<Object> self(&object());
  if (auto action = onCompleteAction) action(onCompleteParam.get());
  if (self) Delete();
}

// ---- HelpFinger_Line ----------------------------------------------------------------

Object* HelpFinger_Line::Pointer() {
  if (Object* p = pointer.get()) return p;
  // Tells a pointer that was set and later deleted from one never set. The first gives nullptr and
  // a single warning; the second falls back to this object.
  if (pointer.wasSet()) {
    if (!warnedGone_) {
      engine::log::warning("HelpFinger_Line: the pointer of " + object().name() + " no longer exists");
      warnedGone_ = true;
    }
    return nullptr;
  }
  pointer = &object();
  return &object();
}

void HelpFinger_Line::Show(Vec3 from, Vec3 to) {
  Object* p = Pointer();
  if (!p) return;
  p->setActive(true);
  // Keeps the pointer's own depth; only x and y of the given points are used.
  const float z = p->position().z;
  posFrom = {from.x, from.y, z};
  posTo = {to.x, to.y, z};
  FadeIn();
}

void HelpFinger_Line::FadeIn() {
  Object* p = Pointer();
  if (!p) return;
  p->setPosition(posFrom);
  engine::AnimArgs args;
  args.time = fadeTime > 0 ? fadeTime : 0;
  args.onComplete = "MoveTo";
  // The pointer may be another object without this component, so the next step has to be called on
  // this one.
  args.onCompleteTarget = &object();
  engine::anim::fadeTo(p, 1, args);
}

void HelpFinger_Line::MoveTo() {
  Object* p = Pointer();
  if (!p) return;
  // Each pass starts from posFrom again, also when this method is called on its own.
  p->setPosition(posFrom);
  engine::AnimArgs args;
  args.time = moveTime > 0 ? moveTime : 0;
  args.ease = easeType;
  args.onComplete = "FadeOut";
  args.onCompleteTarget = &object();
  engine::anim::moveTo(p, posTo, args);
}

void HelpFinger_Line::FadeOut() {
  Object* p = Pointer();
  if (!p) return;
  engine::AnimArgs args;
  args.time = fadeTime > 0 ? fadeTime : 0;
  // Closes the loop. With the default times one round takes 3 seconds: 1 to fade in, 1 to move and
  // 1 to fade out.
  args.onComplete = "FadeIn";
  args.onCompleteTarget = &object();
  engine::anim::fadeTo(p, 0, args);
}

void HelpFinger_Line::Hide() {
  Object* p = Pointer();
  if (!p) return;
  // Stopping the pointer's animations ends the cycle even where the pointer is another object.
  engine::anim::stop(p);
  p->setActive(false);
  // Leaves the pointer transparent, so the next Show() fades it in from nothing.
  ObjBase::SetAlpha(p, 0);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::FlyToTarget, game::ObjBase, "FlyToTarget") {
  using D = game::FlyToTarget;
  t.setting("onCompleteParam", &D::onCompleteParam);
  t.call("goToComplete", &D::goToComplete);
}

ENGINE_COMPONENT_NAMED(game::HelpFinger_Line, engine::Component, "HelpFinger_Line") {
  using D = game::HelpFinger_Line;
  t.setting("pointer", &D::pointer);
  t.setting("moveTime", &D::moveTime);
  t.setting("fadeTime", &D::fadeTime);
  t.setting("easeType", &D::easeType);
  t.setting("posFrom", &D::posFrom);
  t.setting("posTo", &D::posTo);
  // These three names are the onComplete strings of the hint's loop; renaming one breaks the loop
  // at that step.
  t.call("FadeIn", &D::FadeIn);
  t.call("MoveTo", &D::MoveTo);
  t.call("FadeOut", &D::FadeOut);
  t.call("Hide", &D::Hide);
}
