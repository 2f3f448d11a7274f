#pragma once
// The base of every component that reacts to touches. Each frame it asks the
// touch controller whether its own object (a collider on that very object) is
// touched, tapped or slid over, and whether anything on the screen is, and
// calls its hooks, callbacks, tap sound and tap message. Nothing of it runs,
// not even Update_This, while the global touch lock is held or while it is
// frozen and freezable.
//
// The statics answer touch queries for any code and convert screen pixels to
// world units; without a controller they answer false, empty, -1 or the unset
// point NULL_VECTOR2.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"

namespace engine {
class World;
}

namespace game {

class TouchObjectController;

class TouchObject : public ObjBase {
 public:
  // The unset point of every touch query.
  static constexpr engine::Vec2 NULL_VECTOR2{1e8f, 1e8f};
  // Objects the controller records per list and frame.
  static constexpr int FINGER_NUMBER = 2;

  // Process-wide state (tests reset it with ResetForTests).
  static engine::Handle<TouchObjectController> touchObjectController;
  static int lockCounter;

  // Settings.
  std::string onTapMessage;                           // sent upward on each tap
  std::function<void()> onTapActionExtern;            // on each tap
  std::function<void(int64_t)> onTapActionExternId;   // on each tap, with the object's id
  std::function<void()> onTouchActionExtern;          // every frame the object is touched
  std::function<void(int64_t)> onTouchActionExternId; // the same, with the object's id
  engine::SoundRef audioAction;                       // tap sound
  bool freezable = true;                              // a frozen component ignores touches
  std::vector<engine::BoundCall> onTapEvent;          // calls bound in the scene, on each tap
  bool onTapMessageOn = true;                         // whether onTapMessage is sent

  // The per-frame dispatch; a component that replaces it calls it first.
  void OnFrame() override;

  // Hooks, in the order the dispatch may call them.
  virtual void onTouchAction() {}
  virtual void onTapAction() {}
  // A touch moved over the object this frame; delta is the frame's slide in pixels.
  virtual void onSlideAction(engine::Vec2 /*delta*/) {}
  // Some touch moved this frame.
  virtual void onGlobalSlideAction(engine::Vec2 /*delta*/) {}
  virtual void onGlobalTouchAction() {}
  // The first frame without any touch after a touch.
  virtual void OnGlobalTapAction() {}
  // The component's own per-frame work, last.
  virtual void Update_This() {}

  // onTouchAction, then the touch callbacks.
  void activateOnTouch();
  // A tap from code: onTapAction, the tap sound, the tap message, the callbacks.
  void activateOnTap();
  // Plays the clip on the object's own source (added when missing), unless muted.
  void playAudioClip(const engine::SoundRef& clip);
  // The clip of the object's own sound source when the object carries another
  // ObjBase component besides this one; empty otherwise.
  engine::SoundRef getDefaultClip() const;
  int64_t instanceId() const { return static_cast<int64_t>(object().id()); }

  // ---- Touch lock ----------------------------------------------------------
  static void Lock();
  // Logs "lockCounter = " and the value, and resets to 0, when it falls below 0.
  static void UnLock();

  // ---- Queries -------------------------------------------------------------
  // The live controller, or nullptr.
  static TouchObjectController* controller();
  static float GetFPS();
  // World units per screen pixel through the main camera (else the current one).
  static float getRate();
  static engine::Vec3 screenToWorld3(engine::Vec3 v);
  // A screen point as a world x, y: camera position + rate x (p - screen centre).
  static engine::Vec2 screenToWorld2(engine::Vec2 p);
  static float screenToWorldX(float x) { return x * getRate(); }
  static float screenToWorldY(float y) { return y * getRate(); }
  static bool isGlobalTouch();
  static bool isTouchID(int64_t id);
  static bool isSlideID(int64_t id);
  static bool isTapID(int64_t id);
  static bool isTapID();
  static engine::Vec2 getTouchPointScreen();
  static engine::Vec2 getTouchPoint();
  static std::vector<engine::Vec2> getTouchPointList();
  // The id of the object under the screen point; -1 for none or without a controller.
  static int64_t getTouchId(engine::Vec2 screenPoint);
  static std::vector<int64_t> getTouchedIds();
  static std::vector<engine::Object*> getTouchedObjects();

  // Clears the process-wide state (the controller handle and the lock).
  static void ResetForTests();

 private:
  // The controller of this component's world, made when there is none.
  TouchObjectController& ensureController();
};

// A touchable that plays another of its clips on each tap, in turn or at random.
class TouchObjectExtended : public TouchObject {
 public:
  std::vector<engine::SoundRef> audioActions;
  bool random = false;  // pick the next clip at random
  int count = 0;        // repeats of the same clip in a row
  int n = 0;            // the clip of the next tap
  int lastN = -1;       // the previous choice

  void onTapAction() override;
  int incN(int value) const;
};

}  // namespace game
