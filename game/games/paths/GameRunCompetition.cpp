/*
 * Runs a race against rivals whose lead is steered by a drift speed, positive to fall back toward
 * the walker and negative to pull ahead. In catch mode touching the first rival wins; otherwise
 * the race ends when its distance, computed from the clock, is complete, and the overtake gives
 * the stars. Init must build the road and the walker before the rivals, which are placed relative
 * to the walker. Update_This corrects the rivals, judges hits, refreshes the markers and then
 * checks for the end. Hits and corrections both act through the rivals' SetLoseSpeed.
 */
#include "game/games/paths/GameRunCompetition.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ACCOUNT.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressFishki.h"
#include "game/games/paths/GameRunCompetition_Enemy.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {

float distXY(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
std::string secondsText(double t) { return std::to_string(t); }

}  // namespace

GameRunCompetition::GameRunCompetition() { depthZ = true; }

void GameRunCompetition::correctParams() {
  // With speeds from 100 to 300 a simpleRate() of 1 lowers the top speed to 200, and a rate of 0
  // leaves it at 300.
  segsSpeedMax = segsSpeedMin + (1 - 0.5f * simpleRate()) * (segsSpeedMax - segsSpeedMin);
  const RecordLevel* level = GetCurrLevel();
  if (level && ACCOUNT::GetFailsInRow(level->id) >= 2) {
    // After two fails in a row the rivals' strongest comeback is halved toward the minimum.
    // bonusSpeedRate scales both the gain from a bonus and the loss from an obstacle, so both
    // grow.
    loseSpeedRateMax = (loseSpeedRateMin + loseSpeedRateMax) / 2;
    bonusSpeedRate *= 1.5f;
  }
}

void GameRunCompetition::Init() {
  // runTime is a divisor in the drift speed and in the race distance, so it has to be above zero
  // before anything uses it.
  if (runTime <= 0) {
    engine::log::warning(object().name() + ": runTime " + std::to_string(runTime) + " is not above 0; the race lasts " +
                         std::to_string(static_cast<int>(kDefaultRunTime)) + " s");
    runTime = kDefaultRunTime;
  }
  correctParams();
  if (!setUpRoad()) return;
  addWalkerBody();
  if (!defaultAudios.empty()) rndDefaultAudios.emplace(static_cast<int>(defaultAudios.size()));
  initEnemies();
  // The frame code takes enemies.front() unchecked in catch mode, so a race without rivals must
  // not run.
  if (enemies.empty()) {
    inert("no rival of \"enemieNames\" is below the game");
    return;
  }
  initProgress();
  Menu::attachTapAction(&object(), "button-up", engine::bindWeak(this, &GameRunCompetition::onUp));
  Menu::attachTapAction(&object(), "button-down", engine::bindWeak(this, &GameRunCompetition::onDown));
  correctWalkerPlace();
  nextDefaultAudioTime = timeNow() + world().random().range(defaultAudiosDelayMin, defaultAudiosDelayMax);
}

void GameRunCompetition::initEnemies() {
  // The drift that takes a rival from enemyFora ahead to enemyFora behind in one race: 600 units
  // and 60 s give 20 units per second, ending at the three-star overtake.
  loseSpeed = 2 * enemyFora / runTime;
  const Object* w = walkerObject();
  for (const std::string& name : enemieNames) {
    Object* o = findWithNameDeep(name);
    if (!o) {
      engine::log::warningOnce(object().name() + ": no rival \"" + name + "\"");
      continue;
    }
    auto* e = o->getOrAddComponent<GameRunCompetition_Enemy>();
    e->wayMax = ways.back();
    e->wayMin = ways.front();
    e->game = engine::Handle<GameRunCompetition>(this);
    const Vec3 p = o->position();
    // Rivals start enemyFora ahead of the walker in x and keep their own y and z.
    o->setPosition({w->position().x + enemyFora, p.y, p.z});
    e->loseSpeed = loseSpeed;
    e->moveSpeed = enemieMoveSpeed;
    enemies.emplace_back(e);
  }
}

void GameRunCompetition::initProgress() {
  if (Object* o = findWithNameDeep(progressBarName)) progressBar = engine::Handle<ProgressFishki>(o->getComponent<ProgressFishki>());
  ProgressFishki* bar = progressBar.get();
  if (!bar) engine::log::warningOnce(object().name() + ": no race markers \"" + progressBarName + "\"");
  if (catchMode()) {
    if (bar) bar->maxValue = enemyFora;
  } else {
    if (bar) bar->maxValue = raceDistFull();
    if (interFace) {
      // The same thresholds as in currStars; change both together, or the display and the result
      // disagree.
      interFace->InitStars(enemyFora, enemyFora * 0.5f, 1e-10f, 0);
      interFace->SetProgressCircle(static_cast<int>(std::nearbyint(enemyFora)), 0);
    }
  }
  updateProgress();
}

// ---- The race ------------------------------------------------------------------------

double GameRunCompetition::runningTime() const { return startTime < 0 ? 0 : elapsedTime(); }

float GameRunCompetition::calcRaceDist(double dt) const {
  // Distance under a speed rising evenly from segsSpeedMin to segsSpeedMax over runTime. With 100,
  // 300 and 60 s the full race is 6000 + 6000 = 12000 units, and after 30 s it is 3000 + 1500 =
  // 4500.
  return static_cast<float>(segsSpeedMin * dt + (segsSpeedMax - segsSpeedMin) / runTime * dt * dt / 2);
}
float GameRunCompetition::raceDist() const { return calcRaceDist(runningTime()); }
float GameRunCompetition::raceDistFull() const { return calcRaceDist(runTime); }

// The rival with the smallest x, so the overtake turns positive as soon as one rival is passed.
// Handles to deleted rivals are skipped.
GameRunCompetition_Enemy* GameRunCompetition::hindmost() const {
  GameRunCompetition_Enemy* best = nullptr;
  for (const auto& h : enemies)
    if (GameRunCompetition_Enemy* e = h.get())
      if (!best || e->object().position().x < best->object().position().x) best = e;
  return best;
}

float GameRunCompetition::getOvertake() const {
  const GameRunCompetition_Enemy* e = hindmost();
  const Object* w = walkerObject();
  // Positive when the walker is ahead; at the start it is about -enemyFora.
  return e && w ? w->position().x - e->object().position().x : 0;
}

float GameRunCompetition::getSegSpeed() const {
  float g = 0;
  if (catchMode()) {
    const GameRunCompetition_Enemy* first = enemies.empty() ? nullptr : enemies.front().get();
    const Object* w = walkerObject();
    if (first && w && enemyFora > 0)
      g = 1 - std::min(1.0f, std::fabs(w->position().x - first->object().position().x) / enemyFora);
  } else {
    const float full = raceDistFull();
    // Follows the share of the distance covered: 4500 of 12000 gives 0.375, so a speed of 175
    // between 100 and 300.
    g = full > 0 ? std::clamp(raceDist() / full, 0.0f, 1.0f) : 0;
  }
  return segsSpeedMin + g * (segsSpeedMax - segsSpeedMin);
}

void GameRunCompetition::onCycleStart(float /*speed*/) {
  const float full = raceDistFull();
  const float f = full > 0 ? std::clamp(raceDist() / full, 0.0f, 1.0f) : 0;
  // The walker's animation speeds up with the share of the race done, in catch mode too; the speed
  // passed in is not used.
  if (walker) walker->SetAnimationSpeed(walkerSpeedRateMin + f * (walkerSpeedRateMax - walkerSpeedRateMin));
}

int GameRunCompetition::currStars() {
  if (startTime < 0) return 0;
  if (catchMode()) return Game::currStars();
  const float l = getOvertake();
  // With enemyFora 600, a lead of 600 gives three stars, 300 two and any smaller real lead one;
  // level or behind gives none.
  if (l >= enemyFora) return 3;
  if (l >= enemyFora * 0.5f) return 2;
  if (l >= 1e-10f) return 1;
  return 0;
}

void GameRunCompetition::updateProgress() {
  const Object* w = walkerObject();
  if (!w) return;
  std::vector<float> values;
  const float s = raceDist();
  // The walker's marker comes first, then the rivals in list order. In catch mode the values are
  // gaps with the walker at 0; otherwise they are places on the track, so a rival 100 behind a
  // walker at 4500 stands at 4400.
  values.push_back(catchMode() ? 0 : s);
  for (const auto& h : enemies)
    if (GameRunCompetition_Enemy* e = h.get()) {
      const float ahead = e->object().position().x - w->position().x;
      values.push_back(catchMode() ? ahead : s + ahead);
    }
  if (ProgressFishki* bar = progressBar.get()) bar->SetValues(values);
  if (!catchMode() && interFace)
    interFace->SetProgressCircle(std::max(0, static_cast<int>(std::nearbyint(getOvertake()))));
}

// ---- Start and frames ------------------------------------------------------------------

void GameRunCompetition::StartGame() {
  Game::StartGame();
  if (isInert()) return;
  if (walker) walker->Play(0);
  startSegs();
  for (auto& h : enemies)
    if (GameRunCompetition_Enemy* e = h.get()) e->StartRace(*this);
}

void GameRunCompetition::Update_This() {
  if (!started || isInert()) return;
  correctWalkerPlace();
  if (IsRunning()) {
    correctEnemies();
    const float r = itemRadius * depthScale(getRate());
    // An obstacle hit ends the check, so a bonus touched in the same frame waits for a later one.
    // Bonuses reach half as far again: 60 units where an obstacle needs 40.
    if (!collideObjs(obstacles, [this](Object& o) { onObstacleCollide(o); }, r) &&
        !collideObjs(bonuses, [this](Object& o) { onBonusCollide(o); }, 1.5f * r))
      idleVoice();
  }
  // Goes back to the running clip once a hit or bonus clip has ended. The half second after a
  // switch keeps the new clip from being replaced right away.
  if (walker && walker->GetPlayingIndex() > 0 && !walker->IsPlaying() && !HasEnded() &&
      timeNow() - lastAnimationSwitchTime > 0.5)
    walker->Play(0);
  updateProgress();
  // A hit or callback above may have ended the level, which must not be decided a second time.
  if (!IsRunning()) return;
  if (catchMode()) {
    GameRunCompetition_Enemy* first = enemies.front().get();
    Object* w = walkerObject();
    if (first && w && distXY(w->position(), first->object().position()) < catchRadius) {
      finished = true;
      // The caught rival becomes a child of the walker and stops racing, so it stays with the
      // walker from here on.
      first->object().setParent(w, true);
      first->StopRace();
      if (walker) walker->Stop();
      if (engine::Rigidbody* b = walkerRigid.get()) b->setVelocity({0, 0, 0});
      GameWin();
    }
  } else if (raceDist() >= raceDistFull()) {
    gameOver();
  }
}

void GameRunCompetition::idleVoice() {
  if (!rndDefaultAudios || IsAudioPlaying() || timeNow() < nextDefaultAudioTime) return;
  nextDefaultAudioTime = timeNow() + world().random().range(defaultAudiosDelayMin, defaultAudiosDelayMax);
  playAudio(defaultAudios[static_cast<size_t>(rndDefaultAudios->GetRandom())]);
}

void GameRunCompetition::correctEnemies() {
  const float lead = getOvertake();
  const double t = timeNow();
  // One random wait per frame serves both as the pause until the next correction and as the time a
  // rival gets to close the gap. The timers are shared, so the first rival in list order that
  // qualifies holds back corrections of the others.
  const double wait = world().random().range(2.0f, 5.0f);
  const Object* w = walkerObject();
  const float r = itemRadius * depthScale(getRate());
  for (auto& h : enemies) {
    GameRunCompetition_Enemy* e = h.get();
    if (!e || !w) continue;
    if (lead > 0) {
      // The walker runs into a rival that falls back toward it or past it, or
      // runs level with it; one coming up from behind faster than the rivals'
      // drift runs into the walker and is not pushed (else a child sitting in
      // its way would push it back every 2 s).
      if (distXY(e->object().position(), w->position()) <= 2 * r) {
        // With a basic drift of 20, a rival drifting at 20 is pushed, while one coming up at -30
        // is not.
        if (t >= nextEnemyBumpTime && e->loseSpeed > -loseSpeed) {
          engine::log::info("---- push enemy!! " + secondsText(t));
          e->SetLoseSpeed(loseSpeed * bonusSpeedRate);
          nextEnemyBumpTime = t + 2;
          nextEnemyCorrectionTime = t + wait;
        }
      } else if (t > nextEnemyCorrectionTime) {
        engine::log::info("turbo enemy!! " + secondsText(t));
        const float k = world().random().range(loseSpeedRateMin, loseSpeedRateMax);
        // A lead of 200 with a wait of 4 s and k of 1 gives -50, which makes up the 200 units in
        // those 4 s; a smaller k leaves part of the lead.
        e->SetLoseSpeed(-(lead / static_cast<float>(wait)) * k);
        nextEnemyCorrectionTime = t + wait;
      }
    } else if (t > nextEnemyCorrectionTime && std::fabs(lead) > enemyFora) {
      e->SetLoseSpeed(loseSpeed * world().random().range(1.0f, 1.5f));
      nextEnemyCorrectionTime = t + wait;
    }
  }
}

// ---- Hits --------------------------------------------------------------------------------

void GameRunCompetition::onObstacleCollide(Object& obj) {
  // Counts just while the running clip plays, so during the stumble or bonus clip further
  // obstacles cost nothing.
  if (!IsRunning() || !walker || walker->GetPlayingIndex() != 0) return;
  fadeOut(obj);
  playObstacleAudio();
  if (!onObstacleMessage.empty()) SendMessage(onObstacleMessage);
  engine::log::info("walker obstacle");
  walker->Play(1);
  lastAnimationSwitchTime = timeNow();
  // The rivals pull ahead: with a basic drift of 20 and a bonusSpeedRate of 3 they move at -60
  // until another call changes their drift.
  for (auto& h : enemies)
    if (GameRunCompetition_Enemy* e = h.get()) e->SetLoseSpeed(-(bonusSpeedRate * loseSpeed));
}

void GameRunCompetition::onBonusCollide(Object& obj) {
  if (!IsRunning()) return;
  flyAway(obj);
  playAudio(onBonusAudio);
  engine::log::info("walker bonus");
  // The bonus clip is the third and optional; a walker with fewer clips keeps its current one, but
  // the rivals still fall back.
  if (walker && walker->clips.size() >= 3) walker->Play(2);
  lastAnimationSwitchTime = timeNow();
  for (auto& h : enemies)
    if (GameRunCompetition_Enemy* e = h.get()) e->SetLoseSpeed(bonusSpeedRate * loseSpeed);
}

void GameRunCompetition::gameOver() {
  if (HasEnded()) return;
  if (walker) walker->Stop();
  stopSegs();
  // Read once, so the logged stars and the result agree. With enemyFora 600 an overtake of 320.6
  // wins with two stars and is reported as 321; no overtake fails the level.
  const int s = currStars();
  engine::log::info(object().name() + ": stars " + std::to_string(s));
  started = false;
  if (s <= 0)
    GameFail();
  else
    GameWin(s, "overtake", static_cast<int>(std::nearbyint(getOvertake())));
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunCompetition, game::RunRoad, "GameRunCompetition") {
  using G = game::GameRunCompetition;
  t.setting("bonusSpeedRate", &G::bonusSpeedRate);
  t.setting("enemieNames", &G::enemieNames);
  t.setting("enemieMoveSpeed", &G::enemieMoveSpeed);
  t.setting("enemyFora", &G::enemyFora);
  t.setting("walkerMoveImpulse", &G::walkerMoveImpulse);
  t.setting("defaultAudios", &G::defaultAudios);
  t.setting("defaultAudiosDelayMin", &G::defaultAudiosDelayMin);
  t.setting("defaultAudiosDelayMax", &G::defaultAudiosDelayMax);
  t.setting("runTime", &G::runTime);
  t.setting("catchRadius", &G::catchRadius);
}
