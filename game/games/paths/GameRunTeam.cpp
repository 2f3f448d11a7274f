/*
 * Drives a timed race in which obstacles are cloned, slid across the screen and removed when their
 * slide completes. Init gathers runners, bars and buttons and decides playable_, without which
 * StartGame schedules nothing and Update_This does nothing. Bumps reported by the runners pile up
 * in dFailCount, and Update_This moves them into failCount before it judges failing, winning and
 * the next obstacle. Delay and speed both follow from the share of the race already run.
 */
#include "game/games/paths/GameRunTeam.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/paths/GameRunTeam_Runner.h"

namespace game {

double GameRunTeam::now() const { return world().time(); }

// Runs from 0 at startTime to 1 at raceTime and is capped there, so delay and speed stay at their
// hardest values if play goes on longer. With raceTime 90, 45 seconds in gives 0.5.
float GameRunTeam::progressOfRace() const {
  return std::min(1.0f, static_cast<float>((now() - startTime) / raceTime));
}

// The wait shrinks from maxObstacleDelay to minObstacleDelay: with 2 and 1, halfway through the
// race it is 2 + 0.5 * (1 - 2) = 1.5 seconds from now.
double GameRunTeam::getNextStartTime() const {
  return now() + maxObstacleDelay + progressOfRace() * (minObstacleDelay - maxObstacleDelay);
}

// Grows the other way, from minimum to maximum: with 300 and 800, halfway gives 550.
float GameRunTeam::getSpeed() const {
  return minObstacleSpeed + progressOfRace() * (maxObstacleSpeed - minObstacleSpeed);
}

void GameRunTeam::Init() {
  int templates = 0;
  // Counts the templates that are really set, which serves only the playable_ decision; rnd below
  // is sized by the full list, so an empty entry can still be drawn and StartObstacle has to check
  // for it.
  for (const auto& p : obstacleProtos) templates += p.get() ? 1 : 0;
  rnd = Randomizer(static_cast<int>(obstacleProtos.size()));
  obstacles.clear();
  Menu::AttachTouchAction(&object(), "button-1", engine::bindWeak(this, &GameRunTeam::onJump1));
  Menu::AttachTouchAction(&object(), "button-2", engine::bindWeak(this, &GameRunTeam::onJump2));

  // The order of runnerNames decides which button drives whom, as onJump uses the position in
  // runners. A name that is not found leaves no gap: the runners after it move up one place.
  for (const std::string& name : runnerNames) {
    engine::Object* o = findWithNameDeep(name);
    if (!o) {
      engine::log::warningOnce(object().name() + ": no runner \"" + name + "\"");
      continue;
    }
    auto* r = o->addComponent<GameRunTeam_Runner>();
    r->Init(obstacleTag, engine::bindWeak(this, &GameRunTeam::onObstacle));
    runners.emplace_back(r);
  }

  progress = Lookups::progressBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(std::nearbyint(raceTime)), 0);
  progressFail = Lookups::failBar(*this);
  // The fail bar starts full and counts down: with failCountMax 5, two fails show 3.
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  StarDisplay::initFails(*this, failCountMax);

  // Fewer than two runners or nothing to jump over: the race cannot be run.
  if (runners.size() < 2) engine::log::warningOnce(object().name() + ": fewer than two runners; the race does not run");
  else if (templates == 0) engine::log::warningOnce(object().name() + ": no obstacle templates; the race does not run");
  else playable_ = true;
}

void GameRunTeam::StartGame() {
  engine::log::info("START GAME");
  Game::StartGame();
  if (!playable_) return;
  // A runner already jumping from a press before the start is left to finish; OnFrame puts it back
  // to running.
  for (const auto& h : runners)
    if (GameRunTeam_Runner* r = h.get())
      if (r->state == GameRunTeam_Runner::State::UNKNOWN) r->playState(GameRunTeam_Runner::State::RUN);
  nextStartTime = getNextStartTime();
}

int GameRunTeam::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

void GameRunTeam::onJump(size_t index) {
  // Outside the race too (a button before the start or after the end, a key
  // after a fail) the runner jumps and then runs on the spot; its bumps are
  // not counted then.
  if (!playable_ || index >= runners.size()) return;
  GameRunTeam_Runner* r = runners[index].get();
  if (!r) return;
  // A press during a jump or a bump is dropped, so a jump cannot be restarted in mid-air nor a
  // bump cut short.
  if (r->state == GameRunTeam_Runner::State::UNKNOWN || r->state == GameRunTeam_Runner::State::RUN)
    r->playState(GameRunTeam_Runner::State::JUMP);
}

// Called from a runner's own frame. The hit is only noted here, so that Update_This applies all
// pending hits at one point, bar included.
void GameRunTeam::onObstacle(int64_t /*id*/) {
  if (!IsRunning()) return;
  ++dFailCount;
  engine::log::info("bump");
}

void GameRunTeam::Update_This() {
  if (!playable_ || !IsRunning()) return;
  const double t = now() - startTime;
  if (dFailCount > 0) {
    failCount += dFailCount;
    if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
    dFailCount = 0;
  }
  // Checked after the new bumps are added and before the win, so a last bump arriving as the time
  // runs out still loses the race.
  if (failCount >= failCountMax) {
    GameFail();
    started = false;
    StopGame();
    return;
  }
  if (currStars() > 0 && t >= raceTime) {
    GameWin(currStars(), "mistakes", failCount);
    finished = true;
    started = false;
    StopGame();
  } else if (ProgressBar* bar = progress.get()) {
    bar->SetCount(static_cast<float>(t));
  }
  // A negative nextStartTime means that no obstacle has been scheduled yet.
  if (nextStartTime >= 0 && now() >= nextStartTime) {
    StartObstacle();
    nextStartTime = getNextStartTime();
  }
}

// The path is the screen width plus obstacleSize, centred on x 0, which leaves room for the
// obstacle at both ends. With a width of 2000, a size of 1000 and dir 1, l is 3000: the copy
// starts at x 1500 and slides 3000 to the left; dir -1 mirrors this.
void GameRunTeam::StartObstacle() {
  engine::Object* proto = obstacleProtos[static_cast<size_t>(rnd.GetRandom())].get();
  if (!proto) return;
  engine::Object* copy = world().clone(proto, nullptr);
  copy->setActive(true);
  const float w = TouchObject::screenToWorldX(static_cast<float>(engine::CameraView::mainOf(world()).screenWidth));
  const float l = w + obstacleSize;
  copy->setPosition({l * static_cast<float>(dir) / 2, 0, 0});
  copy->setParent(&object(), true);
  const engine::Vec3 target = copy->position() - engine::Vec3{l * static_cast<float>(dir), 0, 0};
  engine::AnimArgs a;
  // Distance over speed: 3000 at 300 takes 10 seconds. The speed is read once, at the start, so an
  // obstacle keeps its pace while later ones may be faster.
  a.time = l / getSpeed();
  a.ease = engine::EaseType::linear;
  a.local = true;
  // Looked up by name on the game object, so it must match the name registered for StopObstacle at
  // the end; the copy travels along as the argument.
  a.onComplete = "StopObstacle";
  a.onCompleteArg = engine::CallArg(copy);
  a.onCompleteTarget = &object();
  engine::anim::moveTo(copy, target, a);
  obstacles.emplace_back(copy);
}

void GameRunTeam::StopObstacle(engine::Object* obj) {
  if (!obj) return;
  // The handle leaves the list first, so StopGame no longer meets an obstacle that is being
  // deleted.
  std::erase(obstacles, obj->handle());
  Delete(obj);
}

void GameRunTeam::StopGame() {
  for (const auto& h : obstacles)
    if (engine::Object* o = h.get()) engine::anim::stop(o);
  for (const auto& h : runners)
    if (GameRunTeam_Runner* r = h.get()) r->Stop();
  SendMessage(onFinishMessage);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRunTeam, game::Game, "GameRunTeam") {
  using T = game::GameRunTeam;
  t.setting("runnerNames", &T::runnerNames);
  t.setting("obstacleProtos", &T::obstacleProtos);
  t.setting("maxObstacleDelay", &T::maxObstacleDelay);
  t.setting("minObstacleDelay", &T::minObstacleDelay);
  t.setting("minObstacleSpeed", &T::minObstacleSpeed);
  t.setting("maxObstacleSpeed", &T::maxObstacleSpeed);
  t.setting("dir", &T::dir);
  t.setting("raceTime", &T::raceTime);
  t.setting("obstacleTag", &T::obstacleTag);
  t.setting("obstacleSize", &T::obstacleSize);
  t.setting("failCountMax", &T::failCountMax);
  t.call("StopObstacle", &T::StopObstacle);
}
