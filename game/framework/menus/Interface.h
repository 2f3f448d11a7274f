#pragma once
// The heads-up display of a mini-game: a pause button, a progress circle with
// a text in its middle, three star dots around the circle at the level's
// thresholds and three star pictures for the stars earned so far. Made from
// the template "INTERFACE" under the screen; the screen drives it with the
// level time, many mini-games with their own counts.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/framework/menus/HeadsUpDisplay.h"
#include "game/framework/root/ObjBase.h"
#include "game/framework/progress/ProgressBarCircle.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"

namespace game {

class Interface : public ObjBase, public HeadsUpDisplay {
 public:
  static constexpr const char* kPauseMenu = "MENU-PAUSE";
  static constexpr const char* kStarFull = "star-full.png";
  static constexpr const char* kStarEmpty = "star-empty.png";

  // ---- State (bound from the template's descendants) -----------------------
  engine::Handle<ProgressBarCircle> progressCircle;                 // "PROGRESS-CIRCLE"
  std::array<engine::Handle<engine::Object>, 3> starDots{};          // "star-dot-1".."star-dot-3"
  std::array<engine::Handle<SpriteTextureMap2D>, 3> sprStars{};      // "star-1".."star-3"
  engine::Handle<engine::Object> menuPause;                         // the open pause menu

  void OnCreated() override;

  // Binds a tap action to the named descendant; no action hides it.
  void attachButonAction(const std::string& objName, std::function<void()> action);
  ProgressBar* GetProgressBar() override { return progressCircle.get(); }

  // Opens "MENU-PAUSE" under the display unless it is open already.
  void onPause() override;
  void onPauseClosed() { menuPause.reset(); }
  // Whether the pause menu is open (a hidden or deleted menu is closed).
  bool isPauseOpen() const;
  bool pauseOpen() const override { return isPauseOpen(); }

  void SetProgressCircle(int valMax, int val) override;
  void SetProgressCircle(int val) override;
  void SetProgressCircle(int valMax, int val, const std::string& strVal) override;
  void SetProgressCircle(int val, const std::string& strVal) override;
  // Full stars up to `stars`, empty ones after; all empty once failed.
  void SetStars(int stars) override;
  // Empties the stars and keeps them empty from now on.
  void ShowFailed() override;
  // Dot k moves to the angle 90 degrees - value k x 360 degrees / M on its
  // circle (M = maxVal, or cooperVal when maxVal is 0).
  void InitStars(float cooperVal, float silverVal, float goldVal, float maxVal) override;

 private:
  bool failed_ = false;
};

}  // namespace game
