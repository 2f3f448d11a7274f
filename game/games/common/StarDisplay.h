#pragma once
// The heads-up set-up of a game that counts fails against a maximum: the star
// marks at (max, 2, 1, 0), the circle full at (max, max), and after each fail
// the tries left. A screen without a heads-up display is logged once and skipped.
namespace game {

class Game;

class StarDisplay {
 public:
  StarDisplay() = delete;
  // InitStars(max, 2, 1, 0) and SetProgressCircle(max, max).
  static void initFails(Game& game, int maxFails);
  // The circle at max - fails (not below 0).
  static void showTriesLeft(Game& game, int maxFails, int fails);
};

}  // namespace game
