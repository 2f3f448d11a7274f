/*
 * Builds, runs and tears down the object tree and drives each frame: step sets the clocks, then
 * runs input hooks, scene loads, component calls, waits and the remaining phase hooks. While a
 * DispatchGuard is open nothing destroyed is freed: destroyTree and retire park objects and
 * components in dead lists, and the end of the outermost guard calls flush. User code called from
 * here may therefore destroy things in mid-loop, so the loops work on copies, handles or ids and
 * test the flags again after each call. Changes to the tree or to what is enabled raise the
 * structure version, which tells cached searches such as mainCamera to look again.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/DispatchGuard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
std::vector<World*>& liveWorlds() {
  static std::vector<World*> list;
  return list;
}
}  // namespace

// Guards nest by counting: a destroy called from a hook inside step takes the depth from 1 to 2
// and back, and only step's own guard brings it to 0 and frees.
DispatchGuard::DispatchGuard(World& w) : world_(w) { ++world_.dispatchDepth_; }
DispatchGuard::~DispatchGuard() {
  if (--world_.dispatchDepth_ == 0) world_.flush();
}

World::World() : World(Content(Content::defaultRoots())) {}

World::World(Content content) : content_(std::move(content)) { liveWorlds().push_back(this); }

World::~World() {
  {
    DispatchGuard guard(*this);
    // A copy, since destroyTree takes each object out of roots_.
    auto roots = roots_;
    for (Object* r : roots) destroy(r);
  }
  flush();
  loads_.clear();
  waits_.clear();
  hooks_.clear();
  // Backwards, because a service that asks for another in its constructor is listed after it: the
  // user goes first, while what it uses still lives.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  auto& list = liveWorlds();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

World* World::current() { return liveWorlds().empty() ? nullptr : liveWorlds().back(); }

Object* World::createObject(std::string name, Object* parent) {
  auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* raw = obj.get();
  // The object's own place in owned_, which lets destroyTree take it out without a search; it must
  // be kept right whenever owned_ is rearranged.
  raw->ownedIndex_ = owned_.size();
  owned_.push_back(std::move(obj));
  // Under a destroyed parent the new object becomes a root instead.
  if (parent && parent->destroyed()) parent = nullptr;
  raw->parent_ = parent;
  raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  (parent ? parent->children_ : roots_).push_back(raw);
  structureChanged();
  return raw;
}

void World::destroy(Object* object) {
  if (!object || object->destroyed()) return;
  // Keeps the memory of the whole tree until the recursion is over, so destroyTree may still read
  // an object that a hook has destroyed meanwhile.
  DispatchGuard guard(*this);
  destroyTree(object);
}

void World::destroy(Component* component) {
  if (component && !component->removed()) component->object().removeComponent(component);
}

// Children go from the last, so that each leaves its parent's list from its
// end: a tree costs time in proportion to its size, however wide.
void World::destroyTree(Object* o) {
  if (o->destroyed()) return;
  auto kids = o->children_;
  for (auto c = kids.rbegin(); c != kids.rend(); ++c) destroyTree(*c);
  // A child's shutdown may have destroyed this object already; going on would take it out of
  // owned_ twice.
  if (o->destroyed()) return;
  // Snapshot by handle: a hook may remove a sibling component.
  std::vector<Handle<Component>> comps;
  for (auto& c : o->components_) comps.emplace_back(c.get());
  for (auto& h : comps) {
    Component* c = h.get();
    if (c && !c->removed_) c->shutDown();
  }
  if (o->destroyed()) return;
  // Children added by the hooks above go too.
  kids = o->children_;
  for (auto c = kids.rbegin(); c != kids.rend(); ++c) destroyTree(*c);
  o->token_->alive = false;
  structureChanged();
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  // Searched from the end, where the child usually is. A reverse iterator's base() is one place
  // further on, hence next: for the last of 3 children, next(at).base() is index 2.
  if (auto at = std::find(list.rbegin(), list.rend(), o); at != list.rend()) list.erase(std::next(at).base());
  o->parent_ = nullptr;
  // Swap-remove from the owner list into the dead list.
  size_t idx = o->ownedIndex_;
  std::unique_ptr<Object> mine = std::move(owned_[idx]);
  // With 5 objects and idx 1, the object at 4 moves to 1 and its index is set to 1. The last
  // object needs no move, only the pop.
  if (idx + 1 != owned_.size()) {
    owned_[idx] = std::move(owned_.back());
    owned_[idx]->ownedIndex_ = idx;
  }
  owned_.pop_back();
  deadObjects_.push_back(std::move(mine));
}

void World::retire(std::unique_ptr<Component> c) { deadComponents_.push_back(std::move(c)); }

void World::flush() {
  if (dispatchDepth_ > 0) return;
  // Destructors may delete more; loop until nothing is left.
  while (!deadObjects_.empty() || !deadComponents_.empty()) {
    // Both lists are emptied into locals first, so that whatever a destructor adds lands in the
    // members and is met by the next round.
    auto objs = std::move(deadObjects_);
    auto comps = std::move(deadComponents_);
    deadObjects_.clear();
    deadComponents_.clear();
    objs.clear();
    comps.clear();
  }
}

void World::flushIfIdle() { flush(); }

void World::keepAcrossScenes(Object* object) {
  if (!object) return;
  Object* r = object->root();
  r->keepAcrossScenes_ = true;
}

// Runs OnCreated once and then OnEnabled for each component of an active object, before going down
// to its children. Both flags are set before their calls, so a nested awaken from inside a hook
// doesn't repeat them.
void World::awaken(Object* root) {
  DispatchGuard guard(*this);
  Handle<Object> h(root);
  if (!root->activeInHierarchy()) return;
  std::vector<Handle<Component>> comps;
  for (auto& c : root->components_) comps.emplace_back(c.get());
  for (auto& ch : comps) {
    Component* c = ch.get();
    if (!c || c->removed_ || !h || !root->activeInHierarchy()) continue;
    if (!c->created_) {
      c->created_ = true;
      c->OnCreated();
    }
    // Tested afresh, as OnCreated may have removed or disabled the component, or destroyed or
    // deactivated its object.
    if (ch && !c->removed_ && c->enabled_ && !c->enabledCalled_ && h && root->activeInHierarchy()) {
      c->enabledCalled_ = true;
      // Raised before the call, so that a search made inside OnEnabled already finds this
      // component.
      structureChanged();
      c->OnEnabled();
    }
  }
  if (!h) return;
  std::vector<Handle<Object>> kids(root->children_.begin(), root->children_.end());
  for (auto& k : kids)
    if (Object* o = k.get())
      if (o->parent_ == root && o->activeSelf_) awaken(o);
}

void World::deactivate(Object* root) {
  DispatchGuard guard(*this);
  std::vector<Handle<Component>> comps;
  for (auto& c : root->components_) comps.emplace_back(c.get());
  for (auto& ch : comps) {
    Component* c = ch.get();
    if (!c) continue;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      structureChanged();
      c->OnDisabled();
    }
    // Done for components that were never enabled too, since they may have begun waits.
    cancelWaitsOf(c);
  }
  std::vector<Handle<Object>> kids(root->children_.begin(), root->children_.end());
  for (auto& k : kids)
    if (Object* o = k.get())
      if (o->activeSelf_) deactivate(o);
}

void World::addWait(Wait w) { waits_.push_back(std::make_unique<Wait>(std::move(w))); }

void World::cancelWaitsOf(const Component* c) {
  // Only the owner is cleared. The entry stays until the end of runWaits, so cancelling from a
  // condition or callback doesn't shift the list being walked.
  for (auto& w : waits_)
    if (w && w->owner.get() == c) w->owner.reset();
}

void World::cancelWait(WaitId id) {
  for (auto& w : waits_)
    if (w && w->id == id) w->owner.reset();
}

void World::runWaits() {
  // Waits added by the callbacks below lie beyond n and are first looked at in the next step. The
  // list may grow meanwhile: each Wait is allocated on its own, so w stays valid.
  size_t n = waits_.size();
  for (size_t i = 0; i < n && i < waits_.size(); ++i) {
    Wait* w = waits_[i].get();
    if (!w || !w->owner) continue;
    // A held owner's wait neither counts its frames nor asks its condition.
    if (held_ && held(&w->owner->object())) continue;
    bool ready = false;
    // The first kind that is set decides: time, then frames, then condition. The tolerance absorbs
    // rounding: ten steps of 0.1 add up to slightly less than 1.0, yet a wait due at 1.0 fires on
    // the tenth. A count of 3 frames is ready on the third pass, a count of 0 or 1 on the first.
    if (w->due >= 0) ready = (w->worldClock ? clock_.realTime : clock_.time) + 1e-9 >= w->due;
    else if (w->frames >= 0) ready = --w->frames <= 0;
    else if (w->condition) ready = w->condition();
    if (!ready || !w->owner) continue;
    // The callback is taken out and the wait ended before the call, so it can't fire a second
    // time.
    auto then = std::move(w->then);
    w->owner.reset();
    if (then) then();
  }
  waits_.erase(std::remove_if(waits_.begin(), waits_.end(), [](const auto& w) { return !w || !w->owner; }),
               waits_.end());
}

World::HookId World::addHook(Phase phase, std::function<void(double)> fn, int order) {
  Hook h{++lastHook_, phase, order, std::move(fn)};
  // Upper bound puts a new hook after those of equal phase and order, so ties run in the order
  // they were added: with orders 0, 0, 5 a new 0 goes third.
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
    return std::tie(a.phase, a.order) < std::tie(b.phase, b.order);
  });
  hooks_.insert(pos, std::move(h));
  return lastHook_;
}

void World::removeHook(HookId id) {
  // Emptied rather than erased, as a phase may be walking hooks_; step erases it at its end.
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
}

void World::step(double dt) {
  DispatchGuard guard(*this);
  if (dt < 0) dt = 0;
  // Taken over once per step, so a holdLevel call in mid-frame can't leave half the frame held.
  held_ = holdWanted_;
  clock_.deltaTime = held_ ? 0 : dt;
  clock_.time += clock_.deltaTime;
  clock_.realDeltaTime = dt;
  clock_.realTime += dt;
  ++clock_.frame;

  auto runPhase = [&](Phase p) {
    // Ids, not iterators: a hook that adds another shifts the list. One added to the running phase
    // waits for the next step, and one removed before its turn is skipped.
    std::vector<HookId> ids;
    for (auto& h : hooks_)
      if (h.phase == p && h.fn) ids.push_back(h.id);
    for (HookId id : ids)
      for (auto& h : hooks_)
        if (h.id == id && h.fn) {
          auto fn = h.fn;  // the hook may remove itself
          fn(dt);
          break;
        }
  };

  runPhase(Phase::Input);
  advanceLoads();

  // Components that run this frame, in hierarchy order.
  std::vector<Component*> list;
  list.reserve(owned_.size());
  // Gathered after input and loads, so what they enable runs in this frame; what is enabled later
  // in the step waits for the next.
  collectRunning(list, [](Component*) { return true; });
  // Components are freed only when this step ends, so the raw pointers stay valid;
  // the flags say whether each one still runs.
  // Held components wait for their first frame until the level is released.
  const auto running = [this](Component* c) { return !held_ || !held(c->object_); };
  // A loop of its own, so that every OnFirstFrame due comes before the first OnFrame of the step.
  for (Component* c : list)
    if (c->enabledCalled_ && !c->removed_ && !c->firstFrameDone_ && running(c)) {
      c->firstFrameDone_ = true;
      c->OnFirstFrame();
    }
  for (Component* c : list) {
    // A component whose first frame is still held back gets neither OnFrame nor OnHeldFrame.
    if (!c->enabledCalled_ || c->removed_ || !c->firstFrameDone_) continue;
    if (running(c))
      c->OnFrame();
    else
      c->OnHeldFrame();
  }

  runWaits();
  runPhase(Phase::Animation);
  runPhase(Phase::Physics);
  runPhase(Phase::Render);
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }), hooks_.end());
}

std::vector<Handle<Component>> World::createdComponents() const {
  std::vector<Handle<Component>> all;
  // Pushing in reverse makes the stack pop in hierarchy order: roots A (with child C) and B give
  // A, C, B. Inactive objects are visited too, unlike in collectRunning.
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_)
      if (c->created_ && !c->removed_) all.emplace_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return all;
}

void World::raiseAppPause(bool paused) {
  DispatchGuard guard(*this);
  for (auto& h : createdComponents())
    if (Component* c = h.get()) c->OnAppPause(paused);
}

void World::raiseAppQuit() {
  DispatchGuard guard(*this);
  for (auto& h : createdComponents())
    if (Component* c = h.get()) c->OnAppQuit();
  // Set after the calls, so quitRequested doesn't turn true on this account while OnAppQuit runs.
  quitRequested_ = true;
}

namespace {
Object* findActive(Object* o, std::string_view name) {
  // An inactive object hides its whole subtree from the search.
  if (!o->activeSelf()) return nullptr;
  if (o->name() == name) return o;
  for (Object* c : o->children())
    if (Object* f = findActive(c, name)) return f;
  return nullptr;
}
void collectTag(Object* o, std::string_view tag, std::vector<Object*>& out, bool firstOnly) {
  if (!o->activeSelf() || (firstOnly && !out.empty())) return;
  if (o->tag() == tag) out.push_back(o);
  for (Object* c : o->children()) collectTag(c, tag, out, firstOnly);
}
}  // namespace

Object* World::find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    // "Level/Door/Lock" looks for a root "Level" and hands "Door/Lock" to its own find. If that
    // fails, later roots of the same name are tried.
    auto slash = name.find('/');
    auto first = name.substr(0, slash);
    for (Object* r : roots_)
      if (r->activeSelf() && r->name() == first) {
        Object* o = r->find(name.substr(slash + 1));
        if (o && o->activeInHierarchy()) return o;
      }
    return nullptr;
  }
  for (Object* r : roots_)
    if (Object* f = findActive(r, name)) return f;
  return nullptr;
}

void World::collectRunning(std::vector<Component*>& out, const std::function<bool(Component*)>& isKind) const {
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Skipping the subtree here makes activeSelf_ enough: whatever is reached has only active
    // ancestors.
    if (!o->activeSelf_) continue;
    for (auto& c : o->components_)
      if (c->enabledCalled_ && !c->removed_ && isKind(c.get())) out.push_back(c.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

Object* World::mainCamera() const {
  // The versions start at 1 and 0, so the first call searches. A null result is kept as well,
  // until the structure changes.
  if (mainCameraVersion_ != structureVersion_) {
    mainCamera_ = findWithTag("MainCamera");
    mainCameraVersion_ = structureVersion_;
  }
  return mainCamera_;
}

Object* World::findWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* r : roots_) {
    collectTag(r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* r : roots_) collectTag(r, tag, out, false);
  return out;
}

void World::broadcastAll(std::string_view call, const CallArg& arg) {
  DispatchGuard guard(*this);
  std::vector<Handle<Object>> rs(roots_.begin(), roots_.end());
  for (auto& h : rs)
    if (Object* o = h.get()) o->broadcast(call, arg);
}

}  // namespace engine
