#pragma once
// Value types that components keep as settings and that scene files name.
#include <string>

#include "engine/core/CallArg.h"
#include "engine/core/Handle.h"

namespace engine {

class Object;
using ObjectRef = Handle<Object>;

enum class ResourceKind { Picture, Sound, Material, Template, Clip };

// A resource named in content ("button.png", "sounds/tap", "MENU-WIN").
// The subsystem that uses it loads it by name; the core only keeps the name.
template <ResourceKind K>
struct ResourceRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const ResourceRef&) const = default;
};
using PictureRef = ResourceRef<ResourceKind::Picture>;
using SoundRef = ResourceRef<ResourceKind::Sound>;
using MaterialRef = ResourceRef<ResourceKind::Material>;
using TemplateRef = ResourceRef<ResourceKind::Template>;
using ClipRef = ResourceRef<ResourceKind::Clip>;

// A call bound in a scene: an object and a call name (with an optional
// argument), as a canvas button or a tap event holds it.
struct BoundCall {
  ObjectRef target;
  std::string call;
  CallArg arg;
  bool empty() const { return call.empty(); }
  // Calls it on every component of the target; false when the target is gone.
  bool invoke() const;
};

}  // namespace engine
