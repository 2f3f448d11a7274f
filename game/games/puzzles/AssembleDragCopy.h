#pragma once
// The drag copy of the assemble games: pressing a loose part lifts a copy of
// it at the part's world place, at the top level of the scene, and the finger
// drags the copy. The copy grows from the part's tray size to full size as it
// nears its own place (and, when asked, turns toward the place's rotation).
// On release the game judges the drop; the copy then flies back and is
// deleted, or is deleted at once.
//
// The copy is in its drag from the moment it is lifted, held by the finger
// that pressed the part: a finger that has moved on before the copy's first
// frame still drags it, and a press lifted at once (a quick tap) is a drop
// where the copy lies, judged and flown back as any other.
#include <cstdint>
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game {

class ObjectDrag;

class AssembleDragCopy {
 public:
  using Callback = std::function<void(int64_t)>;

  // Lifts the copy of `part` toward `place`; false when a copy exists already.
  bool lift(engine::Object& part, engine::Object& place, bool turn, Callback onRelease, Callback onBack);
  bool exists() const { return drag_.get() != nullptr; }
  ObjectDrag* drag() const { return drag_.get(); }
  engine::Object* object() const;
  // The copy's world x, y minus the place's; zero without a copy.
  engine::Vec2 offsetTo(const engine::Object& place) const;
  // Deletes the copy now.
  void remove();

 private:
  engine::Handle<ObjectDrag> drag_;
};

}  // namespace game
