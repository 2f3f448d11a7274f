#pragma once
// A pop-up panel drawn on the canvas (the age picker derives from it). The
// panel is switched on and off through its animator's triggers "show" and
// "hide"; each switch takes a fixed time, after which its callback runs. While
// a panel is on it holds the global touch lock, so only its canvas buttons
// work; its opening sound can lower the music. The canvas buttons call
// OnOk, OnCancel and SwitchOff; the back key cancels. A panel does not touch
// the pause counter.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

namespace game {

class MenuUI : public engine::Component {
 public:
  using Action = std::function<void()>;

  static constexpr float kMutedMusicVolume = 0.2f;
  static constexpr float kDictorMusicVolume = 0.3f;

  // ---- Settings ------------------------------------------------------------
  engine::Handle<engine::Animator> animator;  // the panel object's own when not set
  engine::SoundRef switchOnAudio;
  engine::SoundRef switchOffAudio;
  float switchOnDuration = 0.5f;   // from switching on to the switched-on callback
  float switchOffDuration = 0.5f;  // from switching off to the switched-off step
  bool lockTouchObjects = true;    // hold the global touch lock while on
  bool muteMusicOnSwitchOn = false;  // lower the music while the opening sound plays

  // ---- State ---------------------------------------------------------------
  bool isOn = false;            // set when switching on starts, cleared when switching off starts
  engine::WaitId ieDone = 0;    // the pending switch step; 0 when idle
  Action onOkAction;            // run after switching off through OnOk
  Action onCancelAction;        // run after switching off through OnCancel
  Action onOnAction;            // run when switching on has finished
  Action onOffAction;           // the callback of the last OnOk or OnCancel
  engine::WaitId ieMuteMusic = 0;  // the pending end of the music lowering; 0 when none

  // Every panel created so far (weak: entries of finished worlds read null).
  static std::vector<engine::Handle<MenuUI>> menuList;

  bool IsOn() const { return isOn; }
  static void Register(MenuUI* menu);
  // Registered panels that are on; logs "OpenMenuCount: " and the number.
  static int OpenMenuCount();

  // ---- Engine calls ------------------------------------------------------
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

  // ---- Overridable -------------------------------------------------------
  virtual void Init() {}
  // Stores the three callbacks, then SwitchOn(onOnAction).
  virtual void SwitchOn(Action okAction, Action cancelAction, Action onAction);
  virtual void SwitchOn(Action onAction);
  virtual void SwitchOnDone(Action callback);
  virtual void SwitchOff(Action onComplete);
  virtual void SwitchOffDone(Action callback);
  virtual void OnOk();
  virtual void onAndroidHome();
  virtual void onAndroidEscape();
  virtual void onAndroidMenu();

  // Switches off with onOffAction.
  void SwitchOff();
  void OnCancel();
  // Ends the music lowering: the music volume back to 1.
  void UnmuteMusic();

  // Sound on the panel object (through its ObjBase, added when missing).
  void PlayAudio(const engine::SoundRef& clip);
  void PlayAudio(const std::string& audioName);
  // "dictor/<name>"; lowers the music to 0.3 when that sound exists.
  void PlayDictorAudio(const std::string& audioName);

  // Whether this panel holds one count of the global touch lock.
  bool HoldsTouchLock() const { return holdsLock_; }

  static void ResetForTests() { menuList.clear(); }

 private:
  void setTrigger(const std::string& trigger);
  void takeLock();
  void releaseLock();
  bool holdsLock_ = false;
};

}  // namespace game
