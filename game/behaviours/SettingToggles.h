#pragma once
// The setting toggles of the menus and the title screen. They work in any
// scene: the music toggle drives the one music player (made when missing), the
// sound toggle the process-wide sound-effects mute, the language buttons the
// current interface language. Each tap stores the setting in the player's
// account and saves it at once.
#include "game/behaviours/Buttons.h"
#include "game/data/DataHooks.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class SoundManager;

// Music on or off: shows "on" while the music plays, and follows the player's
// mute flag whatever changed it.
class ControlMusic : public ObjectButton {
 public:
  bool muted = false;  // the player's mute flag as last seen

  void Init() override;
  void onTap() override;
  void Update_This() override;

 private:
  SoundManager* player();
};

// Sound effects on or off: the stored setting takes effect when a scene with
// this toggle starts.
class ControlSound : public ObjectButton {
 public:
  bool muted = false;

  void Init() override;
  void onTap() override;
};

// One language button; a scene has one per language. The selected button is
// fully opaque, the others at 0.3, and all follow the current language.
class ControlLanguage : public TouchObject {
 public:
  static constexpr float kDimmed = 0.3f;

  Language language = Language::Russian;  // the language this button selects
  bool state = false;                      // shown as selected

  void OnFirstFrame() override;
  void onTapAction() override;
  void Update_This() override;
  void SetState(bool active);
};

}  // namespace game
