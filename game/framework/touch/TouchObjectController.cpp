/*
 * Reads the fingers or the mouse once a frame, casts them into the world through the tagged camera
 * and records which objects are touched, slid over and tapped. A press enters tapIDs with its
 * time, is carried between frames in lastTapIDs and drops out of tapIDs on release; OnFrame
 * compares the two lists to fill releaseIDs, which isTapID reads. Too much travel, or a touch
 * frame without a camera, throws the presses away. The lists describe the latest OnFrame, while
 * hitID and getTouchPointScreen look at the present state.
 */
#include "game/framework/touch/TouchObjectController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

using engine::Object;
using engine::Vec2;

namespace {
bool isSet(Vec2 p) { return !(p == TouchObject::NULL_VECTOR2); }

bool isState(const char* state, const char* which) { return state && std::string_view(state) == which; }

// The touch's cast (see "Overlays first" in the header).
bool touchCast(engine::PhysicsWorld& physics, const engine::Ray& ray, float radius, engine::RaycastHit& hit) {
  if (radius > 0) return physics.pointerCast(ray, radius, hit);
  // The plain ray needs all its hits, since an object that keeps the world clock wins over nearer
  // ones: with a level object at distance 2 and a menu at 5, the menu is taken. Without such an
  // object the nearest hit counts.
  const std::vector<engine::RaycastHit> hits = physics.raycastAll(ray);  // nearest first
  if (hits.empty()) return false;
  for (const engine::RaycastHit& h : hits)
    if (h.object && h.object->keepsWorldClock()) {
      hit = h;
      return true;
    }
  hit = hits.front();
  return true;
}

Vec2 worldXY(const engine::CameraView& view, Vec2 screen) {
  const engine::Vec3 w = view.screenToWorld({screen.x, screen.y, 0});
  return {w.x, w.y};
}
}  // namespace

TouchObjectController::TouchObjectController() {
  lastMouseTouch = TouchObject::NULL_VECTOR2;
  clearLastTouchPos();
}

// ---- static casts and state ---------------------------------------------------

engine::Camera* TouchObjectController::mainCamera(const engine::World& world) {
  return engine::Camera::tagged(world);
}

engine::RaycastHit TouchObjectController::Hit(engine::World& world, Vec2 pointScreen, float radius) {
  engine::RaycastHit hit;
  engine::Camera* cam = mainCamera(world);
  if (!cam) return hit;
  if (!touchCast(world.service<engine::PhysicsWorld>(), cam->screenPointToRay(pointScreen), radius, hit))
    return engine::RaycastHit{};
  return hit;
}

Object* TouchObjectController::hitObject(engine::World& world, Vec2 pointScreen, float radius) {
  return Hit(world, pointScreen, radius).object;
}

const char* TouchObjectController::getTouchState(engine::World& world) {
  const auto& input = world.service<engine::Input>();
  if (!input.fingers().empty()) return TOUCH_FINGER;
  // The release frame still counts as a mouse touch, so mousePass runs once more and sees the
  // release. Fingers win over the mouse when both are present.
  if (input.mouseHeld() || input.mouseReleased()) return TOUCH_MOUSE;
  return nullptr;
}

engine::RaycastHit TouchObjectController::Hit(Vec2 pointScreen, float radius) {
  engine::World* world = engine::World::current();
  return world ? Hit(*world, pointScreen, radius) : engine::RaycastHit{};
}

Object* TouchObjectController::hitObject(Vec2 pointScreen, float radius) { return Hit(pointScreen, radius).object; }

const char* TouchObjectController::getTouchState() {
  engine::World* world = engine::World::current();
  return world ? getTouchState(*world) : nullptr;
}

// ---- queries ------------------------------------------------------------------

int64_t TouchObjectController::hitID(Vec2 pointScreen, float radius) const {
  Object* o = hitObject(world(), pointScreen, radius);
  return o ? static_cast<int64_t>(o->id()) : 0;
}

bool TouchObjectController::isTapID(int64_t id) const {
  // Measured against the frame that released the press, so a touchable that
  // runs before the controller (and reads the release a frame later) sees the
  // same answer as one that runs after it.
  for (const IdData& d : releaseIDs)
    if (d.id == id && releaseTime_ - static_cast<double>(d.time) < kTapSeconds) return true;
  return false;
}

Vec2 TouchObjectController::getTouchPointScreen() const {
  const char* state = getTouchState(world());
  const auto& input = world().service<engine::Input>();
  if (isState(state, TOUCH_FINGER)) return input.fingers().front().position;
  if (isState(state, TOUCH_MOUSE)) return input.mousePosition();
  return TouchObject::NULL_VECTOR2;
}

Vec2 TouchObjectController::getTouchPoint() const {
  engine::Camera* cam = mainCamera(world());
  const engine::CameraView view = cam ? cam->view() : engine::CameraView::mainOf(world());
  return worldXY(view, getTouchPointScreen());
}

std::vector<Object*> TouchObjectController::getTouchedObjects() const {
  std::vector<Object*> out;
  for (const auto& h : touchObjs)
    if (Object* o = h.get()) out.push_back(o);
  return out;
}

bool TouchObjectController::containsID(const std::vector<int64_t>& list, int64_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void TouchObjectController::addObjs(std::vector<engine::Handle<Object>>& list, Object* obj) {
  // Accepts while the list holds 0 or 1 entries, so two at most are kept and later ones are
  // dropped silently. Nothing checks for doubles: two fingers on one object enter it twice.
  if (list.size() <= 1) list.emplace_back(obj);
}

void TouchObjectController::addIDs(std::vector<int64_t>& list, int64_t id) {
  if (list.size() <= 1) list.push_back(id);
}

void TouchObjectController::clearLastTouchPos() {
  lastTouchPos.fill(TouchObject::NULL_VECTOR2);
  lastTouchFinger_.fill(-1);
}

// ---- the frame ----------------------------------------------------------------

int64_t TouchObjectController::cast(engine::Camera& cam, engine::PhysicsWorld& physics, Vec2 point,
                                    Object*& hitObj) {
  engine::RaycastHit hit;
  hitObj = touchCast(physics, cam.screenPointToRay(point), 0, hit) ? hit.object : nullptr;
  return hitObj ? static_cast<int64_t>(hitObj->id()) : 0;
}

void TouchObjectController::OnCreated() {
  // Touches are read on the world clock, so the menus over a held level answer.
  object().setKeepsWorldClock(true);
}

void TouchObjectController::OnFrame() {
  engine::World& w = world();
  const auto& input = w.service<engine::Input>();
  const double now = w.worldTime();

  // The frame's records start empty; presses survive only in lastTapIDs, from which the two passes
  // copy them back into tapIDs.
  slide = {};
  touchObjs.clear();
  touchIDs.clear();
  slideIDs.clear();
  tapIDs = IdDataList();

  // A touch frame without a main camera records nothing: no touch point can be
  // placed in the world, and a press the controller could not follow is no tap.
  bool blind = false;
  const char* state = getTouchState(w);
  if (state) {
    engine::Camera* cam = mainCamera(w);
    if (!cam) {
      blind = true;
      if (!warnedNoCamera_) engine::log::warning("TouchObjectController: no main camera, touches are not recorded");
      warnedNoCamera_ = true;
    } else if (isState(state, TOUCH_FINGER)) {
      fingerPass(*cam, w.service<engine::PhysicsWorld>());
    } else {
      mousePass(*cam, w.service<engine::PhysicsWorld>());
    }
  } else {
    // The order matters: globalTap takes the old globalTouch before that is cleared, so it is true
    // in the first frame without a touch and false in a second such frame.
    globalTap = globalTouch;
    globalTouch = false;
    lastMouseTouch = TouchObject::NULL_VECTOR2;
    clearLastTouchPos();
  }

  // Adds up the length of the path, not the distance from the start, so a touch that wanders off
  // and returns still counts as having moved.
  slideTouch = globalTouch ? slideTouch + slide.length() : 0;

  // A dots-per-inch of 0 (or nonsense) would turn any travel into "too far".
  float dpi = input.dpi();
  if (!(dpi > 0) || !std::isfinite(dpi)) dpi = engine::Input::kFallbackDpi;
  // Pixels over dots per inch give inches: 80 pixels at 160 dpi are 0.5. Past the limit the
  // presses are dropped, and because the sum does not shrink while the touch lasts, no tap can
  // come from it any more.
  if (blind || slideTouch / dpi > kTapTravelInches) {
    lastTapIDs.Clear();
    releaseIDs.clear();
  } else {
    // This frame's presses join the carried list before the comparison. A press that a pass took
    // out of tapIDs is then still in lastTapIDs, and that difference marks the release.
    lastTapIDs.Add(tapIDs.GetList());
    releaseIDs = tapIDs.Compare(lastTapIDs.GetList());
  }
  // Released presses leave the carried list, so the next frame does not meet them again.
  lastTapIDs.Remove(releaseIDs);
  releaseTime_ = now;

  const double dt = w.worldDeltaTime();
  // The mean of the old value and this frame's rate: 30 with a dt of 0.02 gives (30 + 50) / 2 =
  // 40. A dt of 0 is skipped, which avoids a division by zero.
  if (dt > 0) fps = static_cast<float>((fps + 1.0 / dt) * 0.5);
}

void TouchObjectController::fingerPass(engine::Camera& cam, engine::PhysicsWorld& physics) {
  const auto& fingers = world().service<engine::Input>().fingers();
  const float now = static_cast<float>(world().worldTime());
  const engine::CameraView view = cam.view();

  // Fingers past the slots have no previous position to measure from: ignored.
  const size_t count = std::min(fingers.size(), static_cast<size_t>(kTouchSlots));
  if (fingers.size() > count && !warnedFingers_) {
    engine::log::warning("TouchObjectController: more than " + std::to_string(kTouchSlots) +
                         " fingers on the screen, the rest are ignored");
    warnedFingers_ = true;
  }

  globalTouch = true;
  touchedPosList.assign(count, Vec2{});
  for (size_t i = 0; i < static_cast<size_t>(kTouchSlots); ++i) {
    // An empty slot is wiped, so a finger that lands in it later does not measure from an old
    // position.
    if (i >= count) {
      lastTouchPos[i] = TouchObject::NULL_VECTOR2;
      lastTouchFinger_[i] = -1;
      continue;
    }
    const engine::Finger& f = fingers[i];
    Object* hitObj = nullptr;
    const int64_t id = cast(cam, physics, f.position, hitObj);
    if (hitObj) {
      addObjs(touchObjs, hitObj);
      addIDs(touchIDs, id);
    }
    touchedPosList[i] = worldXY(view, f.position);
    // Carried presses go back in before the switch, so that Ended can take out the one under its
    // finger.
    if (lastTapIDs.Count() > 0) tapIDs.Add(lastTapIDs.GetList());

    // A slot that held another finger last frame (an earlier finger lifted and
    // the rest moved up) has nothing to measure from.
    const bool known = isSet(lastTouchPos[i]) && lastTouchFinger_[i] == f.id;
    const Vec2 movement = known ? f.position - lastTouchPos[i] : Vec2{};
    switch (f.phase) {
      case engine::TouchPhase::Ended:
        tapIDs.Remove(id);
        break;
      case engine::TouchPhase::Moved:
        if (movement.sqrLength() > 0) addIDs(slideIDs, id);
        break;
      case engine::TouchPhase::Began:
        tapIDs.Add(id, now);
        break;
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Cancelled:
        break;
    }
    lastTouchPos[i] = f.position;
    lastTouchFinger_[i] = f.id;
    // The longest movement among the fingers becomes the frame's slide. Squared lengths rank the
    // same: (3, 4) with 25 beats (0, 4) with 16.
    if (movement.sqrLength() > slide.sqrLength()) slide = movement;
  }
}

void TouchObjectController::mousePass(engine::Camera& cam, engine::PhysicsWorld& physics) {
  const auto& input = world().service<engine::Input>();
  const Vec2 pos = input.mousePosition();

  Object* hitObj = nullptr;
  const int64_t id = cast(cam, physics, pos, hitObj);
  if (hitObj) addObjs(touchObjs, hitObj);
  // Unlike in fingerPass, the id is recorded even when nothing is hit, and is then 0.
  addIDs(touchIDs, id);

  // In the first frame of a touch there is no previous position, so slide keeps the zero that
  // OnFrame gave it.
  if (isSet(lastMouseTouch)) slide = pos - lastMouseTouch;
  lastMouseTouch = pos;
  addIDs(slideIDs, id);

  if (lastTapIDs.Count() > 0) tapIDs.Add(lastTapIDs.GetList());
  if (input.mousePressed()) tapIDs.Add(id, static_cast<float>(world().worldTime()));
  // Comes last: clearing tapIDs after the carried presses were copied in leaves them in lastTapIDs
  // alone, and OnFrame's comparison works on that difference.
  if (input.mouseReleased()) tapIDs.Clear();

  touchedPosList.assign(1, worldXY(cam.view(), pos));
  globalTouch = true;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::TouchObjectController, engine::Component, "TouchObjectController") {}
