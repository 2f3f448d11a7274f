/*
 * Deletes objects in reaction to touches, messages or finished playback. In the touch and message
 * components the handlers only raise a flag, and a per-frame method later calls Delete(), so an
 * object is not removed in the middle of its own callback. Three components hold the deletion back
 * while the object's sound plays; ObjectDestroyOn does not wait. ObjectDestroyOnTap adds a stage
 * between the tap and the flag, in which an animation or a timer runs and raises the flag at its
 * end.
 */
#include "game/behaviours/ObjectDestroy.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/device/Platform.h"
#include "game/framework/sprites/AnimatedSprite.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {
// An object without a sound source counts as silent, so nothing waits for it.
bool soundPlaying(const Object& o) {
  const auto* source = o.getComponent<engine::SoundSource>();
  return source && source->isPlaying();
}
}  // namespace

// ---- ObjectDestroyOn -------------------------------------------------------------

void ObjectDestroyOn::onTouchAction() {
  // Takes precedence over the movement test, which is then not reached.
  if (destroyOnTouch) {
    toKill = true;
    return;
  }
  // Only the length of the setting matters, not its direction: {3, 4} means 5 units any way.
  const float length = destroyOnFingerMove.length();
  // The frame of a lift still counts the object as touched, without a point.
  if (length > 0 && getTouchPointScreen() != NULL_VECTOR2) {
    const Vec2 p = getTouchPoint();
    // The first point becomes the start, so the distance on that call is 0. Later it is the
    // straight line from there, not the length of the path.
    if (lastTouchPlace == NULL_VECTOR2) lastTouchPlace = p;
    if ((p - lastTouchPlace).length() >= length) toKill = true;
  }
}

void ObjectDestroyOn::onTapAction() {
  if (destroyOnTap) toKill = true;
}

void ObjectDestroyOn::Update_This() {
  if (removed()) return;  // a tap callback deleted the object this frame
  if (anyPlace) {
    // The same test as in onTouchAction: in the frame of a lift there is a touch but no point.
    const bool down = isGlobalTouch() && getTouchPointScreen() != NULL_VECTOR2;
    if (destroyOnTouch && down) toKill = true;
    const float length = destroyOnFingerMove.length();
    if (destroyOnTap || length > 0) {
      if (down) {
        // A negative time means no press is running, so the time is taken once per press.
        if (lastTouchTime < 0) lastTouchTime = world().time();
        const Vec2 p = getTouchPoint();
        if (lastTouchPlace == NULL_VECTOR2) lastTouchPlace = p;
        if (length > 0 && (p - lastTouchPlace).length() >= length) toKill = true;
      } else {
        // With anyPlace a press is judged when it ends: one held for 0.6 s removes the object, one
        // of 0.4 s does not pass this test. The reset below makes the next press start afresh.
        if (destroyOnTap && lastTouchTime >= 0 && world().time() - lastTouchTime > kLongPress) toKill = true;
        lastTouchTime = -1;
        lastTouchPlace = NULL_VECTOR2;
      }
    }
  }
  if (toKill) Delete();
}

// ---- ObjectDestroyOnTap ----------------------------------------------------------

void ObjectDestroyOnTap::onTouchAction() {
  if (destroyOnTouch) PrepareToKill();
}

void ObjectDestroyOnTap::onTapAction() { PrepareToKill(); }

// Picks one of four exits: fly off (fading on the way if fadeTo is below 1), fade in place, wait,
// or go at once. Each ends with toKill set, and Update_This does the deleting. delayKill is the
// length of whichever animation or wait is chosen.
void ObjectDestroyOnTap::PrepareToKill() {
  // The exit starts once: a finger held on the object would otherwise restart
  // the fly-off every frame and the object would never go.
  if (preparing_ || toKill) return;
  preparing_ = true;
  const float time = delayKill > 0 ? delayKill : 0;  // a zero time completes at once
  engine::AnimArgs a;
  a.time = time;
  a.ease = engine::EaseType::linear;
  if (outFly.length() > 0) {
    // Started before onComplete is filled in, so only the fly-off reports the end.
    if (fadeTo < 1) engine::anim::fadeTo(&object(), fadeTo, a);
    a.local = true;
    a.onComplete = "ToKill";
    engine::anim::moveTo(&object(), object().localPosition() + outFly, a);
  } else if (fadeTo < 1) {
    a.onComplete = "ToKill";
    engine::anim::fadeTo(&object(), fadeTo, a);
  } else if (delayKill > 0) {
    waitSeconds(delayKill, [this] { toKill = true; });
  } else {
    toKill = true;
  }
}

void ObjectDestroyOnTap::Update_This() {
  if (removed()) return;  // a tap callback deleted the object this frame
  // toKill stays set, so the test repeats each frame until the sound has ended.
  if (toKill && !soundPlaying(object())) Delete();
}

// ---- ObjectDestroyOnFinish -------------------------------------------------------

void ObjectDestroyOnFinish::OnFirstFrame() { anime = object().getComponent<AnimatedSprite>(); }

bool ObjectDestroyOnFinish::isSomethingPlaying() const {
  if (const AnimatedSprite* a = anime.get(); a && a->isPlaying()) return true;
  // The clip and the sound are looked up on each call, so ones added later count too.
  if (const auto* clip = object().getComponent<engine::ClipAnimation>(); clip && clip->isPlaying()) return true;
  return soundPlaying(object());
}

void ObjectDestroyOnFinish::OnFrame() {
  // The first call is skipped, which leaves animations and sound a frame to start. Without this,
  // an object whose playback had not begun yet would be deleted at once.
  if (!started) {
    started = true;
    return;
  }
  if (!isSomethingPlaying()) Delete();
}

// ---- ObjectDestroyOnMessage ------------------------------------------------------

void ObjectDestroyOnMessage::CatchMessage(const std::string& message) {
  // An empty message is ignored, so a component with no messageToDestroy set is not removed by
  // one.
  if (!message.empty() && message == messageToDestroy) killThis = true;
}

void ObjectDestroyOnMessage::OnFrame() {
  if (killThis && !soundPlaying(object())) Delete();
}

// ---- ObjectDestroyOnOS -----------------------------------------------------------

void ObjectDestroyOnOS::OnFirstFrame() {
  if (engine::device::isAndroid() && onAndroid) Delete();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectDestroyOn, game::TouchObject, "ObjectDestroyOn") {
  t.setting("destroyOnTouch", &game::ObjectDestroyOn::destroyOnTouch);
  t.setting("destroyOnTap", &game::ObjectDestroyOn::destroyOnTap);
  t.setting("destroyOnFingerMove", &game::ObjectDestroyOn::destroyOnFingerMove);
  t.setting("anyPlace", &game::ObjectDestroyOn::anyPlace);
}

ENGINE_COMPONENT_NAMED(game::ObjectDestroyOnTap, game::TouchObject, "ObjectDestroyOnTap") {
  t.setting("destroyOnTouch", &game::ObjectDestroyOnTap::destroyOnTouch);
  t.setting("outFly", &game::ObjectDestroyOnTap::outFly);
  t.setting("fadeTo", &game::ObjectDestroyOnTap::fadeTo);
  t.setting("delayKill", &game::ObjectDestroyOnTap::delayKill);
  t.call("PrepareToKill", &game::ObjectDestroyOnTap::PrepareToKill);
  // PrepareToKill gives this name as onComplete, so the two must stay the same.
  t.call("ToKill", &game::ObjectDestroyOnTap::ToKill);
}

ENGINE_COMPONENT_NAMED(game::ObjectDestroyOnFinish, game::ObjBase, "ObjectDestroyOnFinish") {}

ENGINE_COMPONENT_NAMED(game::ObjectDestroyOnMessage, game::ObjBase, "ObjectDestroyOnMessage") {
  t.setting("messageToDestroy", &game::ObjectDestroyOnMessage::messageToDestroy);
}

ENGINE_COMPONENT_NAMED(game::ObjectDestroyOnOS, game::ObjBase, "ObjectDestroyOnOS") {
  t.setting("oniOS", &game::ObjectDestroyOnOS::oniOS);
  t.setting("onAndroid", &game::ObjectDestroyOnOS::onAndroid);
}
