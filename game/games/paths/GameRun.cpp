/*
 * Adds to the shared run rules an easier setup after fails in a row, optional autopilot steering
 * and idle voice lines. Init adapts the settings, builds the road and hands the autopilot the same
 * push methods the buttons use. Update_This then places the walker, judges hits and updates
 * progress frame by frame.
 */
#include "game/games/paths/GameRun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/menus/Menu.h"
#include "game/games/paths/GameRun_AutoPilot.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {

int failsInRow() {
  const RecordLevel* level = Game::GetCurrLevel();
  return level ? ACCOUNT::GetFailsInRow(level->id) : 0;
}

}  // namespace

GameRun::GameRun() {
  depthZ = true;
  hitNeedsCollider = true;
}

void GameRun::correctParams() {
  const int n = failsInRow();
  if (n <= 0) return;
  // After a fail in a row a run of 40 s becomes 30 s, and up to three extra fails are allowed.
  // With simpleRate(3) at 0.5, a top speed of 300 over a minimum of 100 drops to 200. The settings
  // are changed in place, so this must run once per level.
  runTime *= 0.75f;
  segsSpeedMax += (segsSpeedMin - segsSpeedMax) * simpleRate(3);
  failCountMax += std::min(n, 3);
  radiusRate = 1 - 0.5f * simpleRate(5);
}

void GameRun::Init() {
  correctParams();
  if (!setUpRoad()) return;
  addWalkerBody();
  rndItemAudios.emplace(static_cast<int>(onItemAudios.size()));
  if (!initProgress()) return;
  Menu::attachTapAction(&object(), "button-up", engine::bindWeak(this, &GameRun::onUp));
  Menu::attachTapAction(&object(), "button-down", engine::bindWeak(this, &GameRun::onDown));
  correctWalkerPlace();
  nextDefaultAudioTime = getNextDefaultAudioTime();
  if (!defaultAudios.empty()) rndDefaultAudios.emplace(static_cast<int>(defaultAudios.size()));
  // Collects the prototypes with a bonus among their direct children; with none, bonusIdxs stays
  // unset and nextSegIndex never swaps.
  std::vector<int> withBonus;
  for (int i = 0; i < static_cast<int>(segsProto.size()); ++i)
    if (Object* p = segsProto[static_cast<size_t>(i)].get())
      for (Object* c : p->children())
        if (c->tag() == bonusTag) {
          withBonus.push_back(i);
          break;
        }
  if (!withBonus.empty()) bonusIdxs = withBonus;
  if (auto* pilot = object().getComponent<GameRun_AutoPilot>()) {
    autoPilot = engine::Handle<GameRun_AutoPilot>(pilot);
    // Needs the walker's body, so it comes after addWalkerBody.
    pilot->Init(walkerMoveImpulse, walkerRigid.get(), engine::bindWeak(this, &GameRun::onUp),
                engine::bindWeak(this, &GameRun::onDown));
  }
}

void GameRun::StartGame() {
  RunRules::StartGame();
  if (isInert()) return;
  if (GameRun_AutoPilot* p = autoPilot.get()) p->Play();
}

double GameRun::getNextDefaultAudioTime() {
  return timeNow() + world().random().range(defaultAudiosDelayMin, defaultAudiosDelayMax);
}

// ---- Frames ----------------------------------------------------------------------------

void GameRun::Update_This() {
  if (!started || isInert()) return;
  correctWalkerPlace();
  if (IsRunning()) {
    const float r = getItemRadius();
    // An item radius of 40 with a radius rate of 0.5 passes 40, 80 and 20. A voice line may start
    // just in frames without a hit.
    if (!judgeFrame(r, 2 * r, r * getRadiusRate())) idleVoice();
  }
  recoverWalker();
  progressAndWin();
}

void GameRun::idleVoice() {
  // Not in the frame in which a hit has just ended the level.
  if (!IsRunning() || !rndDefaultAudios || defaultAudios.empty() || IsAudioPlaying() || timeNow() < nextDefaultAudioTime) return;
  // The delay counts from the start of the line, so after a line longer than the delay the next
  // one can follow at once.
  nextDefaultAudioTime = getNextDefaultAudioTime();
  playAudio(defaultAudios[static_cast<size_t>(rndDefaultAudios->GetRandom())]);
}

int GameRun::nextSegIndex() {
  const int v = RunRoad::nextSegIndex();
  // Swapping needs a fail in an earlier try and at least two in this run; a segment that already
  // has a bonus is kept, and otherwise one draw in four is replaced.
  if (failsInRow() < 1 || failCount <= 1 || !bonusIdxs) return v;
  if (std::find(bonusIdxs->begin(), bonusIdxs->end(), v) != bonusIdxs->end()) return v;
  if (world().random().below(4) != 0) return v;
  engine::log::info("bonus");
  return (*bonusIdxs)[static_cast<size_t>(world().random().below(static_cast<int>(bonusIdxs->size())))];
}

void GameRun::onGameOver() {
  if (GameRun_AutoPilot* p = autoPilot.get()) p->StopAll();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRun, game::RunRules, "GameRun") {
  using G = game::GameRun;
  t.setting("walkerMoveImpulse", &G::walkerMoveImpulse);
  t.setting("defaultAudios", &G::defaultAudios);
  t.setting("defaultAudiosDelayMin", &G::defaultAudiosDelayMin);
  t.setting("defaultAudiosDelayMax", &G::defaultAudiosDelayMax);
}
