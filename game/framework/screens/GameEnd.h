#pragma once
// The end screen of the scene "end", opened after the last main-line level:
// play again from the first level, the other-apps screen, or the level index
// (also the back key). It opens while the last level is still current; it is
// no level itself and runs no level timer.
#include "game/framework/root/Game.h"

namespace game {

class GameEnd : public Game {
 public:
  void Init() override;
  void Go() override;
  void onAndroidEscape() override;

  void onRestart();
  void onOthers();
  void onMenu();

 private:
  void leave(const std::string& message);
  bool leaving_ = false;  // a button has closed the screen already
  // A screen, no level: its pause (the exit menu) holds nothing.
  bool pauseHoldsLevel() const override { return false; }
};

}  // namespace game
