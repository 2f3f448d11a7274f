/*
 * Makes a top-level clone of a pressed part, starts its drag and measures how far it lies from its
 * place. The handle to the clone's ObjectDrag is the only state: the other methods reach the clone
 * through it, and lift() refuses while it is set.
 */
#include "game/games/puzzles/AssembleDragCopy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/behaviours/Followers.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/framework/root/ObjBase.h"

namespace game {

using engine::Object;

bool AssembleDragCopy::lift(Object& part, Object& place, bool turn, Callback onRelease, Callback onBack) {
  if (exists()) return false;
  Object* copy = part.world().clone(&part, nullptr);
  if (!copy) return false;
  // The clone has no parent, so it takes world values; the part's local scale would leave out the
  // scale of its holders.
  copy->setPosition(part.position());
  copy->setRotation(part.rotation());
  copy->setLocalScale(part.lossyScale());
  copy->setActive(true);
  ObjBase::SetAlpha(copy, 1);

  auto* drag = copy->getOrAddComponent<ObjectDrag>();
  drag->onReleaseAction = std::move(onRelease);
  drag->onBackAction = std::move(onBack);
  drag->beginDrag();

  auto* grow = copy->getOrAddComponent<ObjectScalePosition>();
  grow->startFromCurrentPos = false;
  grow->scaleTo = {1, 1, 1};
  grow->posTo = place.position();
  // Comes after the clone's transform and the targets are set, since the growth starts from them.
  grow->ResetFrom();
  if (turn) {
    auto* rotate = copy->getOrAddComponent<ObjectRotatePosition>();
    rotate->startFromCurrentPos = false;
    rotate->rotateTo = place.rotation();
    rotate->posTo = place.position();
    rotate->ResetFrom();
  }
  drag_ = engine::Handle<ObjectDrag>(drag);
  return true;
}

Object* AssembleDragCopy::object() const {
  ObjectDrag* d = drag_.get();
  return d ? &d->object() : nullptr;
}

engine::Vec2 AssembleDragCopy::offsetTo(const Object& place) const {
  const Object* copy = object();
  if (!copy) return {0, 0};
  const engine::Vec3 a = copy->position(), b = place.position();
  return {a.x - b.x, a.y - b.y};
}

void AssembleDragCopy::remove() {
  if (Object* copy = object()) ObjBase::Delete(copy);
  drag_.reset();
}

}  // namespace game
