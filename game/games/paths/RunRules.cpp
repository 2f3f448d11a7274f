/*
 * Keeps the score of a run and decides when and how it ends. Progress comes from one of three
 * sources, and getPrograssMax() and getProgress() pick it in the same order, so their ratio can
 * drive the speeds and the win. Each frame judgeFrame() turns contacts into handler calls, and
 * those change the fails through addFailCount(), which updates the displays and calls gameOver()
 * at the maximum. progressAndWin() watches for the other ending. initProgress() has to run before
 * the bars can show anything, as it is what finds them.
 */
#include "game/games/paths/RunRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"

namespace game {

using engine::Object;

// recoverDelay is inherited, and a base class member cannot stand in this constructor's
// initialiser list, so it is assigned in the body.
RunRules::RunRules() { recoverDelay = 0.5; }

// Below a maximum of 10 the limits are fixed, as m / 4 and m / 2 would be coarse there. With m = 5
// the limits for three, two and one stars are 0, 1 and 4 fails; with m = 12 they are 3, 6 and 11.
int RunRules::failsFor(int stars, int m) {
  switch (stars) {
    case 3: return m < 10 ? 0 : m / 4;
    case 2: return m < 10 ? 1 : m / 2;
    case 1: return m - 1;
    default: return m;
  }
}

int RunRules::getFailCount() const { return static_cast<int>(std::nearbyint(failCount)); }

// runTime wins over itemsCountMax, and the copper time counts only when both are 0 or less. As
// itemsCountMax starts at 20, a level that runs by copper time has to set it to 0.
float RunRules::getPrograssMax() const {
  if (runTime > 0) return runTime;
  if (itemsCountMax > 0) return static_cast<float>(itemsCountMax);
  return timeCopper;
}

// Must test the sources in the order of getPrograssMax(), or the value and its maximum would be in
// different units. Before the start the time counts as 0, and each source is capped at its
// maximum.
float RunRules::getProgress() const {
  const double t = startTime < 0 ? 0 : elapsedTime();
  if (runTime > 0) return static_cast<float>(std::min<double>(runTime, t));
  if (itemsCountMax > 0) return static_cast<float>(std::min(itemsCountMax, itemsCount));
  return static_cast<float>(std::min<double>(timeCopper, t));
}

// Tests from the best result down, so the first limit that holds decides. With failCountMax 5: no
// fail gives 3, one gives 2, two to four give 1, five give 0.
int RunRules::currStars() {
  if (!starsByFails()) return Game::currStars();
  if (failCount <= getFailCount(3)) return 3;
  if (failCount <= getFailCount(2)) return 2;
  if (failCount <= failCountMax - 1) return 1;
  return 0;
}

bool RunRules::initProgress() {
  const float max = getPrograssMax();
  // Reached only when all three sources are 0 or less; such a run could not measure its progress.
  if (max <= 0) {
    inert("the progress maximum is " + std::to_string(max) +
          " (runTime, itemsCountMax or the level's copper time must be above 0)");
    return false;
  }
  progressBar = Lookups::bar(*this, progressBarName);
  if (ProgressBar* bar = progressBar.get()) bar->Init(static_cast<int>(std::floor(max)), 0);
  if (interFace) {
    // The thresholds go in from one star to three: with failCountMax 5 they are 4, 2 and 1 fails,
    // while a timed level passes its times.
    if (starsByFails()) {
      interFace->InitStars(static_cast<float>(failCountMax - 1), static_cast<float>(getFailCount(2) + 1),
                           static_cast<float>(getFailCount(3) + 1), 0);
      interFace->SetProgressCircle(failCountMax, failCountMax);
    } else {
      interFace->InitStars(timeCopper, timeSilver, timeGold, 0);
    }
  }
  // The fail bar shows the tries left, so it starts full and addFailCount() lowers it.
  if (failCountMax > 0) {
    progressFail = Lookups::bar(*this, progressFailName);
    if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  }
  return true;
}

// ---- Fails ---------------------------------------------------------------------------

void RunRules::addFailCount(const engine::SoundRef& clip, int change) {
  if (failCountMax <= 0 || !IsRunning()) return;
  // A negative change takes fails back. The clamp keeps a bonus at zero fails from building up
  // credit.
  failCount = std::clamp(failCount + static_cast<float>(change), 0.0f, static_cast<float>(failCountMax));
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax) - failCount);
  if (interFace) {
    interFace->SetStars(currStars());
    interFace->SetProgressCircle(failCountMax, static_cast<int>(std::nearbyint(failCountMax - failCount)));
  }
  // A bonus sets this too, so it also restarts the interval of failTimer(). With failAddTime 10
  // and a change at second 8, the next timed fail comes at second 18.
  lastFailAddTime = timeNow();
  if (failCount >= static_cast<float>(failCountMax))
    gameOver();
  else
    playAudio(clip);
}

void RunRules::failTimer() {
  // The interval runs from the last change of fails by whatever cause, not from the last timed
  // fail.
  if (failAddTime <= 0 || timeNow() - lastFailAddTime < failAddTime) return;
  if (onObstacleAudios.empty()) {
    addFailCount({});
    return;
  }
  addFailCount(onObstacleAudios[static_cast<size_t>(rndObstacleAudios->GetRandom())]);
}

// ---- Hits ------------------------------------------------------------------------------

void RunRules::onItemCollide(Object& obj) {
  if (!IsRunning()) return;
  ++itemsCount;
  // The slot is emptied, not erased, so the list keeps its length and the other handles their
  // positions.
  for (auto& h : items)
    if (h.get() == &obj) h = {};
  obj.setParent(&object());
  flyAway(obj);
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(getProgress());
  if (onItemAudios.empty())
    engine::log::warningOnce(object().name() + ": the list \"onItemAudios\" is empty; nothing plays");
  else
    playAudio(onItemAudios[static_cast<size_t>(rndItemAudios->GetRandom())]);
  obj.setTag("Untagged");
}

void RunRules::onBonusCollide(Object& obj) {
  if (!IsRunning()) return;
  flyAway(obj);
  // With failCountMax 0 or less addFailCount() returns at once: the bonus still flies away, but
  // its clip stays silent.
  addFailCount(onBonusAudio, -bonusValue);
}

void RunRules::onObstacleCollide(Object& obj) {
  // Index 0 is the animation StartGame() plays and index 1 the one played on a hit, so obstacles
  // are ignored until the walker is back at index 0.
  if (!IsRunning() || !walker || walker->GetPlayingIndex() != 0) return;
  fadeOut(obj);
  const double t = timeNow();
  // A negative time means no bump yet. With a cool-down of 0.3, a bump at 2.0 s counts, one at 2.2
  // s does not, and one at 2.4 s counts again. An uncounted bump leaves the time unchanged.
  if (lastObstacleBumpTime < 0 || t - lastObstacleBumpTime > obstacleCooldown) {
    lastObstacleBumpTime = t;
    engine::SoundRef clip;
    if (!onObstacleAudios.empty()) clip = onObstacleAudios[static_cast<size_t>(rndObstacleAudios->GetRandom())];
    addFailCount(clip);
  }
  if (!onObstacleMessage.empty()) SendMessage(onObstacleMessage);
  // addFailCount() may just have ended the game and stopped the walker; the hit animation must not
  // start it again.
  if (walker && !HasEnded()) walker->Play(1);
}

void RunRules::onItemMissed(Object& obj) {
  if (!IsRunning()) return;
  engine::log::info(obj.name() + " missed id=" + std::to_string(obj.id()));
  fadeOut(obj, false);
  addFailCount(onItemMissAudio);
  obj.setTag("Untagged");
}

// ---- Frames ----------------------------------------------------------------------------

bool RunRules::judgeFrame(float itemR, float bonusR, float obstacleR) {
  // A timed fail can end the game, hence the second test of IsRunning() before the contacts.
  failTimer();
  if (!IsRunning()) return false;
  auto bind = [this](void (RunRules::*fn)(Object&)) {
    return [this, fn](Object& o) { (this->*fn)(o); };
  };
  // A taken item or bonus closes the frame: obstacles and missed items wait for the next one.
  if (collideObjs(items, bind(&RunRules::onItemCollide), itemR)) return true;
  if (collideObjs(bonuses, bind(&RunRules::onBonusCollide), bonusR)) return true;
  collideObjs(obstacles, bind(&RunRules::onObstacleCollide), obstacleR);
  if (countMissedItems && IsRunning()) missObjs(items, bind(&RunRules::onItemMissed));
  return false;
}

void RunRules::progressAndWin() {
  if (!IsRunning()) return;
  const float p = getProgress();
  // By run time the bar moves once per whole second. lastProgressTime starts at -1, so second 0 is
  // shown too. By items, onItemCollide() moves the bar instead.
  if (runTime > 0 && std::floor(p) != lastProgressTime) {
    lastProgressTime = std::floor(p);
    if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(lastProgressTime));
  }
  if (p >= getPrograssMax()) gameWinDelay();
}

// ---- Cycle -------------------------------------------------------------------------------

float RunRules::segSpeed() {
  // Speed rises in a straight line with progress: from 2 to 6, half the progress gives 4. A
  // maximum of 0 or less gives the lowest speed and avoids the division.
  const float max = getPrograssMax();
  const float f = max > 0 ? std::clamp(getProgress() / max, 0.0f, 1.0f) : 0;
  return segsSpeedMin + f * (segsSpeedMax - segsSpeedMin);
}

void RunRules::onCycleStart(float /*speed*/) {
  const float max = getPrograssMax();
  const float f = max > 0 ? std::clamp(getProgress() / max, 0.0f, 1.0f) : 0;
  if (walker) walker->SetAnimationSpeed(walkerSpeedRateMin + f * (walkerSpeedRateMax - walkerSpeedRateMin));
}

// ---- Start and end -------------------------------------------------------------------------

void RunRules::StartGame() {
  Game::StartGame();
  if (isInert()) return;
  if (walker) walker->Play(0);
  // Without this the first interval of failTimer() would count from the initial -1 instead of from
  // the start.
  lastFailAddTime = timeNow();
  startSegs();
}

void RunRules::gameOver() {
  if (HasEnded()) return;
  if (walker) walker->Stop();
  stopSegs();
  const int s = currStars();
  engine::log::info(object().name() + ": stars " + std::to_string(s));
  // The fail maximum needs its own test because stars can remain when it is reached: with
  // failCountMax 1, one fail still rates 2 stars, and on a timed level the stars do not come from
  // fails.
  if (s <= 0 || (failCountMax > 0 && failCount >= static_cast<float>(failCountMax)))
    GameFail();
  else if (timeCopper <= 0)
    GameWin(s, "mistakes", getFailCount());
  else
    GameWin();
  onGameOver();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::RunRules, game::RunRoad, "RunRules") {
  using G = game::RunRules;
  t.setting("bonusValue", &G::bonusValue);
  t.setting("onItemAudios", &G::onItemAudios);
  t.setting("onItemMissAudio", &G::onItemMissAudio);
  t.setting("runTime", &G::runTime);
  t.setting("itemsCountMax", &G::itemsCountMax);
  t.setting("failCountMax", &G::failCountMax);
  t.setting("failAddTime", &G::failAddTime);
  t.setting("countMissedItems", &G::countMissedItems);
  t.setting("progressFailName", &G::progressFailName);
}
