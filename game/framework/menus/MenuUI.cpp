/*
 * Moves pop-up panels between off and on. SwitchOn fires the show trigger, takes the touch lock,
 * sets isOn and starts a wait that ends in SwitchOnDone; SwitchOff goes the other way and ends in
 * SwitchOffDone, which gives the lock back. While ieDone is nonzero a switch is under way, and new
 * requests are dropped together with their callbacks. OnOk and OnCancel pick the callback handed
 * to SwitchOff, and OnFrame turns the back key into a cancel.
 */
#include "game/framework/menus/MenuUI.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/root/SoundManager.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

std::vector<engine::Handle<MenuUI>> MenuUI::menuList;

namespace {

void setMusicVolume(float volume) {
  if (SoundManager* music = SoundManager::MANAGER.get()) music->setVolume(volume);
}

}  // namespace

// ---- The list of panels ------------------------------------------------------

void MenuUI::Register(MenuUI* menu) {
  if (!menu) return;
  // Entries of worlds that are gone say nothing any more; dropping them keeps the list short.
  std::erase_if(menuList, [](const engine::Handle<MenuUI>& h) { return !h; });
  // A panel is listed once, so OpenMenuCount cannot count it twice.
  for (const auto& h : menuList)
    if (h.get() == menu) return;
  menuList.emplace_back(menu);
}

// A panel that is still playing its hide animation is not counted, because isOn is cleared when
// switching off starts.
int MenuUI::OpenMenuCount() {
  int count = 0;
  for (const auto& h : menuList)
    if (MenuUI* m = h.get(); m && m->isOn) ++count;
  engine::log::info("OpenMenuCount: " + std::to_string(count));
  return count;
}

// ---- Engine calls ----------------------------------------------------------------

void MenuUI::OnCreated() {
  // The animator is looked up before Init, so an override of Init can already use it.
  if (!animator) animator = object().getComponent<engine::Animator>();
  Register(this);
  Init();
}

void MenuUI::OnEnabled() {
  // A panel that was on when it was disabled takes its lock again.
  if (isOn) takeLock();
}

void MenuUI::OnFrame() {
  auto& input = world().service<engine::Input>();
  if (input.keyPressed(engine::Key::Back)) onAndroidEscape();
  // A key handler can run callbacks that remove this panel, so removal is checked before the next
  // key is handled.
  if (removed()) return;
  if (input.keyPressed(engine::Key::Home)) onAndroidHome();
  if (removed()) return;
  if (input.keyPressed(engine::Key::Menu)) onAndroidMenu();
}

void MenuUI::OnDisabled() {
  // The pending switch step is dropped with its callback; clearing the id lets the panel be
  // switched again later.
  if (ieDone) {
    cancelWait(ieDone);
    ieDone = 0;
  }
  // A disabled panel must not keep the whole scene untouchable (its switch-off
  // step, which would release the lock, no longer runs), nor the music lowered.
  releaseLock();
  if (ieMuteMusic) UnmuteMusic();
}

// ---- Switching ---------------------------------------------------------------------

void MenuUI::SwitchOn(Action okAction, Action cancelAction, Action onAction) {
  onOkAction = std::move(okAction);
  onCancelAction = std::move(cancelAction);
  onOnAction = std::move(onAction);
  SwitchOn(onOnAction);
}

void MenuUI::SwitchOn(Action onAction) {
  // A panel that is still hiding has isOn false but ieDone set, so both are tested.
  if (isOn || ieDone) return;
  if (!object().activeSelf() || !object().activeInHierarchy()) {
    engine::log::error(object().name() + " is no active");
    if (!object().activeSelf()) object().setActive(true);
    // Activating the object can run other code, which may have removed the panel.
    if (removed()) return;
  }
  if (muteMusicOnSwitchOn && !ieMuteMusic && !switchOnAudio.empty()) {
    setMusicVolume(kMutedMusicVolume);
    double length = 0;
    // A sound that cannot be found leaves the length at 0, so the lowering is not held for it.
    if (auto clip = world().service<engine::Audio>().clip(switchOnAudio.name)) length = clip->length();
    ieMuteMusic = waitSeconds(length, [this] {
      // Cleared first, so that UnmuteMusic does not cancel the wait that is just ending.
      ieMuteMusic = 0;
      UnmuteMusic();
    });
  }
  PlayAudio(switchOnAudio);
  setTrigger("show");
  if (lockTouchObjects) takeLock();
  isOn = true;
  ieDone = waitSeconds(switchOnDuration, [this, onAction = std::move(onAction)] {
    // Cleared before the callback runs, so the callback may call SwitchOff at once; otherwise that
    // call would be ignored.
    ieDone = 0;
    SwitchOnDone(onAction);
  });
}

void MenuUI::SwitchOnDone(Action callback) {
  if (callback) callback();
}

void MenuUI::UnmuteMusic() {
  if (ieMuteMusic) cancelWait(ieMuteMusic);
  ieMuteMusic = 0;
  setMusicVolume(1);
}

void MenuUI::SwitchOff(Action onComplete) {
  if (!isOn || ieDone) return;
  // Ends a lowering whose opening sound is still playing, including its wait, before the closing
  // sound starts.
  UnmuteMusic();
  PlayAudio(switchOffAudio);
  setTrigger("hide");
  isOn = false;
  ieDone = waitSeconds(switchOffDuration, [this, onComplete = std::move(onComplete)] {
    ieDone = 0;
    SwitchOffDone(onComplete);
  });
}

void MenuUI::SwitchOff() { SwitchOff(onOffAction); }

// The lock is held until the hide time is over, so with the default duration touches stay blocked
// for 0.5 s after SwitchOff.
void MenuUI::SwitchOffDone(Action callback) {
  // Only the count this panel took is given back, so the lock stays balanced.
  releaseLock();
  setMusicVolume(1);
  if (callback) callback();
}

void MenuUI::OnOk() {
  engine::log::info(object().name() + ": OK");
  onOffAction = onOkAction;
  SwitchOff(onOkAction);
}

void MenuUI::OnCancel() {
  // OnFrame passes the back key on even when this panel is off; leaving here keeps onOffAction as
  // it was.
  if (!isOn) return;
  engine::log::info(object().name() + ": Cancel");
  onOffAction = onCancelAction;
  SwitchOff(onCancelAction);
}

void MenuUI::onAndroidHome() { engine::log::info("Menu.onAndroidHome"); }

void MenuUI::onAndroidEscape() {
  engine::log::info("Menu.onAndroidEscape");
  OnCancel();
}

void MenuUI::onAndroidMenu() { engine::log::info("Menu.onAndroidMenu"); }

// ---- Helpers -------------------------------------------------------------------------

void MenuUI::setTrigger(const std::string& trigger) {
  if (!animator) animator = object().getComponent<engine::Animator>();
  if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}

void MenuUI::takeLock() {
  // OnEnabled may ask for a lock that SwitchOn already took; holdsLock_ keeps it to one count per
  // panel.
  if (holdsLock_ || !lockTouchObjects) return;
  TouchObject::Lock();
  holdsLock_ = true;
}

void MenuUI::releaseLock() {
  // Tests holdsLock_ and not the setting, so a lock is given back even if lockTouchObjects was
  // changed meanwhile.
  if (!holdsLock_) return;
  holdsLock_ = false;
  TouchObject::UnLock();
}

void MenuUI::PlayAudio(const engine::SoundRef& clip) {
  if (clip.empty()) return;
  ObjBase::PlayAudio(&object(), clip);
}

void MenuUI::PlayAudio(const std::string& audioName) {
  if (audioName.empty()) return;
  ObjBase* base = object().getComponent<ObjBase>();
  if (!base) base = object().addComponent<ObjBase>();
  if (base) base->playAudio(audioName);
}

void MenuUI::PlayDictorAudio(const std::string& audioName) {
  const std::string name = "dictor/" + audioName;
  PlayAudio(name);
  // No wait is started here, so the music stays lowered until something such as SwitchOff raises
  // it again.
  if (world().service<engine::Audio>().clip(name)) setMusicVolume(kDictorMusicVolume);
}

}  // namespace game

// ---- Registration -------------------------------------------------------------------

ENGINE_COMPONENT_NAMED(game::MenuUI, engine::Component, "MenuUI") {
  using M = game::MenuUI;
  t.setting("animator", &M::animator);
  t.setting("switchOnAudio", &M::switchOnAudio);
  t.setting("switchOffAudio", &M::switchOffAudio);
  t.setting("switchOnDuration", &M::switchOnDuration);
  t.setting("switchOffDuration", &M::switchOffDuration);
  t.setting("lockTouchObjects", &M::lockTouchObjects);
  t.setting("muteMusicOnSwitchOn", &M::muteMusicOnSwitchOn);
  t.callWith("OnOk", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.OnOk(); });
  t.call("OnCancel", &M::OnCancel);
  t.callWith("SwitchOff", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.SwitchOff(); });
  // The empty action means nothing runs after opening; the stored OK and cancel callbacks stay as
  // they are.
  t.callWith("SwitchOn", engine::ArgKind::None, [](M& m, const engine::CallArg&) { m.SwitchOn(M::Action{}); });
}
