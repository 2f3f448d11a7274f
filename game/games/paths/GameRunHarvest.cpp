#include "game/games/paths/GameRunHarvest.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/games/common/StarRules.h"

namespace game {

GameRunHarvest::GameRunHarvest() {
  obstacleCooldown = 1;
  // The run clip comes back as soon as the hit clip ends: a hit clip shorter
  // than a wait would leave the walker on its last hit frame.
  recoverDelay = 0;
}

void GameRunHarvest::correctParams() {
  segsSpeedMax = StarRules::eased(segsSpeedMax, segsSpeedMin + (segsSpeedMax - segsSpeedMin) * 0.5f, simpleRate(3));
  if (failCountMax > 0) failCountMax += static_cast<int>(std::floor(simpleRateStars()));
}

void GameRunHarvest::Init() {
  correctParams();
  if (!setUpRoad()) return;
  setUpLanes();
  rndItemAudios.emplace(static_cast<int>(onItemAudios.size()));
  initProgress();
}

void GameRunHarvest::Update_This() {
  if (!started || isInert()) return;
  if (IsRunning()) judgeFrame(itemRadius, itemRadius, itemRadius);
  recoverWalker();
  progressAndWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunHarvest, game::LaneRunner<game::RunRules>, "GameRunHarvest") {}
