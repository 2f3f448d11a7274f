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
};

}  // namespace game
