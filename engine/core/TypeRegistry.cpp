/*
 * Holds the descriptions of component classes and answers questions about them by name or by C++
 * type. Registration enters a class in two maps, and the links between classes are made later,
 * when base() is first asked. The searches here climb those links from the subclass upward, so the
 * nearest declaration of a name wins.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

const TypeInfo* TypeInfo::base() const {
  // Looked up late because a class may be registered before its base. The answer is cached even
  // when it is null, so a base registered after the first call is not picked up.
  if (!baseResolved_) {
    base_ = baseType_ == std::type_index(typeid(void)) ? nullptr : TypeRegistry::instance().find(baseType_);
    baseResolved_ = true;
  }
  return base_;
}

bool TypeInfo::isA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == other) return true;
  return false;
}

const SettingDesc* TypeInfo::findSetting(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& s : t->settings_)
      if (s.name == name) return &s;
  return nullptr;
}

const CallDesc* TypeInfo::findCall(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& c : t->calls_)
      if (c.name == name) return &c;
  return nullptr;
}

void TypeInfo::forEachSetting(const std::function<void(const SettingDesc&)>& fn) const {
  if (const TypeInfo* b = base()) b->forEachSetting(fn);
  for (const auto& s : settings_) {
    // A subclass may re-declare a base setting; the base's entry already ran.
    bool shadowed = false;
    // Looks through the whole chain, so a setting declared at three levels is still visited once,
    // at the topmost one.
    for (const TypeInfo* t = base(); t && !shadowed; t = t->base())
      for (const auto& bs : t->settings_)
        if (bs.name == s.name) shadowed = true;
    if (!shadowed) fn(s);
  }
}

TypeRegistry& TypeRegistry::instance() {
  // Kept to the very end of the process: taking its hundreds of descriptions
  // apart at exit would only add to the end of every run.
  static TypeRegistry* r = new TypeRegistry;
  return *r;
}

TypeInfo& TypeRegistry::addInfo(const std::string& name, std::type_index type, std::type_index base) {
  auto existing = byName_.find(name);
  if (existing != byName_.end()) {
    log::error("component type \"" + name + "\" registered twice");
    return *existing->second;
  }
  // byName_ owns the entry and byType_ only points at it; the unique_ptr keeps the address fixed.
  auto info = std::unique_ptr<TypeInfo>(new TypeInfo(name, type));
  // Component itself is the root of every table.
  info->baseType_ = base == std::type_index(typeid(Component)) ? std::type_index(typeid(void)) : base;
  TypeInfo& ref = *info;
  byType_[type] = &ref;
  byName_.emplace(name, std::move(info));
  return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Kept apart from the registered types, so find() and names() don't report these entries. Repeated
// calls for one type return the same object, which isA needs since it compares addresses.
const TypeInfo& TypeRegistry::anonymous(std::type_index type) {
  auto it = anonymous_.find(type);
  if (it != anonymous_.end()) return *it->second;
  auto info = std::unique_ptr<TypeInfo>(new TypeInfo(type.name(), type));
  TypeInfo& ref = *info;
  anonymous_.emplace(type, std::move(info));
  return ref;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [n, _] : byName_) out.push_back(n);
  return out;
}

}  // namespace engine
