/*
 * Plays a timed run in which the runner's state, the passing obstacle and the passing bonus are
 * each advanced frame by frame. Init gathers and hides the tagged items and hooks up the bump
 * callback; without a runner and an obstacle the run never becomes playable. Update_This starts
 * and ends the passes, while contacts change failCount and raise doProgressFail or doGameFail,
 * which Update_This later turns into the display and the end of the level. A next-obstacle or
 * next-bonus time below zero means that none is scheduled yet.
 */
#include "game/games/paths/GameRunNJump.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectFades.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/paths/GameRunNJump_Runner.h"

namespace game {

namespace {
constexpr const char* kObstacleTag = "OBSTACLE";
constexpr const char* kBonusTag = "BONUS";
}  // namespace

double GameRunNJump::now() const { return world().time(); }

float GameRunNJump::uniform(float a, float b) { return world().random().range(a, b); }

void GameRunNJump::Init() {
  // Obstacles pass more slowly after failures.
  minObstacleTime = maxObstacleTime - (maxObstacleTime - minObstacleTime) * (1 - 0.25f * simpleRate(3));

  progressBar = Lookups::bar(*this, progressBarName);
  // The bar counts hundredths of a second, so 15 s make 1500 steps; Update_This must feed it in
  // the same unit.
  if (ProgressBar* bar = progressBar.get()) bar->Init(static_cast<int>(std::nearbyint(runTime * 100)), 0);
  progressFail = Lookups::bar(*this, progressFailName);
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));

  if (engine::Object* who = findWithNameDeep(runnerName)) {
    auto* r = who->getOrAddComponent<GameRunNJump_Runner>();
    r->onBump = engine::bindWeak(this, &GameRunNJump::onBump);
    runner = r;
  }
  if (!damageName.empty())
    if (engine::Object* d = findWithNameDeep(damageName)) {
      objDamage = d;
      // The authored scale is the size outDamage grows the picture back to, so it has to be read
      // before the picture is shrunk to nothing.
      objDamageScale = d->localScale();
      d->setLocalScale({0, 0, 0});
    }

  for (engine::Object* o : world().findAllWithTag(kObstacleTag)) {
    obstacles.emplace_back(o);
    o->setActive(false);
  }
  // The draw is used directly as an index into obstacles, so its size must match the list. An
  // empty list is never drawn from, because playable_ then stays false.
  obstacleRnd = Randomizer(static_cast<int>(obstacles.size()));
  for (engine::Object* o : world().findAllWithTag(kBonusTag)) {
    bonuses.emplace_back(o);
    o->setActive(false);
  }
  if (bonuses.empty()) engine::log::info("no bonuses found");
  else bonusRnd = Randomizer(static_cast<int>(bonuses.size()));

  StarDisplay::initFails(*this, maxFailCount);
  Menu::attachTapAction(&object(), buttonJumpName, engine::bindWeak(this, &GameRunNJump::onJump));
  Menu::attachTapAction(&object(), buttonDownName, engine::bindWeak(this, &GameRunNJump::onDown));

  // Without a runner or anything to clear the run cannot be played.
  if (!runner) engine::log::warningOnce(object().name() + ": no runner \"" + runnerName + "\"; the run does not play");
  else if (obstacles.empty())
    engine::log::warningOnce(object().name() + ": no object tagged \"OBSTACLE\"; the run does not play");
  else playable_ = true;
}

void GameRunNJump::StartGame() {
  Game::StartGame();
  setRunnerClip(clipRun, runClipSpeed);
  runState = RunState::RUN;
}

int GameRunNJump::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

void GameRunNJump::setRunnerClip(const engine::ClipRef& clip, float speed) {
  if (GameRunNJump_Runner* r = runner.get()) setAnimation(&r->object(), clip, speed);
}

// ---- Jump and duck ------------------------------------------------------------------

void GameRunNJump::onJump() {
  // A move can start only from RUN, so a jump cannot be cut short by a duck or the other way
  // round; presses during a move are dropped, not queued.
  if (!playable_ || !IsRunning() || runState != RunState::RUN) return;
  runState = RunState::JUMP;
  setRunnerClip(clipJump, 1);
  playAudio(audioJump);
}

void GameRunNJump::onDown() {
  if (!playable_ || !IsRunning() || runState != RunState::RUN) return;
  runState = RunState::DOWN;
  setRunnerClip(clipDown, 1);
  playAudio(audioDown);
}

// Ends a jump or duck when its clip has stopped playing, which makes the clip's length the length
// of the move. A runner without a clip animation goes back to RUN at once. Resetting
// nextRunAudioTime makes a running sound due again immediately.
void GameRunNJump::Update_This_Always() {
  GameRunNJump_Runner* r = runner.get();
  if (!r || runState == RunState::RUN) return;
  auto* anime = r->object().getComponent<engine::ClipAnimation>();
  if (anime && anime->isPlaying()) return;
  runState = RunState::RUN;
  setRunnerClip(clipRun, runClipSpeed);
  nextRunAudioTime = -1;
}

// ---- Obstacles and bonuses -------------------------------------------------------------

float GameRunNJump::getObstacleTime() {
  // Draws from a window a quarter of the range wide that slides from the slow end to the fast end
  // as the run goes on. With 3 to 5 s the window is 0.5 s wide: 4.5 to 5 s at the start, 3.75 to
  // 4.25 s halfway, 3 to 3.5 s at the end.
  const float a = 0.25f * (maxObstacleTime - minObstacleTime);
  const float p = static_cast<float>(runningTime() / runTime);
  const float lo = (maxObstacleTime - a) + p * (minObstacleTime - maxObstacleTime + a);
  return uniform(lo, lo + a);
}

// Goes through the children too, since the colliders may sit anywhere below the item. Null is
// accepted and does nothing.
void GameRunNJump::setCollider(engine::Object* obj, bool enabled) {
  if (!obj) return;
  for (auto* c : obj->getComponents<engine::Collider>()) c->setEnabled(enabled);
  for (engine::Object* child : obj->children()) setCollider(child, enabled);
}

void GameRunNJump::startPass(engine::Object* item, float passTime) {
  item->setActive(true);
  // A contact in an earlier pass may have switched the colliders off, and the same item can be
  // drawn again.
  setCollider(item, true);
  auto* anime = item->getComponent<engine::ClipAnimation>();
  if (!anime || anime->clip.empty()) {
    engine::log::warningOnce(item->name() + ": no clip to pass the runner");
    return;
  }
  auto* s = anime->state(anime->clip.name);
  if (!s && anime->addClip(anime->clip.name)) s = anime->state(anime->clip.name);
  const double length = s ? s->length() : 0;
  // The clip is sped up or slowed down to fit the pass: a 6 s clip in a 3 s pass plays at speed 2.
  setAnimation(item, anime->clip, passTime > 0 ? static_cast<float>(length / passTime) : 1);
}

namespace {
// An item that is gone or has no animation counts as finished, so its updater clears it away on
// the next frame.
bool passing(engine::Object* item) {
  auto* anime = item ? item->getComponent<engine::ClipAnimation>() : nullptr;
  return anime && anime->isPlaying();
}
}  // namespace

void GameRunNJump::updateObstacle() {
  // The first obstacle comes after the longest delay; later ones wait a random delay counted from
  // the end of the previous pass.
  if (nextObstacleTime < 0) nextObstacleTime = now() + maxObstacleDelay;
  if (engine::Object* o = obstacle.get()) {
    if (passing(o)) return;
    nextObstacleTime = now() + uniform(minObstacleDelay, maxObstacleDelay);
    o->setActive(false);
    obstacle = {};
    startObstacleTime = -1;
    return;
  }
  if (now() < nextObstacleTime) return;
  startObstacleTime = now();
  engine::Object* o = obstacles[static_cast<size_t>(obstacleRnd.GetRandom())].get();
  // The scheduled time stays in the past here, so the next frame simply draws again.
  if (!o) return;
  obstacle = o;
  startPass(o, getObstacleTime());
}

// Keeps a bonus apart from the obstacles: with a drawn pass time of 4 s, the next obstacle must be
// at least 2 s off, or the current one must have started at least 2 s ago. The pass time is drawn
// anew on each call, so the limit varies a little from frame to frame.
bool GameRunNJump::availableBonus() {
  if (bonus.get() || bonuses.empty() || now() < nextBonusTime) return false;
  if (!obstacle.get()) return nextObstacleTime - now() >= 0.5 * getObstacleTime();
  return now() - startObstacleTime >= 0.5 * getObstacleTime();
}

void GameRunNJump::updateBonus() {
  if (nextBonusTime < 0) nextBonusTime = now() + uniform(minBonusDelay, maxBonusDelay);
  if (engine::Object* b = bonus.get()) {
    if (passing(b)) return;
    nextBonusTime = now() + uniform(minBonusDelay, maxBonusDelay);
    b->setActive(false);
    bonus = {};
    return;
  }
  if (!availableBonus()) return;
  engine::log::info("start bonus");
  engine::Object* b = bonuses[static_cast<size_t>(bonusRnd.GetRandom())].get();
  if (!b) return;
  bonus = b;
  startPass(b, getObstacleTime());
}

// ---- Contacts ----------------------------------------------------------------------

void GameRunNJump::onBump(const std::string& tag) {
  engine::log::info("bump tag=" + tag);
  // A tag counts only while an item of its kind is the current one, so a late contact after the
  // item was cleared is ignored.
  if (obstacle.get() && tag == kObstacleTag) onBumpObstacle();
  else if (bonus.get() && tag == kBonusTag) onBumpBonus();
}

bool GameRunNJump::bumpCounts() {
  // Before the start and once the level has ended, contacts count nothing.
  return IsRunning() && !doGameFail && now() - lastBumpTime > world().deltaTime();
}

void GameRunNJump::onBumpObstacle() {
  engine::log::info("bump obstacle");
  if (!bumpCounts()) return;
  lastBumpTime = now();
  ++failCount;
  // With its colliders off the obstacle passes on visibly but cannot hit the runner again in this
  // pass.
  setCollider(obstacle.get(), false);
  doProgressFail = true;
  if (failCount >= maxFailCount) doGameFail = true;
}

void GameRunNJump::onBumpBonus() {
  if (!bumpCounts()) return;
  lastBumpTime = now();
  // Stops at zero, so a bonus taken without any fails is not saved up for later.
  failCount = std::max(0, failCount - 1);
  engine::Object* b = bonus.get();
  setCollider(b, false);
  doProgressFail = true;
  b->setActive(false);
  // The bonus is taken out before its clip ends, so updateBonus will not see the pass finish and
  // the next delay has to be set here.
  bonus = {};
  nextBonusTime = now() + uniform(minBonusDelay, maxBonusDelay);
  playAudio(audioBonus);
}

// ---- Frame -------------------------------------------------------------------------

void GameRunNJump::Update_This() {
  if (!playable_) return;
  if (runState == RunState::RUN && !audioRun.empty() && now() >= nextRunAudioTime) {
    engine::SoundSource* source = audioSource.get();
    if (source && !source->isPlaying()) {
      const auto& clip = audioRun[static_cast<size_t>(world().random().below(static_cast<int>(audioRun.size())))];
      playAudio(clip);
      auto c = world().service<engine::Audio>().clip(clip.name);
      // Counts the pause from the end of the sound: a 1 s clip puts the next one 1.5 to 3 s from
      // now. An unknown clip counts as 0 s long.
      nextRunAudioTime = now() + (c ? c->length() : 0) + uniform(0.5f, 2);
    }
  }
  // Comes before the fail check so that the last hit still shows its damage and the empty bar. The
  // fail check in turn precedes the win check, so a fatal hit in the final frame loses.
  if (doProgressFail) updateProgressFail();
  if (doGameFail) {
    doGameFail = false;
    GameFail();
    return;
  }
  if (!IsRunning()) return;
  updateObstacle();
  updateBonus();
  const double t = runningTime();
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(std::nearbyint(t * 100)));
  if (t > runTime) {
    setRunnerClip(clipDown, 0);
    if (GameRunNJump_Runner* r = runner.get()) r->Sleep();
    if (engine::Object* o = obstacle.get()) o->setActive(false);
    GameWin(currStars(), "mistakes", failCount);
  }
}

void GameRunNJump::updateProgressFail() {
  doProgressFail = false;
  // Damage plays only when the count has risen since the last display; after a bonus just the bar
  // and the tries change.
  if (lastFailCount < failCount) outDamage();
  const int v = std::max(0, maxFailCount - failCount);
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(v));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  lastFailCount = failCount;
}

// ---- Damage ------------------------------------------------------------------------

void GameRunNJump::blinkRunner() {
  GameRunNJump_Runner* r = runner.get();
  if (!r) return;
  // The blink is set up on the first hit and kept, so later hits only restart it.
  if (!runnerBlink) {
    engine::log::info(std::to_string(damageTime));
    auto* blink = r->object().getOrAddComponent<ObjectBlink>();
    blink->blinkTime = damageTime;
    blink->blinkCount = 3;
    blink->alphaMin = 0.5f;
    blink->ignoreTap = true;
    runnerBlink = blink;
  }
  runnerBlink->StartBlink();
}

void GameRunNJump::outDamage() {
  blinkRunner();
  playAudio(audioDamage);
  if (engine::Object* d = objDamage.get()) {
    engine::AnimArgs a;
    // The picture grows in the first quarter of damageTime and closeDamage shrinks it over the
    // rest: 2 s split into 0.5 and 1.5 s.
    a.time = damageTime / 4;
    a.ease = engine::EaseType::linear;
    a.onComplete = "closeDamage";
    a.onCompleteTarget = &object();
    engine::anim::scaleTo(d, objDamageScale, a);
  }
  SendMessage(onDamageMessage);
}

void GameRunNJump::closeDamage() {
  engine::Object* d = objDamage.get();
  if (!d) return;
  engine::AnimArgs a;
  a.time = 3 * damageTime / 4;
  a.ease = engine::EaseType::linear;
  engine::anim::scaleTo(d, {0, 0, 0}, a);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunNJump, game::Game, "GameRunNJump") {
  using T = game::GameRunNJump;
  t.setting("runTime", &T::runTime);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("runnerName", &T::runnerName);
  t.setting("damageName", &T::damageName);
  t.setting("damageTime", &T::damageTime);
  t.setting("runClipSpeed", &T::runClipSpeed);
  t.setting("clipRun", &T::clipRun);
  t.setting("clipJump", &T::clipJump);
  t.setting("clipDown", &T::clipDown);
  t.setting("audioJump", &T::audioJump);
  t.setting("audioDown", &T::audioDown);
  t.setting("audioRun", &T::audioRun);
  t.setting("audioDamage", &T::audioDamage);
  t.setting("audioBonus", &T::audioBonus);
  t.setting("buttonJumpName", &T::buttonJumpName);
  t.setting("buttonDownName", &T::buttonDownName);
  t.setting("minObstacleDelay", &T::minObstacleDelay);
  t.setting("maxObstacleDelay", &T::maxObstacleDelay);
  t.setting("minObstacleTime", &T::minObstacleTime);
  t.setting("maxObstacleTime", &T::maxObstacleTime);
  t.setting("minBonusDelay", &T::minBonusDelay);
  t.setting("maxBonusDelay", &T::maxBonusDelay);
  t.setting("onDamageMessage", &T::onDamageMessage);
  t.setting("progressBarName", &T::progressBarName);
  t.setting("progressFailName", &T::progressFailName);
  // outDamage names this call as a string in onComplete, so the two names must stay the same or
  // the damage picture would not shrink again.
  t.call("closeDamage", &T::closeDamage);
}
