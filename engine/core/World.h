#pragma once
// The world: every object, the scenes and templates that make them, the frame
// step with its phases, timed waits, searches and the services of the other
// engine modules (physics, drawing, sound...) that hang off it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {

using Json = nlohmann::json;

enum class LoadMode { Single, Additive };

// The phases of one frame, in order. Components' OnFirstFrame/OnFrame and the
// timed waits run between Input and Animation.
enum class Phase { Input = 0, Animation = 1, Physics = 2, Render = 3 };

// A service of an engine module, created on first use by World::service<T>().
// Its constructor takes the World and may register phase hooks.
class Service {
 public:
  virtual ~Service() = default;
};

// An asynchronous scene load: progress from 0 to 1 and a done flag.
struct SceneLoad {
  std::string name;
  float progress = 0;
  bool done = false;
  bool ok = false;
  std::vector<Handle<Object>> roots;
};

class World {
 public:
  World();
  explicit World(Content content);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Content& content() { return content_; }
  const Clock& clock() const { return clock_; }
  // The level clock, which every object of the level reads: it stands still
  // while the level is held.
  double time() const { return clock_.time; }
  double deltaTime() const { return clock_.deltaTime; }
  void setTime(double t) { clock_.time = t; }
  // The world clock, which always runs: sound, scripted input, touches and
  // the objects that keep the world clock read it.
  double worldTime() const { return clock_.realTime; }
  double worldDeltaTime() const { return clock_.realDeltaTime; }
  // The clock an object runs on: the world clock when it keeps it
  // (Object::keepsWorldClock), else the level clock.
  double timeOf(const Object* o) const { return o && o->keepsWorldClock() ? worldTime() : time(); }
  // Unheld, both clocks step alike, so the object's parents need no look.
  double deltaTimeOf(const Object* o) const {
    return held_ && o && o->keepsWorldClock() ? worldDeltaTime() : deltaTime();
  }

  // Holds the level, from the next step on until released: the level clock
  // stands still, and every object that does not keep the world clock is
  // held: its components get OnHeldFrame in place of OnFirstFrame and
  // OnFrame, their waits neither count nor fire, its value and clip
  // animations stand, and physics does not step (bodies keep their places,
  // velocities and contacts). Only one level runs at a time.
  void holdLevel(bool on) { holdWanted_ = on; }
  bool levelHeld() const { return held_; }
  // The level is held this frame and the object does not keep the world clock.
  bool held(const Object* o) const { return held_ && o && !o->keepsWorldClock(); }
  // The shared random source of the level. While the level is held it
  // stands still too: what runs then (the menus) draws from a source of its
  // own, so the level's draws after the pause are the ones it would have had.
  Random& random() { return held_ ? heldRandom_ : random_; }

  // Objects. A new object is active, at the end of its parent's children (or of the roots).
  Object* createObject(std::string name, Object* parent = nullptr);
  // Immediate, children first; no further calls reach the object or its components.
  void destroy(Object* object);
  void destroy(Component* component);
  const std::vector<Object*>& roots() const { return roots_; }
  size_t objectCount() const { return owned_.size(); }
  // Objects kept when a scene is loaded in single mode.
  void keepAcrossScenes(Object* object);

  // Scenes: "scenes/<name>.json" in the content pack. A file that cannot be
  // read, or holds no scene (a wrong shape, objects nested deeper than
  // kMaxObjectDepth), is logged with the reason and builds nothing: false.
  static constexpr size_t kMaxObjectDepth = 64;
  // `roots`, when given, receives the scene's top-level objects.
  bool loadScene(std::string_view name, LoadMode mode = LoadMode::Single, std::vector<Object*>* roots = nullptr);
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  // The scene file loaded last by name (set before its objects are created); empty before any.
  const std::string& lastSceneName() const { return lastScene_; }
  // A scene given as JSON text; `label` names it in error lines. Returns the new roots.
  std::vector<Object*> loadSceneFromString(std::string_view json, std::string_view label = "scene",
                                           LoadMode mode = LoadMode::Additive);
  // Templates: "templates/<name>.json". The copies' OnCreated runs before the call returns.
  Object* instantiate(std::string_view templateName, Object* parent = nullptr);
  Object* instantiateFromString(std::string_view json, std::string_view label = "template",
                                Object* parent = nullptr);
  bool templateExists(std::string_view templateName);
  // A copy of a live object with its children and settings; references inside
  // the copied tree point at the copies.
  Object* clone(Object* source, Object* parent = nullptr);
  // An object tree as scene-file JSON (what clone copies).
  Json serialize(Object* object);

  // Searches (active objects only, in hierarchy order).
  Object* find(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // The first active object tagged "MainCamera", found again only after the
  // hierarchy or a tag changed.
  Object* mainCamera() const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (Object* r : roots_)
      if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* r : roots_) {
      auto part = r->getComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  // The components of kind T that are running (created, enabled, their object
  // active in the hierarchy), in hierarchy order: what a frame visits. The
  // list of each kind is kept and searched for again only after the hierarchy,
  // an active flag, a tag or a component changed, so a frame that changes
  // none of these searches nothing. A copy: callers may change the world
  // while they go through it.
  template <class T>
  std::vector<T*> runningComponents() const {
    auto& slot = kinds_[typeid(T)];
    if (!slot) slot = std::make_unique<KindList>();
    if (slot->version != structureVersion_) {
      slot->items.clear();
      collectRunning(slot->items, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
      slot->version = structureVersion_;
    }
    std::vector<T*> out;
    out.reserve(slot->items.size());
    for (Component* c : slot->items) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Raised by every change that can alter what runningComponents or
  // mainCamera find.
  void structureChanged() { ++structureVersion_; }
  uint64_t structureVersion() const { return structureVersion_; }

  // Calls `call` on every component of every active object of the world.
  void broadcastAll(std::string_view call, const CallArg& arg = {});

  // One frame: input hooks, first-frame and frame calls, waits, animation,
  // physics and render hooks; then deleted objects are freed.
  void step(double dt);
  // The window or the test world raise these; every component hears them.
  void raiseAppPause(bool paused);
  void raiseAppQuit();
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  // Phase hooks for engine modules; lower order runs first within a phase.
  using HookId = uint64_t;
  HookId addHook(Phase phase, std::function<void(double dt)> fn, int order = 0);
  void removeHook(HookId id);

  template <class S>
  S& service() {
    auto it = services_.find(typeid(S));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    services_.emplace(typeid(S), std::move(s));
    serviceOrder_.push_back(typeid(S));
    return ref;
  }
  template <class S>
  S* findService() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // The world most recently created that still lives (for code with no other way in).
  static World* current();

  // Internal: used by Object and Component.
  uint64_t nextId() { return ++lastId_; }
  bool building() const { return buildDepth_ > 0; }
  void awaken(Object* root);
  void deactivate(Object* root);
  void addWait(struct Wait w);
  void cancelWaitsOf(const Component* c);
  void cancelWait(WaitId id);
  void retire(std::unique_ptr<Component> c);
  void flushIfIdle();

 private:
  friend class SceneBuilder;
  friend class DispatchGuard;
  friend class Object;
  void destroyTree(Object* o);
  struct KindList {
    uint64_t version = 0;
    std::vector<Component*> items;
  };
  void collectRunning(std::vector<Component*>& out, const std::function<bool(Component*)>& isKind) const;
  // Every created component, in hierarchy order.
  std::vector<Handle<Component>> createdComponents() const;
  void runWaits();
  void advanceLoads();
  void flush();
  std::vector<Object*> build(const Json& doc, std::string_view label, Object* parent, bool asTemplate);
  void commit(const std::vector<Object*>& roots);
  void unloadForSingle(const std::vector<Object*>& keep);
  std::shared_ptr<Json> templateJson(std::string_view name);
  // A template file that is there but cannot be read or holds no template.
  bool templateRefused(std::string_view name) const;
  // Whether `doc` has the shape of a scene (or template); logs where not.
  static bool checkShape(const Json& doc, std::string_view label, bool asTemplate);
  std::shared_ptr<Json> parseFile(std::string_view relative, bool quietMissing);

  Content content_;
  Clock clock_;
  Random random_;
  Random heldRandom_;
  uint64_t lastId_ = 0;
  std::vector<std::unique_ptr<Object>> owned_;
  std::vector<Object*> roots_;
  std::vector<std::unique_ptr<Object>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  int dispatchDepth_ = 0;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  bool holdWanted_ = false;
  bool held_ = false;
  std::string lastScene_;

  struct Hook {
    HookId id;
    Phase phase;
    int order;
    std::function<void(double)> fn;
  };
  std::vector<Hook> hooks_;
  HookId lastHook_ = 0;
  std::vector<std::unique_ptr<struct Wait>> waits_;

  struct PendingLoad {
    std::shared_ptr<SceneLoad> load;
    LoadMode mode;
    int stage = 0;
    std::string text;
    std::shared_ptr<Json> doc;
  };
  std::vector<PendingLoad> loads_;
  std::map<std::string, std::shared_ptr<Json>, std::less<>> templateCache_;

  uint64_t structureVersion_ = 1;
  mutable std::unordered_map<std::type_index, std::unique_ptr<KindList>> kinds_;
  mutable Object* mainCamera_ = nullptr;
  mutable uint64_t mainCameraVersion_ = 0;

  std::map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> serviceOrder_;
};

// A timed wait (see Component::waitSeconds).
struct Wait {
  WaitId id = 0;
  Handle<Component> owner;
  double due = -1;          // on the owner's clock (see worldClock), or -1
  bool worldClock = false;  // the owner kept the world clock when the wait began
  int frames = -1;          // frames left, or -1
  std::function<bool()> condition;
  std::function<void()> then;
};

}  // namespace engine
