/*
 * Runs a component's enable and removal hooks, queues its waits with the world and dispatches
 * calls by name. enabledCalled_ pairs the hooks: it is changed before the hook runs, so a hook
 * that calls back into setEnabled sees the new state. Once removed_ is set, setEnabled fires no
 * hooks and invoke refuses.
 */
#include "engine/core/Component.h"

#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Component::Component() : token_(std::make_shared<LifeToken>()) {}
Component::~Component() { token_->alive = false; }

World& Component::world() const { return object_->world(); }

const TypeInfo& Component::typeInfo() const { return *type_; }
const std::string& Component::typeName() const { return type_->name(); }

void Component::shutDown() {
  removed_ = true;
  if (object_) object_->world().structureChanged();
  // Clearing the flag first keeps OnDisabled from running twice for one OnEnabled.
  if (enabledCalled_) {
    enabledCalled_ = false;
    world().structureChanged();
    OnDisabled();
  }
  if (created_) OnRemoved();
  // Ends last, so handles to this component still resolve inside OnDisabled and OnRemoved.
  token_->alive = false;
}

bool Component::isActiveAndEnabled() const { return enabledCalled_ && !removed_; }

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // The setting is kept even when no hook may run yet.
  if (!object_ || removed_ || !created_) return;
  DispatchGuard guard(world());
  // Under an inactive object only enabled_ changes; OnEnabled does not run here.
  if (on && !enabledCalled_ && object_->activeInHierarchy()) {
    enabledCalled_ = true;
    world().structureChanged();
    OnEnabled();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    world().structureChanged();
    OnDisabled();
  }
}

WaitId Component::waitSeconds(double seconds, std::function<void()> then) {
  Wait w;
  w.owner = this;
  w.worldClock = object().keepsWorldClock();
  // Due on the object's own clock; a negative delay counts as 0, so the wait is due at once.
  w.due = world().timeOf(&object()) + std::max(0.0, seconds);
  w.then = std::move(then);
  w.id = world().nextId();
  // Copied out before w is moved into the world.
  WaitId id = w.id;
  world().addWait(std::move(w));
  return id;
}

WaitId Component::waitUntil(std::function<bool()> condition, std::function<void()> then) {
  Wait w;
  w.owner = this;
  w.condition = std::move(condition);
  w.then = std::move(then);
  w.id = world().nextId();
  WaitId id = w.id;
  world().addWait(std::move(w));
  return id;
}

WaitId Component::waitFrames(int frames, std::function<void()> then) {
  Wait w;
  w.owner = this;
  // Zero or a negative count still waits one frame.
  w.frames = std::max(1, frames);
  w.then = std::move(then);
  w.id = world().nextId();
  WaitId id = w.id;
  world().addWait(std::move(w));
  return id;
}

void Component::cancelWait(WaitId id) { world().cancelWait(id); }
void Component::cancelWaits() { world().cancelWaitsOf(this); }

bool Component::hasCall(std::string_view call) const { return type_ && type_->findCall(call) != nullptr; }

bool Component::invoke(std::string_view call, const CallArg& arg) {
  if (removed_ || !type_) return false;
  const CallDesc* d = type_->findCall(call);
  if (!d) return false;
  // The call may delete objects, this component's included; the guard delays freeing them until
  // the outermost dispatch ends.
  DispatchGuard guard(world());
  d->invoke(*this, arg);
  return true;
}

}  // namespace engine
