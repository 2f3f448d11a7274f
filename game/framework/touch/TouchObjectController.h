#pragma once
// The one touch reader of the game. Once a frame it reads the fingers (or the
// primary mouse button when no finger is down), casts a ray from the main
// camera through every touch and records which objects are touched, tapped and
// slid over, the frame's slide, the touch points in world units and a smoothed
// frame rate. It calls no game code: the touchable components (TouchObject)
// ask it every frame. Every value stays until the controller's next frame, so
// each touchable sees it once whatever order the engine runs them in.
//
// Tap rule: an object is tapped when a touch pressed it and is lifted less than
// 0.5 s after that press, with at most 0.2 inch of travel accumulated since the
// touch began. A finger lifted over the object taps in the frame of the lift,
// one lifted elsewhere in the first frame without any touch; a mouse release
// taps the pressed object wherever the pointer is.
//
// Overlays first: the heads-up display and the menus lie over the level (they
// are the subtrees that keep the world clock), so a ray that crosses one of
// their colliders goes to the nearest such collider, wherever the level's
// colliders lie along it; a ray that crosses none goes to the nearest collider.
// A level's full-screen catcher (the picture puzzles' help hand) thus never
// takes a tap meant for the pause button.
//
// Objects are named by their instance id (engine::Object::id(); 0 is no
// object). Screen points are pixels, origin bottom-left, y up.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/framework/root/IdDataList.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace game {

class TouchObjectController : public engine::Component {
 public:
  // The touch states; no touch is nullptr.
  static constexpr const char* TOUCH_FINGER = "TOUCH_FINGER";
  static constexpr const char* TOUCH_MOUSE = "TOUCH_MOUSE";
  // The name of the object the first touchable makes for the controller.
  static constexpr const char* kObjectName = "TOUCH_OBJECT_CONROLLER";
  // Fingers that have a slot for their previous position; later ones are ignored.
  static constexpr int kTouchSlots = 10;
  static constexpr double kTapSeconds = 0.5;
  static constexpr float kTapTravelInches = 0.2f;

  // ---- The frame's record --------------------------------------------------
  std::vector<engine::Handle<engine::Object>> touchObjs;  // hit by this frame's touches, at most two
  std::vector<int64_t> touchIDs;                           // ids under this frame's touches, at most two
  IdDataList tapIDs;                                       // presses carried through this frame
  IdDataList lastTapIDs;                                   // presses pending since the touch began
  IdDataArray releaseIDs;                                  // presses released this frame (empty: none)
  std::vector<int64_t> slideIDs;                           // ids under a touch that moved, at most two
  engine::Vec2 slide;                                      // largest move of one touch since last frame
  float slideTouch = 0;                                    // pixels travelled since the touch began
  std::vector<engine::Vec2> touchedPosList;                // world x, y of every touch point
  engine::Vec2 lastMouseTouch;                             // previous mouse position, or unset
  bool globalTouch = false;                                // something touches (or the mouse was released)
  bool globalTap = false;                                  // first touchless frame after a touch
  float fps = 30;
  std::array<engine::Vec2, kTouchSlots> lastTouchPos;      // previous position per slot, or unset

  TouchObjectController();

  void OnCreated() override;
  void OnFrame() override;

  // ---- Casts and state (static) --------------------------------------------
  // The enabled camera of an object tagged "MainCamera", or nullptr.
  static engine::Camera* mainCamera(const engine::World& world);
  // The hit of a ray from the main camera through the point, overlays first
  // (a sphere of `radius` swept along it when radius > 0, which takes the
  // nearest hit); an empty hit without a camera.
  static engine::RaycastHit Hit(engine::World& world, engine::Vec2 pointScreen, float radius = 0);
  static engine::Object* hitObject(engine::World& world, engine::Vec2 pointScreen, float radius = 0);
  // "TOUCH_FINGER", "TOUCH_MOUSE" or nullptr, read from the input anew.
  static const char* getTouchState(engine::World& world);
  // The same in the current world (engine::World::current()).
  static engine::RaycastHit Hit(engine::Vec2 pointScreen, float radius = 0);
  static engine::Object* hitObject(engine::Vec2 pointScreen, float radius = 0);
  static const char* getTouchState();

  // ---- Queries -------------------------------------------------------------
  int64_t hitID(engine::Vec2 pointScreen, float radius = 0) const;
  bool isTouchID(int64_t id) const { return containsID(touchIDs, id); }
  bool isSlideID(int64_t id) const { return containsID(slideIDs, id); }
  // Released this frame, pressed less than 0.5 s before the release.
  bool isTapID(int64_t id) const;
  // Any press released this frame, of any age.
  bool isTapID() const { return !releaseIDs.empty(); }
  // First finger, else the mouse while held or just released, else the unset point.
  engine::Vec2 getTouchPointScreen() const;
  // getTouchPointScreen() through the main camera, whatever it is (so a far-off
  // point when nothing touches).
  engine::Vec2 getTouchPoint() const;
  const std::vector<engine::Vec2>& getTouchPointList() const { return touchedPosList; }
  std::vector<int64_t> getTouchedIds() const { return touchIDs; }
  std::vector<engine::Object*> getTouchedObjects() const;
  engine::Vec2 slideSize() const { return slide; }
  bool isGlobalTouch() const { return globalTouch; }
  bool IsGlobalTap() const { return globalTap; }
  float getFPS() const { return fps; }

  static bool containsID(const std::vector<int64_t>& list, int64_t id);
  // Append only while the list holds at most one entry.
  static void addObjs(std::vector<engine::Handle<engine::Object>>& list, engine::Object* obj);
  static void addIDs(std::vector<int64_t>& list, int64_t id);
  template <class T>
  static void clearArray(std::vector<T>& list) {
    list.clear();
  }
  void clearLastTouchPos();

 private:
  void fingerPass(engine::Camera& cam, engine::PhysicsWorld& physics);
  void mousePass(engine::Camera& cam, engine::PhysicsWorld& physics);
  // The id of the object hit at the point (0 for none); the object in `hitObj`.
  int64_t cast(engine::Camera& cam, engine::PhysicsWorld& physics, engine::Vec2 point, engine::Object*& hitObj);

  // The finger each slot of lastTouchPos belongs to (a slot taken over by
  // another finger has no previous position).
  std::array<int, kTouchSlots> lastTouchFinger_{};
  double releaseTime_ = 0;  // game time of the frame that filled releaseIDs
  bool warnedNoCamera_ = false;  // each warning once per controller
  bool warnedFingers_ = false;
};

}  // namespace game
