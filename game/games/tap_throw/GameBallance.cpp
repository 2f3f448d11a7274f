/*
 * Simulates a stack that leans under random pushes while the player steers against them. StartGame
 * records where the movers stand and sets the time of the first push. Update_This then switches
 * pushes on and off, adds them and the player's input to currAngle, and shows the result through
 * setShakersMovers. The time lasted sets the stars, and leaning past maxShakeAngle or reaching
 * timeGold ends the level. After the end Update_This_Always brings the lean back towards zero.
 */
#include "game/games/tap_throw/GameBallance.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"

namespace game {

namespace {
// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

double GameBallance::clock() const { return world().time(); }

std::vector<engine::Handle<engine::Object>> GameBallance::getObjs(const std::vector<std::string>& names) {
  std::vector<engine::Handle<engine::Object>> out;
  for (const std::string& name : names) {
    engine::Object* o = findWithNameDeep(name);
    if (!o) {
      engine::log::warning(object().name() + ": no object \"" + name + "\" to balance; skipped");
      // Unknown names are left out, so the result can be shorter than the list of names and its
      // indexes need not match it.
      continue;
    }
    out.emplace_back(o);
  }
  return out;
}

void GameBallance::Init() {
  shakeObjs = getObjs(shakeNames);
  moveObjs = getObjs(moveNames);
  progressBar = Lookups::progressBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(roundEven(timeGold), 0);
  if (interFace) {
    interFace->InitStars(timeGold, timeSilver, timeCooper, 0);
    interFace->SetProgressCircle(roundEven(timeGold), roundEven(timeGold));
  }
}

void GameBallance::StartGame() {
  Game::StartGame();
  nextForceTime = clock() + world().random().range(delayTimeMin, delayTimeMax);
  moveObjsBasePos.clear();
  // An empty handle still gets an entry, which keeps this list index for index with moveObjs.
  for (const auto& h : moveObjs) moveObjsBasePos.push_back(h.get() ? h->localPosition() : engine::Vec3{});
}

engine::Vec2 GameBallance::MouseForceCore() {
  // The zero vector means not set yet: the screen centre is worked out at the first call and kept
  // from then on.
  if (mouseForceCore == engine::Vec2{}) {
    auto& input = world().service<engine::Input>();
    mouseForceCore = {input.screenWidth() / 2.0f, input.screenHeight() / 2.0f};
  }
  return mouseForceCore;
}

float GameBallance::getAcceleratorForce() {
  auto& input = world().service<engine::Input>();
  const float halfWidth = input.screenWidth() / 2.0f;
  const engine::Vec2 mouse = input.mousePosition();
  // The pointer starts at the corner before it is ever moved: until then it
  // stands at the centre and pushes nothing.
  if (mouse != engine::Vec2{}) pointerUsed_ = true;
  // Runs from -1 at the left edge to 1 at the right when the centre is the screen's. With no tilt,
  // the right edge thus gives 1.5 times forceMax.
  const float pointer = pointerUsed_ && halfWidth > 0 ? (mouse.x - MouseForceCore().x) / halfWidth : 0.0f;
  return forceMax * (input.acceleration().x + pointer) * 1.5f;
}

float GameBallance::getRandomForce() {
  const int s = currStars();
  // The upper limit grows with the stars already earned: at 0 stars it is half of forceMax, at 3
  // stars 3 * 0.5 / 3 + 0.5 = 1, the whole of it.
  const float magnitude = world().random().range(forceMax / 5, forceMax * (s * 0.5f / 3 + 0.5f));
  const float push = lastForce != 0 ? std::copysign(std::fabs(magnitude), lastForce) : magnitude;
  lastForce = push;
  return push;
}

int GameBallance::currStars() {
  const double t = elapsed();
  if (t >= timeGold) return 3;
  if (t >= timeSilver) return 2;
  if (t >= timeCooper) return 1;
  return 0;
}

// Takes both the change and the total, and they must belong together: the shakers are turned on
// from their present rotation by the change, while the movers are set from their base place by the
// total. At half of maxShakeAngle a mover stands half of maxMoveWidth from its base.
void GameBallance::setShakersMovers(float dangle, float angle) {
  for (const auto& h : shakeObjs)
    if (engine::Object* o = h.get()) o->setLocalRotation(o->localRotation() * engine::Quat::euler({0, 0, -dangle}));
  for (size_t i = 0; i < moveObjs.size() && i < moveObjsBasePos.size(); ++i)
    if (engine::Object* o = moveObjs[i].get())
      o->setLocalPosition(moveObjsBasePos[i] + engine::Vec3{maxMoveWidth * angle / maxShakeAngle, 0, 0});
}

void GameBallance::Update_This() {
  // The rule runs only while the level runs: not before the start, when the
  // movers' places are not yet taken, nor after the end.
  if (!IsRunning()) return;
  const double now = clock();
  auto& random = world().random();
  // A force of zero marks the rest between pushes. nextForceTime ends a rest and stopForceTime
  // ends a push, so the one is set where the other has run out.
  if (force == 0 && now > nextForceTime) {
    force = getRandomForce();
    lastForceTime = now;
    stopForceTime = now + random.range(3.0f, 10.0f);
  }
  if (force != 0 && (now > stopForceTime || (currAngle < 5 && now - lastForceTime > 3))) {
    force = 0;
    nextForceTime = now + random.range(delayTimeMin, delayTimeMax);
  }

  const float dt = static_cast<float>(world().deltaTime());
  // The lean itself scales the push: upright it works at half strength, at maxShakeAngle at 1.5
  // times, and at minus half of maxShakeAngle not at all. Multiplying by the frame time makes the
  // forces angle per second.
  const float dA = dt * (getAcceleratorForce() + force * (currAngle / maxShakeAngle + 0.5f));
  currAngle += dA;
  setShakersMovers(dA, currAngle);

  const double t = elapsed();
  if (std::fabs(currAngle) > maxShakeAngle) {
    // Falling over is not a loss by itself: from timeCooper on the time has earned a star, and the
    // level is won with what was reached.
    if (currStars() <= 0) GameFail();
    else GameWin(currStars(), static_cast<float>(t));
    return;
  }
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(t));
  if (interFace) {
    interFace->SetStars(currStars());
    interFace->SetProgressCircle(roundEven(timeGold), roundEven(timeGold - t));
  }
  if (t >= timeGold) GameWin(currStars(), static_cast<float>(t));
}

void GameBallance::Update_This_Always() {
  if (!HasEnded() || std::fabs(currAngle) <= 1) return;
  // Takes off a share of the lean in proportion to the frame time, so the return slows down as it
  // nears zero: 20 with a frame of 0.02 seconds loses 0.4. It stops once the lean is within 1.
  const float d = currAngle * static_cast<float>(world().deltaTime());
  currAngle -= d;
  setShakersMovers(-d, currAngle);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameBallance, game::Game, "GameBallance") {
  using T = game::GameBallance;
  t.setting("forceMax", &T::forceMax);
  t.setting("shakeNames", &T::shakeNames);
  t.setting("moveNames", &T::moveNames);
  t.setting("delayTimeMin", &T::delayTimeMin);
  t.setting("delayTimeMax", &T::delayTimeMax);
  t.setting("maxShakeAngle", &T::maxShakeAngle);
  t.setting("maxMoveWidth", &T::maxMoveWidth);
  t.setting("timeCooper", &T::timeCooper);
  t.setting("timeSilver", &T::timeSilver);
  t.setting("timeGold", &T::timeGold);
}
