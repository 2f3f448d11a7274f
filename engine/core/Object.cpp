/*
 * Keeps the scene tree: world transforms are worked out by walking up the parent chain, while the
 * active state is cached on each object and pushed down to its children. Switching and reparenting
 * update links and flags first, and only then have the world awaken or deactivate the object.
 * Calls to components go through handles collected beforehand, since a called component may change
 * the lists being walked.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/DispatchGuard.h"

namespace engine {

Object::Object(World& world, std::string name)
    : world_(&world), id_(world.nextId()), name_(std::move(name)), token_(std::make_shared<LifeToken>()) {}

Object::~Object() = default;

void Object::setTag(std::string tag) {
  tag_ = std::move(tag);
  world_->structureChanged();
}

void Object::refreshActive() {
  // Relies on the parent's cached flag, so a parent must be refreshed before its children, which
  // the order of this recursion ensures.
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (Object* c : children_) c->refreshActive();
}

void Object::setActive(bool active) {
  if (active == activeSelf_ || destroyed()) return;
  DispatchGuard guard(*world_);
  // Only a flip in the hierarchy counts: switching on an object under an inactive parent gives
  // false before and after, so the world is not called.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  refreshActive();
  world_->structureChanged();
  bool now = activeInHierarchy();
  if (was && !now) world_->deactivate(this);
  // During a build nothing awakens here; World::commit awakens the finished roots once object
  // references are resolved.
  if (!was && now && !world_->building()) world_->awaken(this);
}

Mat4 Object::worldMatrix() const {
  Mat4 m = localMatrix();
  // Ancestors multiply on the left, so a point passes through the object's own transform first and
  // the root's last.
  for (const Object* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vec3 Object::position() const {
  return parent_ ? parent_->worldMatrix().transformPoint(localPosition_) : localPosition_;
}

void Object::setPosition(Vec3 p) {
  // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as (2,
  // 0, 0).
  localPosition_ = parent_ ? parent_->worldMatrix().inverse().transformPoint(p) : p;
  localDirty_ = true;
}

Quat Object::rotation() const {
  Quat q = localRotation_;
  for (const Object* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Object::setRotation(Quat q) {
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  localDirty_ = true;
}

Vec3 Object::lossyScale() const {
  Vec3 s = localScale_;
  for (const Object* p = parent_; p; p = p->parent_) s = Vec3::scale(p->localScale_, s);
  return s;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool Object::isChildOf(const Object* ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || destroyed()) return;
  // A cycle would make the loops up parent_ and the recursions down children_ run forever.
  if (parent && (parent == this || parent->isChildOf(this))) {
    log::error("setParent: \"" + name_ + "\" cannot become a child of its own descendant");
    return;
  }
  DispatchGuard guard(*world_);
  bool was = activeInHierarchy();
  // Read before the links change, because these values are computed through the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  auto& oldList = parent_ ? parent_->children_ : world_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  (parent_ ? parent_->children_ : world_->roots_).push_back(this);
  refreshActive();
  world_->structureChanged();

  if (keepWorld) {
    // Both setters convert through the new parent_, so they must come after the relinking.
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // A zero parent scale cannot be divided out, so the world value is then kept as the local one;
    // otherwise world 6 under parent 2 gives 3.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    localDirty_ = true;
  }
  bool now = activeInHierarchy();
  if (was && !now) world_->deactivate(this);
  if (!was && now && !world_->building()) world_->awaken(this);
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Clamped after this object is taken out: in a list of four, three remain, so 3 or more puts it
  // last.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  world_->structureChanged();
}

Object* Object::child(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

namespace {
// Checks all direct children before descending, then searches the first child's whole subtree
// before the second's.
Object* findDeep(const Object* o, std::string_view name) {
  for (Object* c : o->children())
    if (c->name() == name) return c;
  for (Object* c : o->children())
    if (Object* f = findDeep(c, name)) return f;
  return nullptr;
}
}  // namespace

Object* Object::find(std::string_view path) const {
  if (path.find('/') == std::string_view::npos) return findDeep(this, path);
  const Object* cur = this;
  size_t start = 0;
  // Unlike a plain name, each part of a path must match a direct child: "panel/button-ok" looks up
  // "panel", moves start to 6, then looks up "button-ok" and stops.
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    auto part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    cur = cur->child(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(cur);
}

void Object::attach(std::unique_ptr<Component> c, std::type_index type) {
  DispatchGuard guard(*world_);
  Component* raw = c.get();
  raw->object_ = this;
  raw->id_ = world_->nextId();
  const TypeInfo* info = TypeRegistry::instance().find(type);
  raw->type_ = info ? info : &TypeRegistry::instance().anonymous(type);
  components_.push_back(std::move(c));
  world_->structureChanged();
  // On an inactive object or during a build, the component is only stored here and created_ is
  // left unset.
  if (!world_->building() && activeInHierarchy()) {
    raw->created_ = true;
    raw->OnCreated();
    // OnCreated may have removed or disabled the component or switched the object off, so all of
    // it is checked again. The flag is set before OnEnabled so that a nested check sees the call
    // as made.
    if (!raw->removed_ && raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy()) {
      raw->enabledCalled_ = true;
      world_->structureChanged();
      raw->OnEnabled();
    }
  }
}

Component* Object::addComponent(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::instance().find(typeName);
  if (!info || !info->creatable()) {
    log::error("addComponent: unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  auto c = info->create();
  Component* raw = c.get();
  attach(std::move(c), info->type());
  return raw;
}

void Object::removeComponent(Component* c) {
  if (!c || c->removed_ || c->object_ != this) return;
  DispatchGuard guard(*world_);
  c->shutDown();
  world_->structureChanged();
  world_->cancelWaitsOf(c);
  // Searched for only after shutDown, as code run there may change components_ and invalidate an
  // earlier iterator.
  auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it != components_.end()) {
    // Ownership passes to the world instead of the component being deleted here; the erase then
    // drops the emptied slot.
    world_->retire(std::move(*it));
    components_.erase(it);
  }
}

namespace {
// Components added while the calls run are not in this copy, and the callers skip handles that
// have become null.
std::vector<Handle<Component>> snapshot(const std::vector<std::unique_ptr<Component>>& list) {
  std::vector<Handle<Component>> out;
  out.reserve(list.size());
  for (const auto& c : list)
    if (!c->removed()) out.emplace_back(c.get());
  return out;
}
}  // namespace

void Object::invoke(std::string_view call, const CallArg& arg) {
  DispatchGuard guard(*world_);
  for (auto& h : snapshot(components_))
    if (Component* c = h.get()) c->invoke(call, arg);
}

void Object::sendUpwards(std::string_view call, const CallArg& arg) {
  DispatchGuard guard(*world_);
  std::vector<Handle<Object>> chain;
  // The chain is fixed before the first call, so reparenting during a call does not change which
  // ancestors are reached.
  for (Object* o = this; o; o = o->parent_) chain.emplace_back(o);
  for (auto& h : chain)
    if (Object* o = h.get()) o->invoke(call, arg);
}

void Object::broadcast(std::string_view call, const CallArg& arg) {
  if (!activeInHierarchy()) return;
  DispatchGuard guard(*world_);
  Handle<Object> self(this);
  invoke(call, arg);
  // A component may have destroyed this object during invoke, and children_ must not be read after
  // that.
  if (!self) return;
  std::vector<Handle<Object>> kids(children_.begin(), children_.end());
  // A child moved elsewhere by an earlier call is skipped here; one switched off is stopped by the
  // check at the top of its own broadcast.
  for (auto& h : kids)
    if (Object* o = h.get())
      if (o->parent_ == this) o->broadcast(call, arg);
}

}  // namespace engine
