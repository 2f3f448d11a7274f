#pragma once
// The full-screen darkness that hides every screen change: it fades up to dark
// before a screen is deleted and down to transparent when the next one starts.
// The one overlay "DARKNESS-X" lives under the main camera (PUBLIC::createDarkness);
// scenes may hold further ones driven by messages.
#include <functional>
#include <string>

#include "game/framework/root/ObjBase.h"

namespace game {

class Darkness : public ObjBase {
 public:
  // Settings.
  float fadeTime = 1;                  // seconds
  float maxAlpha = 1;                  // the alpha of full darkness
  std::string messageToStart;          // toggles the darkness
  std::string messageToFadeUp;         // fades up; while set the overlay stays active after fading down
  std::string messageToFadeDown;       // fades down
  std::string messageFadeUpFinish;     // sent upward when a fade up ends
  std::string messageFadeDownFinish;   // sent upward when a fade down ends
  bool downOnCreated = false;          // start transparent

  // State.
  std::function<void()> onComplete;    // the running fade's completion
  float alfa = 0;                      // the alpha the overlay has or fades to
  bool toKill = false;                 // a fade down ended; the next frame may deactivate

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void CatchMessage(const std::string& message) override;

  void setAlpha(float a);
  float getAlpha() const { return alfa; }
  void fadeUp() { fadeUp(nullptr); }
  void fadeUp(std::function<void()> onCompleteAction);
  void fadeDown() { fadeDown(nullptr); }
  void fadeDown(std::function<void()> onCompleteAction);
  // Called by name when the value animation ends.
  void fadeUpComplete();
  void fadeDownComplete();
  void startFade();

 private:
  unsigned fadeSerial_ = 0;  // counts the fades begun
};

}  // namespace game
