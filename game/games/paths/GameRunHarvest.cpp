#include "game/games/paths/GameRunHarvest.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/menus/Menu.h"
#include "game/games/common/StarRules.h"

namespace game {

GameRunHarvest::GameRunHarvest() {
  obstacleCooldown = 1;
}

void GameRunHarvest::correctParams() {
  segsSpeedMax = StarRules::eased(segsSpeedMax, segsSpeedMin + (segsSpeedMax - segsSpeedMin) * 0.5f, simpleRate(3));
  if (failCountMax > 0) failCountMax += static_cast<int>(std::floor(simpleRateStars()));
}

void GameRunHarvest::Init() {
  correctParams();
  if (!setUpRoad()) return;
  lanes.scaleFar = walkerScaleFar;
  lanes.moveTime = walkerMoveTime;
  lanes.init(ways, *walkerObject(), object());
  rndItemAudios.emplace(static_cast<int>(onItemAudios.size()));
  if (!initProgress()) return;
  Menu::AttachTouchAction(&object(), "button-up", engine::bindWeak(this, &GameRunHarvest::onUp));
  Menu::AttachTouchAction(&object(), "button-down", engine::bindWeak(this, &GameRunHarvest::onDown));
}

void GameRunHarvest::onUp() {
  if (isInert() || HasEnded()) return;
  if (lanes.hop(+1)) playAudio(onForwardAudio);
}

void GameRunHarvest::onDown() {
  if (isInert() || HasEnded()) return;
  if (lanes.hop(-1)) playAudio(onBackAudio);
}

void GameRunHarvest::Update_This() {
  if (!started || isInert()) return;
  if (IsRunning()) judgeFrame(itemRadius, itemRadius, itemRadius);
  recoverWalker();
  progressAndWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunHarvest, game::RunRules, "GameRunHarvest") {
  using G = game::GameRunHarvest;
  t.setting("walkerMoveTime", &G::walkerMoveTime);
  t.setting("onForwardAudio", &G::onForwardAudio);
  t.setting("onBackAudio", &G::onBackAudio);
  t.call("moveWalkerComplete", &G::moveWalkerComplete);
}
