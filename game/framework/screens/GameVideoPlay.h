#pragma once
// A screen that plays the movie that comes with the app, full screen, once it
// has faded in. What follows the movie is up to its scene.
#include "game/framework/root/Game.h"

namespace game {

class GameVideoPlay : public Game {
 public:
  static constexpr const char* kMovie = "pompolini-1.mp4";

  void Init() override {}
  // Plays the movie; starts no level.
  void StartGame() override;
 private:
  // A screen, no level: its pause (the exit menu) holds nothing.
  bool pauseHoldsLevel() const override { return false; }
};

}  // namespace game
