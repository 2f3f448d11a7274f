#pragma once
// What a screen asks of its heads-up display (pause button, progress circle,
// star dots and star pictures). The display component under the screen's
// "INTERFACE" object implements it; a screen holds it weakly through
// InterfaceRef, so a display deleted with its object simply reads as none.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class HeadsUpDisplay {
 public:
  virtual ~HeadsUpDisplay() = default;
  // Shows `stars` full stars of three.
  virtual void SetStars(int stars) = 0;
  // The circle's maximum, value and the text in its middle.
  virtual void SetProgressCircle(int valMax, int val, const std::string& strVal) = 0;
  // Places the three star dots around the circle (maxVal 0: cooperVal is the full turn).
  virtual void InitStars(float cooperVal, float silverVal, float goldVal, float maxVal) = 0;
  // Opens the pause menu (the pause button and the back key).
  virtual void onPause() = 0;
};

// A weak reference to a display component: empty once the component is gone.
class InterfaceRef {
 public:
  InterfaceRef() = default;
  // The first component of the object that is a display; empty when none is.
  static InterfaceRef of(engine::Object* obj);

  HeadsUpDisplay* get() const { return component_ ? display_ : nullptr; }
  HeadsUpDisplay* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  engine::Component* component() const { return component_.get(); }
  void reset() {
    component_.reset();
    display_ = nullptr;
  }

 private:
  engine::Handle<engine::Component> component_;
  HeadsUpDisplay* display_ = nullptr;
};

}  // namespace game
