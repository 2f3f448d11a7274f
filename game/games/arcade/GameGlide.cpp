/*
 * Runs a hill ride that is won by scrolled distance and lost by collisions. Init scales the
 * limits, binds the runner's contact callbacks and the two buttons, then builds the hills; a
 * missing piece sets inert_, which keeps the rider asleep and skips both frame hooks. Contacts
 * change only failCount, and Update_This reads it later, so the end of the game is decided in the
 * frame hook and not inside a contact callback.
 */
#include "game/games/arcade/GameGlide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/arcade/GameGlideRunner.h"
#include "game/games/common/StarDisplay.h"

namespace game {

namespace {
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// Must run before Init copies maxDist into the hill callback. With r at 1, limits of 5 mistakes
// and 1000 distance become 7 and 750.
void GameGlide::correctParams() {
  const float r = simpleRate(3);
  maxFailCount = roundEven(maxFailCount + 2 * r);
  maxDist = roundEven(maxDist * (1 - 0.25 * r));
}

int GameGlide::failCount2Stars() const { return roundEven(failCount * 2.0 / 3.0); }

void GameGlide::Init() {
  correctParams();
  engine::Object* rider = takeRider();
  initBars(static_cast<float>(failCount2Stars()));
  if (!rider || !progress || !progressFail) {
    engine::log::error(object().name() + ": the ride needs the rider \"" + runnerName +
                       "\" with a rigid body and the bars \"PROGRESS\" and \"PROGRESS-FAIL\"; the game does nothing");
    inert_ = true;
    return;
  }
  auto* forward = rider->getOrAddComponent<GameGlideRunner>();
  forward->onCollisionEnter = engine::bindWeak(this, &GameGlide::onRunnerCollisionEnter);
  forward->onCollisionExit = engine::bindWeak(this, &GameGlide::onRunnerCollisionExit);
  Menu::attachTapAction(&object(), "button-up", engine::bindWeak(this, &GameGlide::onUp));
  Menu::attachTapAction(&object(), "button-down", engine::bindWeak(this, &GameGlide::onDown));
  const float dist = static_cast<float>(maxDist);
  // With last at 10, half the distance gives ceil(5) + 2 = 7; near the end the result is capped at
  // last.
  const bool built = hills.build(*this, hillsContainer, hillsWidth, rider, [dist](float d, int last) {
    return std::min(last, static_cast<int>(std::ceil(d / dist * static_cast<float>(last))) + 2);
  });
  if (!built) {
    engine::log::error(object().name() + ": no hill tiles under \"" + hillsContainer + "\"; the game does nothing");
    inert_ = true;
  }
}

void GameGlide::StartGame() {
  Game::StartGame();
  if (!inert_) wakeRider();
}


// The runner calls this for every contact begin and stay, so whether a lasting touch counts again
// rests on judgeContact alone.
void GameGlide::onRunnerCollisionEnter(const engine::Contact& contact) {
  switch (judgeContact(contact)) {
    case Touch::Bonus: failCount = std::max(0, failCount - 1); break;
    case Touch::Obstacle: ++failCount; break;
    case Touch::Nothing: break;
  }
}

void GameGlide::onRunnerCollisionExit(const engine::Contact& contact) { leaveContact(contact); }

void GameGlide::Update_This_Always() {
  if (inert_) return;
  engine::Rigidbody* body = runner.get();
  if (!body) return;
  // The rider slides on behind the end menu, whose pause holds only the
  // game's own frame hook: the hills follow it and it is kept upright in
  // every frame. A rider left to turn freely lands on its nose after a push,
  // spins over and rides on its head under the snow; it is kept near
  // upright, as the sledge is.
  hills.follow(body->object(), runnerStartPos);
  keepUpright();
}

void GameGlide::Update_This() {
  if (inert_ || !runner.get()) return;
  if (!IsRunning()) return;
  const float d = hills.distance();
  progress->SetCount(d);
  // Checked before the mistakes, so a frame that meets both limits is a win.
  if (d >= static_cast<float>(maxDist)) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
    return;
  }
  hills.feed();
  if (!doFail) return;
  // Lowered before the work, so one raised flag updates the bar and tests for the loss once.
  doFail = false;
  progressFail->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  }
}

// One mistake gives two stars, as 2/3 rounds to 1; two mistakes also round to 1, no longer match,
// and give one star.
int GameGlide::currStars() {
  if (failCount == 0) return 3;
  if (failCount == failCount2Stars()) return 2;
  return failCount <= maxFailCount ? 1 : 0;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameGlide, game::HillRideGame, "GameGlide") {}
