#pragma once
// The title screen of the scene "main". Its start button opens the first
// main-line level without stars (the very first level, with the "start"
// analytics events, while nothing is solved yet), or the level index once
// every main-line level has stars. Further buttons lead to the level index
// and to the indexes of the three side lines. The screen fades in at once and
// starts no level: its start only plays the start sound.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/framework/root/Game.h"

namespace game {

// Every descendant of `parent` named `name` gets `action` as its tap action; a
// touchable component and a box collider sized to its picture are added where
// missing. The objects found; empty when none.
std::vector<engine::Object*> attachScreenTap(engine::Object* parent, const std::string& name,
                                             std::function<void()> action);

class GameStart : public Game {
 public:
  // The buttons besides "button-start" and the messages they leave with.
  static constexpr const char* kIndexButton = "button-index";
  static constexpr const char* kTetrisButton = "button-tetris";
  static constexpr const char* kPuzzleButton = "button-puzzle";
  static constexpr const char* kMemoryButton = "button-memory";

  bool startGame = false;  // a button that leaves the screen was pressed

  void Init() override;
  void StartGame() override;
  // The start button.
  void onStart();
  // The other buttons: close the screen with `message`, once.
  void onLeave(const std::string& message);

  // The message the start button leaves with for the account as it is now.
  static std::string StartMessage();
 private:
  // A screen, no level: its pause (the exit menu) holds nothing.
  bool pauseHoldsLevel() const override { return false; }
};

}  // namespace game
