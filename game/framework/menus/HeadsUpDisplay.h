#pragma once
// What a screen asks of its heads-up display (pause button, progress circle,
// star dots and star pictures). The display component under the screen's
// "INTERFACE" object implements it; a screen holds it weakly through
// InterfaceRef, so a display deleted with its object simply reads as none.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class ProgressBar;

class HeadsUpDisplay {
 public:
  virtual ~HeadsUpDisplay() = default;
  // Shows `stars` full stars of three.
  virtual void SetStars(int stars) = 0;
  // The level has failed: its fail menu comes, and no star shows full beside
  // it, whatever the game still reports.
  virtual void ShowFailed() { SetStars(0); }
  // The circle's maximum (ignored unless positive), value and the text in its
  // middle, drawn at once.
  virtual void SetProgressCircle(int valMax, int val, const std::string& strVal) = 0;
  // The same with the value in decimal as its text.
  virtual void SetProgressCircle(int valMax, int val) { SetProgressCircle(valMax, val, std::to_string(val)); }
  // A new value and text with the maximum kept, drawn in the circle's next frame.
  virtual void SetProgressCircle(int /*val*/, const std::string& /*strVal*/) {}
  virtual void SetProgressCircle(int val) { SetProgressCircle(val, std::to_string(val)); }
  // Places the three star dots around the circle (maxVal 0: cooperVal is the full turn).
  virtual void InitStars(float cooperVal, float silverVal, float goldVal, float maxVal) = 0;
  // Opens the pause menu (the pause button and the back key).
  virtual void onPause() = 0;
  // Whether the pause menu is open: after onPause, whether it could be opened.
  virtual bool pauseOpen() const { return true; }
  // The progress circle (its object is where collected items fly to); null without one.
  virtual ProgressBar* GetProgressBar() { return nullptr; }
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
