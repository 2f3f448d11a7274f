#pragma once
// The consent and age screen, the first scene of a run. It shows the consent
// notice, the player's stored age with a button that opens the age picker,
// and an OK button that leaves for the loading scene "start". Behind it the
// interface texts load: the content stays hidden until they are ready, so
// every text on it is already the downloaded one, but no longer than
// kMaxTextWait; a slower download shows the built-in texts.
//
// A plain component: no message bus, freezing or pause counter. The scene
// binds its canvas buttons to OnAgeButton and OnStart.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Canvas.h"

namespace game {

class MenuAge;

class GameGDRP : public engine::Component {
 public:
  static constexpr const char* kNextScene = "start";
  // The longest the content stays hidden for the text download, seconds.
  static constexpr double kMaxTextWait = 3;

  // Settings.
  std::vector<engine::ObjectRef> showOnLoading;  // shown while the texts load (a loading indicator)
  std::vector<engine::ObjectRef> hideOnLoading;  // hidden while the texts load (the notice, age line, buttons)
  engine::Handle<MenuAge> menuAge;
  engine::Handle<engine::CanvasText> textAge;    // the age line
  engine::ObjectRef buttonAge;                   // opens the picker (bound to OnAgeButton)
  engine::ObjectRef buttonOk;                    // leaves the screen (bound to OnStart)

  // State.
  bool isOk = false;     // OK has been pressed and the next scene asked for
  bool isReady = false;  // the texts are ready (or the wait is over) and the content is shown
  double waited = 0;     // seconds the content has been hidden

  void OnCreated() override;
  void OnFrame() override;

  // hide: the loading objects shown and the content hidden; the opposite otherwise.
  void HideOnLoading(bool hide);
  // Writes the age line and shows the OK button for an age of 0 or more.
  void UpdateAge();
  // OK: leaves for "start", once, and only once an age is chosen.
  void OnStart();
  // Opens the picker unless it is on.
  void OnAgeButton();
  // The picker's OK action.
  void OnAgeSelected();

 private:
  void openPicker();
};

}  // namespace game
