#pragma once
// State buttons. ObjectButtonClass is their common base; ObjectButton shows a
// copy of one resource template per state and steps through them on taps;
// ObjectButtonText swaps its own picture and its caption's font between an on
// and an off state. A tap runs onTapAction (which changes the state and then
// calls onTap), then the touchable base's tap sound, message and callbacks.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/sprites/FONT.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectText;
class SpriteTextureMap2D;

class ObjectButtonClass : public TouchObject {
 public:
  bool onAwakeOn = false;  // the state a text button starts in

  virtual void SetState(bool /*on*/) {}
  virtual bool GetState() const { return false; }
  // Called after a tap has changed the state.
  virtual void onTap() {}
};

class ObjectButton : public ObjectButtonClass {
 public:
  // Settings.
  std::vector<std::string> stateNames{"off", "on"};  // state templates, in tap order
  engine::ObjectRef state;                           // the object showing the state
  int stateNum = 0;                                  // the current state

  // State.
  bool started = false;  // set at the first frame

  void OnFirstFrame() override;
  void onTapAction() override;
  void SetState(bool on) override;
  bool GetState() const override { return stateNum > 0; }
  // Set-up of the subclasses, at the end of the first frame's.
  virtual void Init() {}

  bool isPressed() const { return GetState(); }
  // The next state (wrapping to 0); shown at once once started.
  void updateState();
  // A copy of the template of state n on the button; nullptr when there is none.
  engine::Object* getState(int n);
  void deleteState(engine::Object* obj);

 private:
  // Replaces the state object by one for stateNum.
  void showState();
};

class ObjectButtonText : public ObjectButtonClass {
 public:
  // Settings.
  FONT::FontType typeOn = FONT::FontType::BASE;
  FONT::FontType typeOff = FONT::FontType::BASE;
  std::string buttonOn;   // the button's picture when on
  std::string buttonOff;  // and when off

  // State.
  engine::Handle<SpriteTextureMap2D> button;  // the sprite of the button's own object
  engine::Handle<ObjectText> txt;             // the caption: the text of "txt" below the button
  bool stateOn = false;

  void OnFirstFrame() override;
  void onTapAction() override;
  // Before the first frame the state is kept in onAwakeOn and shown at that frame.
  void SetState(bool on) override;
  bool GetState() const override { return stateOn; }

 private:
  bool found_ = false;  // button and txt have been looked up
};

}  // namespace game
