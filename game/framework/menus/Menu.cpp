/*
 * Runs a menu panel through its life: Activate slides it in, GoMenu brings the buttons to life, a
 * tap or message sets toKill, the next frame starts Close, and Kill ends it. Activate and Close
 * only start animations, whose ends call GoMenu and Kill by name; plain waits do so where there is
 * nothing to animate. Button handlers leave a message or an action behind, which Kill delivers
 * after the slide-out. Handlers may delete the menu, so several methods go on only while a handle
 * to it still holds.
 */
#include "game/framework/menus/Menu.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/framework/menus/BoxColliderFit.h"
#include "game/framework/root/Game.h"
#include "game/framework/root/PUBLIC.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

using engine::Object;

namespace {

engine::AnimArgs animArgs(double time, engine::EaseType ease, bool local) {
  engine::AnimArgs a;
  a.time = time;
  a.ease = ease;
  a.local = local;
  return a;
}

// The alpha the background's material gives it. The menu is made before its
// children, so the renderer may not have loaded its material yet.
float materialAlpha(Object* obj) {
  auto* renderer = obj ? obj->getComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) return 1;
  // The material the renderer already has comes first, then the one it names, loaded through the
  // world's service. Where neither is to be had, the result is 1, fully opaque.
  if (const engine::Material* m = renderer->sharedMaterial()) return m->color.a;
  if (renderer->material.empty()) return 1;
  auto loaded = obj->world().service<engine::Materials>().load(renderer->material.name);
  return loaded ? loaded->color.a : 1;
}

}  // namespace

// ---- Engine calls -----------------------------------------------------------

void Menu::OnCreated() {
  // A menu slides, answers and closes while the level behind it is held.
  object().setKeepsWorldClock(true);
  content = findWithNameDeep("CONTENT");
  bg = findWithNameDeep("bg");
  if (Object* b = bg.get()) {
    bgSprite = b->getComponent<Sprite2D>();
    // Without a Sprite2D on the background, bgAlfa keeps its initial value, and Activate fades to
    // that.
    if (bgSprite) bgAlfa = materialAlpha(b);
  }
  if (!content) engine::log::warning("Menu " + object().name() + ": no panel \"CONTENT\"; the menu does not slide");
  if (!bg) engine::log::warning("Menu " + object().name() + ": no background \"bg\"");
  if (auto* source = object().getComponent<engine::SoundSource>()) audioSource = source;
}

void Menu::OnFirstFrame() {
  engine::Handle<Menu> self(this);
  init();
  if (!self) return;
  for (Object* button : findWithNameDeepSet("button-close")) {
    if (auto* touch = button->getComponent<TouchObject>()) {
      // Bound in the first frame rather than in GoMenu, so this button can answer before the
      // slide-in has ended.
      touch->onTapActionExtern = handler(&Menu::onClose);
    } else {
      engine::log::warning("Menu " + object().name() + ": \"button-close\" has no TouchObject and cannot be tapped");
    }
  }
}

// A count rather than a flag: with two menus enabled, disabling one still leaves the other's pause
// in place.
void Menu::OnEnabled() { ++Game::pauseCount; }

// The floor at 0 keeps a disable without a matching enable from going negative, which would cancel
// out the next menu's pause.
void Menu::OnDisabled() { Game::pauseCount = std::max(0, Game::pauseCount - 1); }

void Menu::OnFrame() {
  // Handlers only set the flag, and the close starts here, in a frame of its own. Close clears the
  // flag, so it is started once per request, and no key is read in that frame.
  if (toKill) {
    Close();
    return;
  }
  engine::Handle<Menu> self(this);
  auto& input = world().service<engine::Input>();
  if (input.keyPressed(engine::Key::Back)) onAndroidEscape();
  // Checked after each key: a handler that deletes the menu must end the frame here, before
  // members are touched again.
  if (!self) return;
  if (input.keyPressed(engine::Key::Home)) onAndroidHome();
  if (!self) return;
  if (input.keyPressed(engine::Key::Menu)) onAndroidMenu();
  if (!self) return;

  const engine::SoundSource* own = audioSource.get();
  // Covers a sound source that was added after OnCreated looked for one.
  if (!own) own = object().getComponent<engine::SoundSource>();
  // A queued clip waits until both the menu's own source and the queue's source are silent, so the
  // lines follow one another instead of overlapping.
  if ((!own || !own->isPlaying()) && clipPlaySource && !clipPlaySource->isPlaying()) playNextClip();
  Update_This();
}

void Menu::CatchMessage(const std::string& message) {
  // A closing message only raises the flag; it still goes on to CatchMessage_This like the others.
  if (std::find(messagesToClose.begin(), messagesToClose.end(), message) != messagesToClose.end()) toKill = true;
  CatchMessage_This(message);
}

// ---- Buttons and keys ---------------------------------------------------------

void Menu::onClose() { toKill = true; }

// The message is only stored here. Kill sends it once the slide-out has ended, so the receiver
// does not act while the menu is still on its way out. onReplay, onStart, onExit and onNext work
// the same way.
void Menu::onMain() {
  toKill = true;
  onKillMessage = MESSAGE_MAIN;
}

void Menu::onReplay() {
  toKill = true;
  onKillMessage = MESSAGE_REPLAY;
}

void Menu::onStart() {
  toKill = true;
  onKillMessage = MESSAGE_START;
}

void Menu::onExit() {
  toKill = true;
  onKillMessage = MESSAGE_EXIT;
}

// Leaves no message: what follows is up to onKillAction and onKillUnhide, where they are set.
void Menu::onBack() { toKill = true; }

void Menu::onNext() {
  toKill = true;
  onKillMessage = MESSAGE_NEXT;
}

void Menu::onAndroidHome() { engine::log::info("Menu.onAndroidHome"); }

// The back key counts as the main button, so it closes the menu with MESSAGE_MAIN.
void Menu::onAndroidEscape() {
  engine::log::info("Menu.onAndroidEscape");
  onMain();
}

void Menu::onAndroidMenu() { engine::log::info("Menu.onAndroidMenu"); }

void Menu::onSettings() {
  toKill = true;
  // openSettings waits for Kill, so this menu has finished closing before the settings open.
  onKillAction = handler(&Menu::openSettings);
}

// ---- Opening and closing ---------------------------------------------------------

void Menu::Activate() {
  object().setActive(true);
  const auto self = engine::ObjectRef(&object());
  if (Object* panel = content.get()) {
    // Each call starts from the away position, so activating a menu that is already shown replays
    // its slide-in.
    panel->setLocalPosition(kContentAway);
    engine::AnimArgs a = animArgs(0.7 * moveTime, engine::EaseType::linear, true);
    // The animation finds GoMenu by this name on the menu's object, so the string must match the
    // call registered at the end.
    a.onComplete = "GoMenu";
    a.onCompleteTarget = self;
    engine::anim::moveTo(panel, engine::Vec3{0, 0, 0}, a);
  } else {
    // Nothing slides; the buttons still come alive when the slide-in would have ended.
    engine::Handle<Menu> menu(this);
    waitSeconds(0.7 * moveTime, [menu] {
      if (Menu* m = menu.get()) m->GoMenu();
    });
  }
  if (Object* back = bg.get()) {
    SetAlpha(back, 0);
    engine::AnimArgs a;
    // With moveTime = 1 the background is faded in after 0.3 seconds, while the panel arrives
    // after 0.7.
    a.time = 0.3 * moveTime;
    engine::anim::fadeTo(back, bgAlfa, a);
  }
  playAudio(onOpenSound);
  onActivate();
}

void Menu::GoMenu() {
  engine::Handle<Menu> self(this);
  // Taps are bound only now, so these buttons get their actions once the panel has arrived. A name
  // that no descendant has binds nothing, which lets one list serve menus with different buttons.
  attachTapAction("button-replay", handler(&Menu::onReplay));
  attachTapAction("button-exit", handler(&Menu::onExit));
  attachTapAction("button-back", handler(&Menu::onBack));
  attachTapAction("button-next", handler(&Menu::onNext));
  attachTapAction("button-menu", handler(&Menu::onMain));
  attachTapAction("button-start", handler(&Menu::onStart));
  if (!onGoSound.empty()) {
    playAudio(onGoSound);
    // A clip that does not exist plays nothing, and the mouth stays still.
    if (auto clip = world().service<engine::Audio>().clip(onGoSound.name))
      StartSpeach(static_cast<float>(clip->length()));
  }
  if (!self) return;
  Go();
}

void Menu::Close() {
  // Cleared first, or OnFrame would start the close again in the next frame.
  toKill = false;
  if (Object* panel = content.get())
    engine::anim::moveTo(panel, kContentAway, animArgs(0.5 * moveTime, engine::EaseType::linear, true));
  if (Object* back = bg.get()) {
    engine::AnimArgs a = animArgs(0.7 * moveTime, engine::EaseType::linear, false);
    // The background's fade takes 0.7 of moveTime against the panel's 0.5, so its end is the one
    // that calls Kill, when the panel is already away.
    a.onComplete = "Kill";
    a.onCompleteTarget = engine::ObjectRef(&object());
    engine::anim::fadeTo(back, 0, a);
  } else {
    engine::Handle<Menu> menu(this);
    waitSeconds(0.7 * moveTime, [menu] {
      if (Menu* m = menu.get()) m->Kill();
    });
  }
  playAudio(onCloseSound);
}

void Menu::Kill() {
  engine::Handle<Menu> self(this);
  toKill = false;
  // The order is fixed: onKill, the message, the action, the menu to show again, and last the
  // menu's own end. Any of the earlier steps may delete this menu, hence the check after each.
  onKill();
  if (!self) return;
  // Message and action are moved into locals and cleared before either runs. A handler that
  // activates this menu again then starts with a clean slate, and the action stays alive while it
  // runs even if the menu does not.
  const std::string message = std::move(onKillMessage);
  onKillMessage.clear();
  const std::function<void()> action = std::move(onKillAction);
  onKillAction = nullptr;
  if (!message.empty()) SendMessage(message);
  if (!self) return;
  if (action) action();
  if (!self) return;
  if (Object* unhide = onKillUnhide.get()) {
    // Emptied before use, so a later Kill of a menu that is only hidden does not show the other
    // one again.
    onKillUnhide.reset();
    if (Menu* other = unhide->getComponent<Menu>()) {
      other->Activate();
    } else {
      engine::log::warning("Menu " + object().name() + ": \"" + unhide->name() + "\" to show again has no Menu");
    }
  }
  if (!self) return;
  // A hideble menu stays in the world and can come back through Activate; any other is deleted.
  if (hideble) {
    object().setActive(false);
  } else {
    Delete();
  }
}

// ---- Voice line and queued clips --------------------------------------------------

void Menu::StartSpeach(float delay) {
  if (AnimatedSpriteRenderer* m = mouth.get()) m->Play();
  // A delay of 0 or less sets no timer: the mouth then moves until StopSpeach is called.
  if (delay > 0) {
    ieStopSpeach = waitSeconds(delay, [this] {
      // The wait has just fired, so its id is cleared first and StopSpeach does not try to cancel
      // it.
      ieStopSpeach = 0;
      StopSpeach();
    });
  }
}

void Menu::StopSpeach() {
  // Stopping early also drops the pending wait, which could otherwise cut off a later speech.
  if (ieStopSpeach) cancelWait(ieStopSpeach);
  ieStopSpeach = 0;
  engine::log::info("stop speach");
  if (AnimatedSpriteRenderer* m = mouth.get()) m->Stop();
}

// Only queues the clips: OnFrame starts the first one when the sources are silent. A new set
// replaces whatever was still waiting.
void Menu::PlayAudioSet(engine::SoundSource* source, std::vector<engine::SoundRef> clips) {
  clipPlaySource = source;
  clipPlaySet = std::move(clips);
}

void Menu::playNextClip() {
  engine::SoundSource* source = clipPlaySource.get();
  if (!source || !clipPlaySet || clipPlaySet->empty()) {
    // Emptying the source handle is what keeps OnFrame from coming back here.
    clipPlaySource.reset();
    clipPlaySet.reset();
    return;
  }
  const engine::SoundRef clip = clipPlaySet->front();
  source->setClip(clip.name);
  // While muted, a clip is still taken off the queue below, so the queue does not pile up until
  // the sound returns.
  if (!ObjBase::mute) source->play();
  engine::log::info("playClipPlaySet " + clip.name);
  if (clipPlaySet->size() > 1) {
    clipPlaySet->erase(clipPlaySet->begin());
  } else {
    // The last clip ends the queue as it starts; the source plays on without the handle.
    clipPlaySource.reset();
    clipPlaySet.reset();
  }
}

// ---- Tap and touch actions ----------------------------------------------------------

void Menu::addBoxCollider(Object* obj) {
  // The box has to be on the object first, because BoxColliderFit::fit looks it up there.
  auto* box = obj->addComponent<engine::BoxCollider>();
  if (BoxColliderFit::fit(*obj)) return;
  // A sprite without its quad yet: the box is sized from the picture's own size
  // where that is known already, and again to the picture once the quad is built.
  const engine::Vec2 size = PUBLIC::getSpriteSize(obj);
  if (size.x > 0 && size.y > 0) box->size = engine::Vec3{size.x, size.y, BoxColliderFit::kDepth};
  else box->size.z = BoxColliderFit::kDepth;
  obj->addComponent<BoxColliderFit>();
}

std::vector<Object*> Menu::attachTapAction(const std::string& objName, std::function<void()> action) {
  std::vector<Object*> objs = findWithNameDeepSet(objName);
  for (Object* obj : objs) {
    auto* touch = obj->getComponent<TouchObject>();
    if (!touch) touch = obj->addComponent<TouchObject>();
    if (!obj->getComponent<engine::Collider>()) addBoxCollider(obj);
    // Copied rather than moved, since several objects may share the name and each needs the
    // action.
    touch->onTapActionExtern = action;
  }
  return objs;
}

std::vector<Object*> Menu::attachTapAction(Object* objParent, const std::string& objName,
                                           std::function<void()> action) {
  std::vector<Object*> objs = findWithNameDeepSet(objParent, objName);
  for (Object* obj : objs) attachTapAction(obj, action);
  return objs;
}

void Menu::attachTapAction(Object* obj, std::function<void()> action) {
  if (!obj) return;
  // Unlike the search by name alone, this form adds no TouchObject: the action goes only to an
  // object that has one, while a missing collider is added either way.
  if (auto* touch = obj->getComponent<TouchObject>()) touch->onTapActionExtern = std::move(action);
  if (!obj->getComponent<engine::Collider>()) addBoxCollider(obj);
}

std::vector<Object*> Menu::attachTouchAction(const std::string& objName, std::function<void()> action) {
  return AttachTouchAction(&object(), objName, std::move(action));
}

std::vector<Object*> Menu::AttachTouchAction(Object* objParent, const std::string& objName,
                                             std::function<void()> action) {
  std::vector<Object*> objs = findWithNameDeepSet(objParent, objName);
  for (Object* obj : objs) AttachTouchAction(obj, action);
  return objs;
}

// Touch actions add neither a TouchObject nor a collider. The object is returned even when nothing
// was bound to it; null comes back only for null.
Object* Menu::AttachTouchAction(Object* obj, std::function<void()> action) {
  if (!obj) return nullptr;
  if (auto* touch = obj->getComponent<TouchObject>()) touch->onTouchActionExtern = std::move(action);
  return obj;
}

}  // namespace game

// These names are the link to scene data and to calls made by name: the slide animations reach
// "GoMenu" and "Kill" this way, and the display's pause can reach "Activate". Renaming one means
// changing the strings that use it.
ENGINE_COMPONENT_NAMED(game::Menu, game::MenuClass, "Menu") {
  using M = game::Menu;
  t.setting("onOpenSound", &M::onOpenSound);
  t.setting("onCloseSound", &M::onCloseSound);
  t.setting("onGoSound", &M::onGoSound);
  t.setting("hideble", &M::hideble);
  t.setting("onKillUnhide", &M::onKillUnhide);
  t.setting("moveTime", &M::moveTime);
  t.setting("mouth", &M::mouth);
  t.setting("messagesToClose", &M::messagesToClose);
  t.call("Activate", &M::Activate);
  t.call("GoMenu", &M::GoMenu);
  t.call("Close", &M::Close);
  t.call("Kill", &M::Kill);
  t.call("StopSpeach", &M::StopSpeach);
  t.call("onSettings", &M::onSettings);
  t.callWith("onClose", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.onClose(); });
  t.callWith("onMain", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.onMain(); });
  t.callWith("onReplay", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.onReplay(); });
  t.callWith("onStart", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.onStart(); });
  t.callWith("onExit", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.onExit(); });
  t.callWith("onBack", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.onBack(); });
  t.callWith("onNext", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.onNext(); });
}
