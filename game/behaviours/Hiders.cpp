/*
 * Lets objects change their presence in the scene when a message string arrives: whether they are
 * drawn and collide, which parent they have and where they are held. CatchMessage compares the
 * text with the component's settings and passes the work to a separate method, which first-frame
 * hooks or taps can reach too. Colliders and renderers are simply switched on or off. Their
 * earlier state is not recorded, so showing or unblocking an object also enables parts that were
 * off before.
 */
#include "game/behaviours/Hiders.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {
// Touches this one object only; how deep to go is up to the callers. obj is dereferenced
// unchecked, so it must not be null.
void collidersOf(engine::Object* obj, bool on) {
  for (auto* c : obj->getComponents<engine::Collider>()) c->setEnabled(on);
}
// The empty test keeps an unset setting inert even when the message itself is empty.
bool matches(const std::string& setting, const std::string& message) {
  return !setting.empty() && setting == message;
}
}  // namespace

// ---- ObjectHider --------------------------------------------------------------------

void ObjectHider::setVisible(engine::Object* obj, bool on) {
  if (!obj) return;
  for (auto* r : obj->getComponents<engine::Renderer>()) r->setEnabled(on);
  collidersOf(obj, on);
  // Walks a copy of the child list, so a change to the real list during the recursion cannot
  // invalidate the loop.
  for (engine::Object* child : std::vector<engine::Object*>(obj->children())) setVisible(child, on);
}

void ObjectHider::OnFirstFrame() {
  // Without hideOnAwake nothing is applied here, whatever `visible` holds; the field is then just
  // the value the next toggle starts from.
  if (!hideOnAwake) return;
  visible = false;
  setVisible(&object(), false);
}

// Does not check whether `visible` changed, so a repeated hide message plays its sound again. An
// unset sound falls back to audioAction.
void ObjectHider::apply() {
  setVisible(&object(), visible);
  const engine::SoundRef& own = visible ? unhideAudio : hideAudio;
  playAudio(own.empty() ? audioAction : own);
}

// The three tests are independent. If switch and hide share one text and the object is visible,
// the toggle hides it and the second test applies the hiding again.
void ObjectHider::CatchMessage(const std::string& message) {
  if (matches(messageToSwitch, message)) {
    visible = !visible;
    apply();
  }
  if (matches(messageToHide, message)) {
    visible = false;
    apply();
  }
  if (matches(messageToUnhide, message)) {
    visible = true;
    apply();
  }
}

// ---- ObjectBlocker ------------------------------------------------------------------

void ObjectBlocker::block(bool blocked) {
  collidersOf(&object(), !blocked);
  for (engine::Object* child : object().children()) collidersOf(child, !blocked);
}

void ObjectBlocker::OnFirstFrame() {
  if (blockOnAwake) block(true);
}

void ObjectBlocker::onTapAction() {
  // Needs a collider on the object itself; one on a child is not enough.
  if (blockOnTap && object().getComponent<engine::Collider>()) block(true);
}

// With the same text in both settings, block(true) runs first and block(false) second, so the
// colliders end up on.
void ObjectBlocker::CatchMessage(const std::string& message) {
  if (message.empty()) return;
  if (message == messageToBlock) block(true);
  if (message == messageToUnblock) block(false);
}

// ---- ObjectConnectTo ----------------------------------------------------------------

void ObjectConnectTo::connectTo() {
  // An unset name skips the lookup and takes the same warning path as a failed one, leaving the
  // current parent in place.
  engine::Object* parent = connectToName.empty() ? nullptr : world().find(connectToName);
  if (!parent) {
    engine::log::warning("ObjectConnectTo: \"" + object().name() + "\" finds no active \"" + connectToName +
                         "\" to join");
    return;
  }
  object().setParent(parent, true);
}

void ObjectConnectTo::CatchMessage(const std::string& message) {
  if (matches(messageToConnect, message)) connectTo();
}

// ---- ObjectFreeze -------------------------------------------------------------------

void ObjectFreeze::CatchMessage(const std::string& message) {
  if (matches(messageToStart, message)) freeze();
}

void ObjectFreeze::OnFrame() {
  // Rewritten on each frame, so movement from elsewhere does not last while isFrozen is set.
  if (isFrozen) object().setPosition(posFrozen);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ObjectHider, game::TouchObject, "ObjectHider") {
  t.setting("hideAudio", &game::ObjectHider::hideAudio);
  t.setting("unhideAudio", &game::ObjectHider::unhideAudio);
  t.setting("hideOnAwake", &game::ObjectHider::hideOnAwake);
  t.setting("messageToSwitch", &game::ObjectHider::messageToSwitch);
  t.setting("messageToHide", &game::ObjectHider::messageToHide);
  t.setting("messageToUnhide", &game::ObjectHider::messageToUnhide);
  t.setting("visible", &game::ObjectHider::visible);
}

ENGINE_COMPONENT_NAMED(game::ObjectBlocker, game::TouchObject, "ObjectBlocker") {
  t.setting("blockOnAwake", &game::ObjectBlocker::blockOnAwake);
  t.setting("messageToBlock", &game::ObjectBlocker::messageToBlock);
  t.setting("messageToUnblock", &game::ObjectBlocker::messageToUnblock);
  t.setting("blockOnTap", &game::ObjectBlocker::blockOnTap);
}

ENGINE_COMPONENT_NAMED(game::ObjectConnectTo, game::ObjBase, "ObjectConnectTo") {
  t.setting("messageToConnect", &game::ObjectConnectTo::messageToConnect);
  t.setting("connectToName", &game::ObjectConnectTo::connectToName);
  t.call("connectTo", &game::ObjectConnectTo::connectTo);
}

ENGINE_COMPONENT_NAMED(game::ObjectFreeze, game::ObjBase, "ObjectFreeze") {
  t.setting("messageToStart", &game::ObjectFreeze::messageToStart);
  t.setting("posFrozen", &game::ObjectFreeze::posFrozen);
  t.setting("isFrozen", &game::ObjectFreeze::isFrozen);
}
