/*
 * Runs the per-frame touch dispatch of a component and answers static touch questions by passing
 * them to one shared controller. OnFrame first makes sure that its world has a controller, then
 * checks the object's id against what the controller recorded and calls the hooks. A tap goes
 * through activateOnTap, which also plays the sound, sends the message and runs the callbacks;
 * TouchObjectExtended uses the onTapAction hook to set the clip just before that sound. The
 * controller handle and the lock counter are shared by all touchables.
 */
#include "game/framework/touch/TouchObject.h"

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/framework/touch/TouchObjectController.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

engine::Handle<TouchObjectController> TouchObject::touchObjectController;
int TouchObject::lockCounter = 0;

namespace {
// The world the static queries look at: the controller's, else the current one.
engine::World* queryWorld() {
  if (TouchObjectController* c = TouchObject::controller()) return &c->world();
  return engine::World::current();
}

// The main camera's view, else the current camera's, else the default placement.
engine::CameraView rateView(const engine::World& world) {
  if (engine::Camera* cam = TouchObjectController::mainCamera(world)) return cam->view();
  if (engine::Camera* cam = engine::Camera::main(world)) return cam->view();
  return engine::CameraView::mainOf(world);
}
}  // namespace

// ---- the frame ----------------------------------------------------------------

TouchObjectController& TouchObject::ensureController() {
  if (TouchObjectController* c = touchObjectController.get(); c && &c->world() == &world()) return *c;
  // Another world's controller does not count (tests make many worlds); one
  // already in this world is taken over rather than doubled.
  if (Object* existing = world().find(TouchObjectController::kObjectName))
    if (auto* c = existing->getComponent<TouchObjectController>()) {
      touchObjectController = c;
      return *c;
    }
  Object* obj = world().createObject(TouchObjectController::kObjectName);
  auto* c = obj->addComponent<TouchObjectController>();
  touchObjectController = c;
  return *c;
}

void TouchObject::OnFrame() {
  // Called before the lock test, so a locked or frozen touchable still brings the controller into
  // being.
  TouchObjectController& ctrl = ensureController();
  if (lockCounter > 0 || (frozen && freezable)) return;

  const int64_t id = instanceId();
  if (ctrl.isGlobalTouch()) onGlobalTouchAction();
  if (ctrl.IsGlobalTap()) OnGlobalTapAction();
  if (ctrl.isTouchID(id)) activateOnTouch();
  if (ctrl.isTapID(id)) activateOnTap();
  const Vec2 slide = ctrl.slideSize();
  // With the mouse, the controller lists the object under a resting pointer among its slide ids
  // too; this length test keeps a touch that did not move from calling the slide hooks.
  if (slide.sqrLength() > 0) {
    if (ctrl.isSlideID(id)) onSlideAction(slide);
    onGlobalSlideAction(slide);
  }
  Update_This();
}

void TouchObject::activateOnTouch() {
  onTouchAction();
  if (onTouchActionExtern) onTouchActionExtern();
  if (onTouchActionExternId) onTouchActionExternId(instanceId());
}

void TouchObject::activateOnTap() {
  // Handlers may delete the object; stop once it is gone.
  const engine::Handle<Object> self(&object());
  const int64_t id = instanceId();
  // The hook comes before the sound, so an override can still change audioAction for this very
  // tap.
  onTapAction();
  if (!self) return;
  // A default clip that was found stays in audioAction, so later taps do not search for it again.
  if (audioAction.empty()) audioAction = getDefaultClip();
  if (!audioAction.empty()) playAudioClip(audioAction);
  if (onTapMessageOn && !onTapMessage.empty()) SendMessage(onTapMessage);
  if (!self) return;
  // Copies: a callback may replace itself.
  if (auto action = onTapActionExtern) action();
  if (!self) return;
  if (auto action = onTapActionExternId) action(id);
  if (!self) return;
  // Loops over a copy, so a call that changes onTapEvent, or ends the object that owns it, does
  // not pull the list from under the loop.
  for (const engine::BoundCall& call : std::vector<engine::BoundCall>(onTapEvent))
    if (!call.empty()) call.invoke();
}

void TouchObject::playAudioClip(const engine::SoundRef& clip) {
  if (mute || clip.empty()) return;
  playAudio(clip);
}

engine::SoundRef TouchObject::getDefaultClip() const {
  const auto* source = object().getComponent<engine::SoundSource>();
  if (!source || !source->hasClip()) return {};
  if (object().getComponents<ObjBase>().size() < 2) return {};
  return source->clip;
}

// ---- lock -----------------------------------------------------------------------

void TouchObject::Lock() { ++lockCounter; }

void TouchObject::UnLock() {
  // Locks nest: two calls of Lock need two of UnLock before touches run again. A surplus call
  // takes the counter to -1, which is set back to 0; otherwise the next Lock would only bring it
  // to 0 and lock nothing.
  --lockCounter;
  if (lockCounter < 0) {
    engine::log::error("lockCounter = " + std::to_string(lockCounter));
    lockCounter = 0;
  }
}

// ---- static queries -------------------------------------------------------------

TouchObjectController* TouchObject::controller() { return touchObjectController.get(); }

float TouchObject::GetFPS() {
  const TouchObjectController* c = controller();
  return c ? c->getFPS() : 30.0f;
}

float TouchObject::getRate() {
  engine::World* world = queryWorld();
  const engine::CameraView view = world ? rateView(*world) : engine::CameraView{};
  // The view spans halfHeight * 2 world units over screenHeight pixels: 5 and 1000 give 0.01 units
  // a pixel. A screen height of 0 gives 1 instead of a division by zero.
  return view.screenHeight > 0 ? view.halfHeight * 2 / static_cast<float>(view.screenHeight) : 1.0f;
}

Vec3 TouchObject::screenToWorld3(Vec3 v) {
  // Scales only: the camera position is not added, so this suits distances, and z passes through
  // unchanged.
  const float rate = getRate();
  return {v.x * rate, v.y * rate, v.z};
}

Vec2 TouchObject::screenToWorld2(Vec2 p) {
  engine::World* world = queryWorld();
  const engine::CameraView view = world ? rateView(*world) : engine::CameraView{};
  const float rate = getRate();
  const Vec2 centre{static_cast<float>(view.screenWidth / 2), static_cast<float>(view.screenHeight / 2)};
  // At 0.01 units a pixel on an 800 x 600 screen, the point (500, 300) lies 100 pixels right of
  // the centre and so 1 unit right of the camera.
  return Vec2{view.position.x, view.position.y} + (p - centre) * rate;
}

bool TouchObject::isGlobalTouch() {
  const TouchObjectController* c = controller();
  return c && c->isGlobalTouch();
}

bool TouchObject::isTouchID(int64_t id) {
  const TouchObjectController* c = controller();
  return c && c->isTouchID(id);
}

bool TouchObject::isSlideID(int64_t id) {
  const TouchObjectController* c = controller();
  return c && c->isSlideID(id);
}

bool TouchObject::isTapID(int64_t id) {
  const TouchObjectController* c = controller();
  return c && c->isTapID(id);
}

bool TouchObject::isTapID() {
  const TouchObjectController* c = controller();
  return c && c->isTapID();
}

Vec2 TouchObject::getTouchPointScreen() {
  const TouchObjectController* c = controller();
  return c ? c->getTouchPointScreen() : NULL_VECTOR2;
}

Vec2 TouchObject::getTouchPoint() {
  const TouchObjectController* c = controller();
  return c ? c->getTouchPoint() : NULL_VECTOR2;
}

std::vector<Vec2> TouchObject::getTouchPointList() {
  const TouchObjectController* c = controller();
  return c ? c->getTouchPointList() : std::vector<Vec2>{};
}

int64_t TouchObject::getTouchId(Vec2 screenPoint) {
  const TouchObjectController* c = controller();
  if (!c) return -1;
  // Makes a fresh cast at the given point instead of reading the frame's recorded ids; the
  // controller's 0 for "nothing hit" becomes -1 here.
  const int64_t id = c->hitID(screenPoint, 0);
  return id == 0 ? -1 : id;
}

std::vector<int64_t> TouchObject::getTouchedIds() {
  const TouchObjectController* c = controller();
  return c ? c->getTouchedIds() : std::vector<int64_t>{};
}

std::vector<Object*> TouchObject::getTouchedObjects() {
  const TouchObjectController* c = controller();
  return c ? c->getTouchedObjects() : std::vector<Object*>{};
}

void TouchObject::ResetForTests() {
  touchObjectController.reset();
  lockCounter = 0;
}

// ---- TouchObjectExtended ----------------------------------------------------------

int TouchObjectExtended::incN(int value) const {
  // Three clips run 0, 1, 2, 0. An empty list also gives 0.
  const int next = value + 1;
  return next >= static_cast<int>(audioActions.size()) ? 0 : next;
}

void TouchObjectExtended::onTapAction() {
  const int clips = static_cast<int>(audioActions.size());
  if (clips == 0) return;
  if (n < 0 || n >= clips) n = 0;  // a scene may shrink the list under a stored index
  audioAction = audioActions[static_cast<size_t>(n)];
  n = random ? world().random().below(clips) : incN(n);
  // The second repeat counted moves on to the following clip: with four clips, choices of 2, 2, 2
  // take count through 0, 1 and 2, which resets it and turns the last choice into 3. count is
  // zeroed only here, so repeats with other clips in between add up as well. With a single clip
  // incN gives 0 again.
  if (n == lastN) {
    ++count;
    if (count > 1) {
      count = 0;
      n = incN(n);
    }
  }
  lastN = n;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::TouchObject, game::ObjBase, "TouchObject") {
  t.setting("onTapMessage", &game::TouchObject::onTapMessage);
  t.setting("audioAction", &game::TouchObject::audioAction);
  t.setting("freezable", &game::TouchObject::freezable);
  t.setting("onTapEvent", &game::TouchObject::onTapEvent);
  t.setting("onTapMessageOn", &game::TouchObject::onTapMessageOn);
  t.call("activateOnTap", &game::TouchObject::activateOnTap);
}

ENGINE_COMPONENT_NAMED(game::TouchObjectExtended, game::TouchObject, "TouchObjectExtended") {
  // count, n and lastN are running state and get no setting here.
  t.setting("audioActions", &game::TouchObjectExtended::audioActions);
  t.setting("random", &game::TouchObjectExtended::random);
}
