#include "game/games/puzzles/AssembleDragCopy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/behaviours/Followers.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/framework/ObjBase.h"
#include "game/framework/TouchObject.h"

namespace game {

using engine::Object;

bool AssembleDragCopy::lift(Object& part, Object& place, bool turn, Callback onRelease, Callback onBack) {
  if (exists()) return false;
  Object* copy = part.world().clone(&part, nullptr);
  if (!copy) return false;
  copy->setPosition(part.position());
  copy->setRotation(part.rotation());
  copy->setLocalScale(part.lossyScale());
  copy->setActive(true);
  ObjBase::SetAlpha(copy, 1);

  auto released = std::make_shared<bool>(false);
  auto* drag = copy->getOrAddComponent<ObjectDrag>();
  drag->onReleaseAction = [released, onRelease](int64_t id) {
    *released = true;
    if (onRelease) onRelease(id);
  };
  drag->onBackAction = std::move(onBack);

  auto* grow = copy->getOrAddComponent<ObjectScalePosition>();
  grow->startFromCurrentPos = false;
  grow->scaleTo = {1, 1, 1};
  grow->posTo = place.position();
  grow->ResetFrom();
  if (turn) {
    auto* rotate = copy->getOrAddComponent<ObjectRotatePosition>();
    rotate->startFromCurrentPos = false;
    rotate->rotateTo = place.rotation();
    rotate->posTo = place.position();
    rotate->ResetFrom();
  }
  drag_ = engine::Handle<ObjectDrag>(drag);
  released_ = released;
  onRelease_ = drag->onReleaseAction;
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

void AssembleDragCopy::update() {
  ObjectDrag* d = drag_.get();
  if (!d || !released_ || *released_) return;
  if (d->IsDrag() || d->IsBack() || TouchObject::isGlobalTouch()) return;
  const engine::Handle<Object> copy(&d->object());
  onRelease_(d->instanceId());
  d = drag_.get();
  if (!copy || !d || !d->backForceOn) return;
  d->goToBasePosition(copy->localPosition());
}

void AssembleDragCopy::remove() {
  if (Object* copy = object()) ObjBase::Delete(copy);
  drag_.reset();
  released_.reset();
  onRelease_ = nullptr;
}

}  // namespace game
