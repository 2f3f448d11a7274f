#pragma once
// What fade and colour animations drive: a component that shows its object in
// a colour with an alpha (sprites, texts, meshes). A component class inherits
// it beside engine::Component; the animations find it with getComponents<Tintable>().
#include "engine/core/Math.h"

namespace engine {

class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color c) = 0;
};

}  // namespace engine
