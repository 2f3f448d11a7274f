#pragma once
// A scene object: name, tag, layer, active flags, transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/CallArg.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return *world_; }
  uint64_t id() const { return id_; }
  Handle<Object> handle() { return Handle<Object>(this); }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  bool destroyed() const { return !token_->alive; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date when this object or an ancestor is switched or moved.
  bool activeInHierarchy() const { return activeInHierarchy_ && token_->alive; }
  void setActive(bool active);

  // This object and everything below it keep the world clock: they run on
  // while the level is held (World::holdLevel), e.g. the heads-up display,
  // the menus and the darkness over the screen.
  void setKeepsWorldClock(bool on) { keepsWorldClock_ = on; }
  bool keepsWorldClockSelf() const { return keepsWorldClock_; }
  // Set here or on an ancestor.
  bool keepsWorldClock() const {
    for (const Object* o = this; o; o = o->parent_)
      if (o->keepsWorldClock_) return true;
    return false;
  }

  // Transform. Local values are relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    localDirty_ = true;
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    localDirty_ = true;
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 deg) {
    localRotation_ = Quat::euler(deg);
    localDirty_ = true;
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    localDirty_ = true;
  }

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
  // The product of the scales up the chain (exact without rotated parents).
  Vec3 lossyScale() const;
  // Worked out again only after the position, rotation or scale changed.
  const Mat4& localMatrix() const {
    if (localDirty_) {
      localMatrix_ = Mat4::trs(localPosition_, localRotation_, localScale_);
      localDirty_ = false;
    }
    return localMatrix_;
  }
  Mat4 worldMatrix() const;
  Vec3 transformPoint(Vec3 local) const { return worldMatrix().transformPoint(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldMatrix().inverse().transformPoint(world); }

  // Hierarchy.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* root();
  // Reparents; keepWorld keeps the world position, rotation and scale.
  void setParent(Object* parent, bool keepWorld = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Object* ancestor) const;
  // Direct child by name.
  Object* child(std::string_view name) const;
  // Descendant by name or slash-separated path ("panel/button-ok"), depth first.
  Object* find(std::string_view nameOrPath) const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Object* c : children_)
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  // Adds a component; it gets OnCreated (and OnEnabled) at once when the object is active.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c), typeid(T));
    return raw;
  }
  // The object's first component of type T, or a new one when it has none.
  template <class T>
  T* getOrAddComponent() {
    if (T* t = getComponent<T>()) return t;
    return addComponent<T>();
  }
  // By registered type name; nullptr (and a log line) for an unknown name.
  Component* addComponent(std::string_view typeName);
  // Removal is immediate: OnDisabled, OnRemoved, no further calls.
  void removeComponent(Component* c);

  // Calls `call` on every component of this object.
  void invoke(std::string_view call, const CallArg& arg = {});
  // Calls `call` on every component of this object and of each ancestor.
  void sendUpwards(std::string_view call, const CallArg& arg = {});
  // Calls `call` on every component of every active object from here down, parents first.
  void broadcast(std::string_view call, const CallArg& arg = {});

 private:
  friend class World;
  Object(World& world, std::string name);
  void attach(std::unique_ptr<Component> c, std::type_index type);
  // Works out activeInHierarchy_ again here and below.
  void refreshActive();
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Object* ch : children_) ch->collect<T>(out, includeInactive);
  }

  World* world_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 localMatrix_;
  mutable bool localDirty_ = true;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_;
  size_t ownedIndex_ = 0;
  bool keepAcrossScenes_ = false;
  bool keepsWorldClock_ = false;
};

}  // namespace engine
