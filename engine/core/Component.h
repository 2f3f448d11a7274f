#pragma once
// The base of every component: life-cycle hooks, enabling, waits and calls by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CallArg.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Object;
class World;
class TypeInfo;

// What a collision callback reports about the other side.
struct ContactPoint {
  Vec3 point;
  Vec3 normal;
};
struct Contact {
  Object* other = nullptr;
  std::string otherTag;
  std::vector<ContactPoint> points;
  Vec3 relativeVelocity;
};

using WaitId = uint64_t;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  World& world() const;
  uint64_t id() const { return id_; }
  const TypeInfo& typeInfo() const;
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, created, not removed, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool removed() const { return removed_; }
  bool created() const { return created_; }

  // Life cycle, called by the engine.
  // A scene or template file has been built: every setting and reference of
  // the file is in place and no component of it has had OnCreated yet. Loads
  // what another component's OnCreated may already need (a renderer's material).
  virtual void OnBuilt() {}
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  // In place of OnFrame while the level is held and this object does not
  // keep the world clock (World::holdLevel).
  virtual void OnHeldFrame() {}
  virtual void OnDisabled() {}
  virtual void OnRemoved() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactStay(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnZoneEnter(Object& /*other*/) {}
  virtual void OnZoneExit(Object& /*other*/) {}

  // The local axis-aligned box of what this component shows, for colliders
  // sized from a renderer; false when it shows nothing.
  virtual bool localBounds(Vec3& /*center*/, Vec3& /*size*/) const { return false; }

  // Timed waits owned by this component, resumed on the main thread after the
  // frame's OnFrame calls. Dropped when the component is removed or its object
  // becomes inactive.
  WaitId waitSeconds(double seconds, std::function<void()> then);
  WaitId waitUntil(std::function<bool()> condition, std::function<void()> then);
  WaitId waitFrames(int frames, std::function<void()> then);
  void cancelWait(WaitId id);
  void cancelWaits();

  // Calls a registered call of this component by name; false when it has none.
  bool invoke(std::string_view call, const CallArg& arg = {});
  bool hasCall(std::string_view call) const;

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  friend class Object;
  friend class World;
  // Marks the component removed and runs OnDisabled (when due) and OnRemoved.
  void shutDown();
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint64_t id_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledCalled_ = false;  // OnEnabled ran and OnDisabled is due
  bool firstFrameDone_ = false;
  bool removed_ = false;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
