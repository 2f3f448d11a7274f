/*
 * Passes the tries left to the heads-up circle, full at the start and lowered as fails add up.
 */
#include "game/games/common/StarDisplay.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/framework/Game.h"

namespace game {

void StarDisplay::initFails(Game& game, int maxFails) {
  if (!game.interFace) {
    engine::log::warningOnce(game.object().name() + ": no heads-up display for the tries left");
    return;
  }
  game.interFace->InitStars(static_cast<float>(maxFails), 2, 1, 0);
  game.interFace->SetProgressCircle(maxFails, maxFails, std::to_string(maxFails));
}

void StarDisplay::showTriesLeft(Game& game, int maxFails, int fails) {
  // Silent here, as initFails logs the missing display.
  if (!game.interFace) return;
  // With a maximum of 5, 2 fails leave 3 and 7 leave 0.
  const int left = std::max(0, maxFails - fails);
  game.interFace->SetProgressCircle(maxFails, left, std::to_string(left));
}

}  // namespace game
