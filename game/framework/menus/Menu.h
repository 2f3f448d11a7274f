#pragma once
// A pop-up made from a template. Its panel "CONTENT" slides down into view
// while its background "bg" fades in; while its object is active the running
// mini-game is paused (the global pause counter of Game). Its standard buttons
// close it, and once the background has faded out the menu sends its closing
// message upward ("MENU_MESSAGE_START", ...), runs its closing callback and is
// deleted (or hidden, when `hideble`).
//
// Standard buttons, children at any depth, any number of each:
//   "button-close" onClose (wired from the first frame)
//   "button-menu" onMain, "button-replay" onReplay, "button-start" onStart,
//   "button-exit" onExit, "button-back" onBack, "button-next" onNext
//   (wired when the slide-in has ended).
// The device keys: back onAndroidEscape, home onAndroidHome, menu onAndroidMenu.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/framework/sprites/AnimatedSpriteRenderer.h"
#include "game/framework/menus/MenuClass.h"
#include "game/framework/sprites/Sprite2D.h"

namespace game {

class Menu : public MenuClass {
 public:
  static constexpr const char* MESSAGE_OPEN = "MENU_MESSAGE_OPEN";
  static constexpr const char* MESSAGE_START = "MENU_MESSAGE_START";
  static constexpr const char* MESSAGE_REPLAY = "MENU_MESSAGE_REPLAY";
  static constexpr const char* MESSAGE_NEXT = "MENU_MESSAGE_NEXT";
  static constexpr const char* MESSAGE_EXIT = "MENU_MESSAGE_EXIT";
  static constexpr const char* MESSAGE_MAIN = "MENU_MESSAGE_MAIN";

  // Where the panel waits above the screen, in its parent's coordinates.
  static constexpr engine::Vec3 kContentAway{0, 1000, 0};

  // ---- Settings ------------------------------------------------------------
  engine::SoundRef onOpenSound;   // when the menu opens
  engine::SoundRef onCloseSound;  // when it starts closing
  engine::SoundRef onGoSound;     // voice line at the end of the slide-in; the mouth runs for its length
  bool hideble = false;           // closing hides the object instead of deleting it
  engine::ObjectRef onKillUnhide; // its menu is opened again when this one has closed
  float moveTime = 1;             // base duration of the animations, seconds
  engine::Handle<AnimatedSpriteRenderer> mouth;
  std::vector<std::string> messagesToClose;  // broadcasts that close the menu

  // ---- State -------------------------------------------------------------
  bool toKill = false;                 // a close was asked for; it starts next frame
  std::string onKillMessage;           // sent upward when the menu has closed
  std::function<void()> onKillAction;  // run when the menu has closed
  engine::ObjectRef content;           // "CONTENT", the sliding panel
  engine::ObjectRef bg;                // "bg", the fading background
  float bgAlfa = 1;                    // the background's alpha when shown
  engine::Handle<Sprite2D> bgSprite;
  engine::Handle<engine::SoundSource> clipPlaySource;        // plays the queued clips
  std::optional<std::vector<engine::SoundRef>> clipPlaySet;  // the clips still to play
  engine::WaitId ieStopSpeach = 0;     // the pending stop of the mouth

  // ---- Engine calls -------------------------------------------------------
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnRemoved() override {}
  void CatchMessage(const std::string& message) override;

  // ---- Hooks ---------------------------------------------------------------
  virtual void init() {}         // set-up at the first frame
  virtual void onActivate() {}   // at the end of Activate
  virtual void Go() {}           // the slide-in has ended and the buttons are wired
  virtual void Update_This() {}  // every frame
  virtual void onClose();
  virtual void onMain();
  virtual void onReplay();
  virtual void onStart();
  virtual void onExit();
  virtual void onBack();
  virtual void onNext();
  virtual void onAndroidHome();
  virtual void onAndroidEscape();
  virtual void onAndroidMenu();
  virtual void CatchMessage_This(const std::string& /*message*/) {}

  // ---- Opening and closing -------------------------------------------------
  void Activate();
  void GoMenu();   // the slide-in has ended
  void Close();    // the slide-out; Kill when the background has faded out
  void Kill();
  void SetOnKillAction(std::function<void()> action) { onKillAction = std::move(action); }
  // Asks for the close with the settings hook as closing callback.
  void onSettings();
  virtual void openSettings() {}

  // ---- Voice line and queued clips ----------------------------------------------
  void StartSpeach(float delay);
  void StopSpeach();
  void PlayAudioSet(engine::SoundSource* source, std::vector<engine::SoundRef> clips);

  // ---- Tap and touch actions ------------------------------------------------
  // Each named child of this menu gets a touchable component and a box
  // collider when it has none, and `action` as its tap callback.
  std::vector<engine::Object*> attachTapAction(const std::string& objName, std::function<void()> action);
  // attachTapAction(obj, action) for each named child of objParent.
  static std::vector<engine::Object*> attachTapAction(engine::Object* objParent, const std::string& objName,
                                                      std::function<void()> action);
  // The object's touchable component, when it has one, gets `action` as its
  // tap callback; an object without a collider gets a box collider. Nothing
  // for no object.
  static void attachTapAction(engine::Object* obj, std::function<void()> action);
  // The per-frame touch callback of each named child that has a touchable
  // component; no collider is added.
  std::vector<engine::Object*> attachTouchAction(const std::string& objName, std::function<void()> action);
  static std::vector<engine::Object*> AttachTouchAction(engine::Object* objParent, const std::string& objName,
                                                        std::function<void()> action);
  static engine::Object* AttachTouchAction(engine::Object* obj, std::function<void()> action);

 protected:
  // The close has ended: runs first in Kill, before the closing message and
  // callback. Variants undo here what must not outlive the menu.
  virtual void onKill() {}

  // A handler of a menu as a callback that does nothing once the menu is gone.
  template <class M>
  static std::function<void()> handler(M* menu, void (M::*fn)()) {
    engine::Handle<M> self(menu);
    return [self, fn] {
      if (M* m = self.get()) (m->*fn)();
    };
  }
  std::function<void()> handler(void (Menu::*fn)()) { return handler<Menu>(this, fn); }

 private:
  void playNextClip();
  static void addBoxCollider(engine::Object* obj);
};

}  // namespace game
