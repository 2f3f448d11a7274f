/*
 * Runs a level in which two timed chains share one row of spots. startPlant picks a spot,
 * activates it and books its own next call, while button and key presses pass accepts() into
 * startPlayer, whose mode blocks further input until moveToDirComplete sets it back to idle. The
 * chains meet in catchPlant, which looks at the spot under the diver halfway through the reach.
 * Caught and faded plants both raise count, while faded plants and obstacle bumps raise failCount,
 * and these two counters decide the end. If Init finds a part missing it sets inert_, and then
 * neither plants nor input start.
 */
#include "game/games/arcade/GameCraftDive.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectExplosion.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/root/SoundManager.h"
#include "game/games/arcade/GameCraftDive_Item.h"
#include "game/games/common/ClipLengths.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/RowWalk.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
const char* modeName(GameCraftDive::Mode m) {
  switch (m) {
    case GameCraftDive::Mode::MOVE: return "MOVE";
    case GameCraftDive::Mode::TAKE: return "TAKE";
    default: return "IDLE";
  }
}
}  // namespace

void GameCraftDive::Init() {
  // The diver is taken to face startDir already; moveToDir flips it only when the direction
  // differs from playerDir.
  playerDir = startDir;
  Object* diver = findWithNameDeep(playerName);
  Object* bumper = diver ? findWithNameDeep(diver, playerBumperName) : nullptr;
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  const std::vector<Object*> spots = Lookups::sortedContainer(*this, plantsContainer);
  // Later code indexes plants and uses rnd without checking them, so a level that lacks a part
  // stops here, before either is built. Only the first missing part is named.
  std::string missing;
  if (!diver) missing = "diver \"" + playerName + "\"";
  else if (!bumper) missing = "diver's \"" + playerBumperName + "\"";
  else if (spots.empty()) missing = "plant spots under \"" + plantsContainer + "\"";
  else if (!progress || !progressFail) missing = "bars \"PROGRESS\" and \"PROGRESS-FAIL\"";
  if (!missing.empty()) {
    engine::log::warningOnce(object().name() + ": no " + missing + "; the diver stays");
    inert_ = true;
    return;
  }
  playerObj = diver;
  playerBumper = bumper;
  Game::setAnimation(diver, clipIdle);
  for (Object* s : spots) plants.emplace_back(s->addComponent<GameCraftDive_Item>());
  rnd = std::make_unique<Randomizer>(static_cast<int>(plants.size()));
  // Serves as the spot to avoid for the first plant; nothing grows until startPlant runs.
  currPlantIndex = rnd->GetRandom();
  // The middle spot: index 2 in a row of 5, and also 2 in a row of 4. Init does not move the
  // diver, so the scene has to place it above that spot.
  currPosIndex = static_cast<int>(plants.size()) / 2;
  // Collected once, so an object tagged later is not tested by Update_This.
  for (Object* o : world().findAllWithTag(obstacleTag)) obstacles.emplace_back(o);

  Menu::AttachTouchAction(&object(), "button-left", engine::bindWeak(this, &GameCraftDive::onLeft));
  Menu::AttachTouchAction(&object(), "button-right", engine::bindWeak(this, &GameCraftDive::onRight));
  Menu::AttachTouchAction(&object(), "button-take", engine::bindWeak(this, &GameCraftDive::onTake));
  progress->Init(maxCount, 0);
  // This bar starts full and runs down, because showFails sets it to the tries that are left.
  progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  // One bump effect is cloned up front, hidden, and reused for each bump. The splash prototype
  // below is only hidden, since onTake clones it for every reach.
  if (Object* proto = obstacleBumpSFXProto.get()) {
    Object* fx = world().clone(proto, &object());
    fx->setActive(false);
    obstacleBumpSfx = fx->getOrAddComponent<SFX>();
  }
  if (Object* proto = waterSplashProto.get()) proto->setActive(false);
}

void GameCraftDive::StartGame() {
  // The base call goes first because startPlant gives up unless the game is running.
  Game::StartGame();
  if (!inert_) startPlant();
}

// ---- Plants ------------------------------------------------------------------------

float GameCraftDive::plantLife() const {
  // The share of plants finished, caught or lost, sets the stay. With the defaults, 10 of 20 gives
  // p = 0.5 and 5 + 0.5 * (2 - 5) = 3.5 seconds. A maxCount of zero or less avoids the division
  // and gives the minimum.
  const float p = maxCount > 0 ? std::clamp(static_cast<float>(count) / static_cast<float>(maxCount), 0.0f, 1.0f) : 1.0f;
  return plantLifeTimeMax + p * (plantLifeTimeMin - plantLifeTimeMax);
}

// Keeps itself going: each call books the next, and the chain ends at the first call that finds
// the game no longer running.
void GameCraftDive::startPlant() {
  if (!IsRunning()) return;
  int next = rnd->GetRandom();
  // A repeat is redrawn once and the second draw is taken as it comes, so a row with a single spot
  // cannot loop forever.
  if (next == currPlantIndex) next = rnd->GetRandom();
  currPlantIndex = next;
  const float life = plantLife();
  if (GameCraftDive_Item* item = plants[static_cast<size_t>(next)].get())
    item->Activate(plantGrowTime, life, engine::bindWeak(this, &GameCraftDive::onLostPlant));
  // The next plant comes about when this one starts to fade, after 0.5 + 5 = 5.5 seconds at the
  // start with the defaults. Catching a plant early does not shorten the wait.
  waitSeconds(life + plantGrowTime, [this] { startPlant(); });
}

void GameCraftDive::catchPlant() {
  if (!IsRunning()) return;
  GameCraftDive_Item* item = plants[static_cast<size_t>(currPosIndex)].get();
  // A spot counts as active from Activate until DeActivate, so a plant can also be taken while it
  // still grows or already fades.
  if (!item || !item->IsActive()) return;
  // Drops the die action too, so a caught plant cannot be reported as lost afterwards.
  item->DeActivate();
  ++count;
  if (ProgressBar* b = progress.get()) b->SetCount(static_cast<float>(count));
  playAudio(audioCatch);
  if (count >= maxCount) GameOver(true);
}

void GameCraftDive::showFails() {
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  if (ProgressBar* b = progressFail.get()) b->SetCount(static_cast<float>(maxFailCount - failCount));
}

// Called by a spot once its plant has faded out. The lost plant also uses up one of the maxCount
// plants, so a level can be won without catching them all.
void GameCraftDive::onLostPlant() {
  if (!IsRunning()) return;
  ++failCount;
  showFails();
  // The cross goes in before count is raised, so the first plant lost at the start marks position
  // 0.
  if (ProgressBar* b = progress.get()) b->SetCross(count);
  ++count;
  // Failing is tested first: if the last plant is also the last allowed mistake, the level is
  // lost.
  if (failCount >= maxFailCount) GameOver(false);
  else if (count < maxCount) playAudio(audioLost);
  else GameOver(true);
}

// ---- Obstacles -----------------------------------------------------------------------

void GameCraftDive::Update_This() {
  if (inert_ || !IsRunning()) return;
  const double t = world().time();
  // A negative time means no bump has happened yet; otherwise testing pauses for one second after
  // a bump.
  if (lastObstacleBump >= 0 && t - lastObstacleBump <= 1) return;
  Object* body = playerBumper.get();
  if (!body) return;
  for (const auto& h : obstacles) {
    Object* o = h.get();
    if (!o || !o->activeInHierarchy()) continue;
    // Distance is measured in x and y only, so a difference in depth does not keep an obstacle
    // away.
    const Vec3 dv = o->position() - body->position();
    if (std::hypot(dv.x, dv.y) <= obstacleBumpDist) {
      lastObstacleBump = static_cast<float>(t);
      onObstacleBump();
      if (!IsRunning()) return;
    }
  }
}

void GameCraftDive::onObstacleBump() {
  if (!IsRunning()) return;
  ++failCount;
  showFails();
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  }
  // Reached after GameFail as well, so the bump that loses the level still shows its effect.
  if (SFX* fx = obstacleBumpSfx.get()) {
    if (Object* body = playerBumper.get()) fx->object().setPosition(body->position() + Vec3{0, 0, -2});
    fx->object().setActive(true);
    fx->Activate();
  }
}

void GameCraftDive::GameOver(bool win) {
  finished = true;
  if (win) GameWin(currStars(), "mistakes", failCount);
  else GameFail();
}

// ---- The diver -------------------------------------------------------------------

void GameCraftDive::onLeft() {
  // A negative answer from RowWalk::next refuses the step, so the diver neither turns nor changes
  // mode at the end of the row.
  if (accepts() && RowWalk::next(currPosIndex, -1, static_cast<int>(plants.size())) >= 0) moveToDir(-1);
}

void GameCraftDive::onRight() {
  if (accepts() && RowWalk::next(currPosIndex, 1, static_cast<int>(plants.size())) >= 0) moveToDir(1);
}

void GameCraftDive::moveToDir(int dir) {
  Object* diver = playerObj.get();
  if (!diver) return;
  if (dir != playerDir) {
    flip(diver);
    playerDir = dir;
  }
  // The index changes when the walk starts, not on arrival. That cannot mislead catchPlant,
  // because a reach is accepted only in idle mode, after moveToDirComplete.
  currPosIndex = std::clamp(currPosIndex + dir, 0, static_cast<int>(plants.size()) - 1);
  Object* spot = plants[static_cast<size_t>(currPosIndex)] ? &plants[static_cast<size_t>(currPosIndex)]->object() : nullptr;
  if (!spot) return;
  // The end of the walk is reported by method name, which must match the call registered at the
  // bottom; without it the mode would stay MOVE and block all input.
  RowWalk::walkTo(*diver, spot->position().x, playerMoveTime, object(), "moveToDirComplete");
  startPlayer(Mode::MOVE);
}

void GameCraftDive::moveToDirComplete() {
  engine::log::info(std::string("moveToDirComplete: current mode = ") + modeName(playerMode));
  startPlayer(Mode::IDLE);
}

// The single place where playerMode changes. Asking for the current mode does nothing, and after
// the end of the game the diver keeps its last mode.
void GameCraftDive::startPlayer(Mode mode) {
  if (mode == playerMode || HasEnded()) return;
  Object* diver = playerObj.get();
  const Mode was = playerMode;
  playerMode = mode;
  // The take clip is stopped before another one is set.
  if (was == Mode::TAKE && diver)
    if (auto* anime = diver->getComponent<engine::ClipAnimation>()) anime->stop();
  if (mode == Mode::TAKE) {
    Game::setAnimation(diver, clipTake);
    playAudio(audioTake);
    // The catch falls at half the clip and the return to idle at its end: a clip of 1.2 seconds
    // catches at 0.6 and frees the diver at 1.2.
    const double len = ClipLengths::clip(diver, clipTake);
    waitSeconds(len / 2, [this] { catchPlant(); });
    waitSeconds(len, [this] { moveToDirComplete(); });
  } else if (mode == Mode::MOVE) {
    Game::setAnimation(diver, clipMove);
    playAudio(audioMove);
  } else {
    Game::setAnimation(diver, clipIdle);
  }
  engine::log::info(std::string("startPlayer mode=") + modeName(mode));
}

void GameCraftDive::onTake() {
  if (!accepts()) return;
  startPlayer(Mode::TAKE);
  Object* proto = waterSplashProto.get();
  Object* diver = playerObj.get();
  if (!proto || !diver) return;
  // The place is stored at the press, so a delayed splash appears where the reach began. The
  // prototype is looked up again inside the wait because its handle may be empty by then.
  const Vec3 at = diver->position();
  waitSeconds(waterSplashDelay, [this, at] {
    Object* p = waterSplashProto.get();
    if (!p) return;
    Object* splash = world().clone(p, &object());
    splash->setPosition(at + Vec3{0, 0, -1});
    splash->setActive(true);
    if (auto* boom = splash->getComponent<ObjectExplosion>()) boom->Explode();
  });
}

int GameCraftDive::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCraftDive, game::Game, "GameCraftDive") {
  using T = game::GameCraftDive;
  t.setting("plantsContainer", &T::plantsContainer);
  t.setting("playerName", &T::playerName);
  t.setting("playerBumperName", &T::playerBumperName);
  t.setting("obstacleTag", &T::obstacleTag);
  t.setting("obstacleBumpDist", &T::obstacleBumpDist);
  t.setting("obstacleBumpSFXProto", &T::obstacleBumpSFXProto);
  t.setting("clipIdle", &T::clipIdle);
  t.setting("clipMove", &T::clipMove);
  t.setting("clipTake", &T::clipTake);
  t.setting("audioMove", &T::audioMove);
  t.setting("audioTake", &T::audioTake);
  t.setting("audioCatch", &T::audioCatch);
  t.setting("audioLost", &T::audioLost);
  t.setting("playerMoveTime", &T::playerMoveTime);
  t.setting("startDir", &T::startDir);
  t.setting("deepTime", &T::deepTime);
  t.setting("waterSplashProto", &T::waterSplashProto);
  t.setting("waterSplashDelay", &T::waterSplashDelay);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("plantGrowTime", &T::plantGrowTime);
  t.setting("plantLifeTimeMax", &T::plantLifeTimeMax);
  t.setting("plantLifeTimeMin", &T::plantLifeTimeMin);
  t.setting("lastObstacleBump", &T::lastObstacleBump);
  t.call("moveToDirComplete", &T::moveToDirComplete);
}
