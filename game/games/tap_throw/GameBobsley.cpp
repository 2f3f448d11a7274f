/*
 * Runs a ride in which push and ride inputs drive one physics body until the distance is covered
 * or the injuries use up the limit. Init finds the rider, wires the buttons and contact callbacks
 * and builds the hills; without a rider or tiles it sets inert_, and updates and inputs then
 * return at once. Each update moves the hills, tests for the win, then lets updateState choose
 * clip, sound and injury from isPushing and the velocity. Contacts change failCount separately,
 * while currStars reads the fail bar, not failCount.
 */
#include "game/games/tap_throw/GameBobsley.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/tap_throw/GameBobsley_Rider.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
// With the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// Eases the limits by simpleRate and has to run before buildHills, which copies maxDist. At r = 1
// a limit of 30 becomes 32, a failSpeed of 0.2 becomes 0.1 and a maxDist of 1000 becomes 600.
void GameBobsley::correctParams() {
  const float r = simpleRate(3);
  maxFailCount = roundEven(maxFailCount + 2 * r);
  failSpeed = failSpeed * (1 - 0.5f * r);
  maxDist = roundEven(maxDist * (1 - 0.4f * r));
}

int GameBobsley::failCount2Stars() const { return roundEven(failCount * 2 / 3); }

void GameBobsley::Init() {
  correctParams();
  Object* rider = takeRider();
  if (!rider) {
    engine::log::warningOnce(object().name() + ": no rider \"" + runnerName + "\" with a rigid body; the ride does nothing");
    inert_ = true;
    return;
  }
  if (!runnerExplosion)
    engine::log::warningOnce(object().name() + ": the rider has no hurt marker \"" + runnerExplosionName + "\"");
  initBars(static_cast<float>(failCount2Stars()));

  buttonRide = findWithNameDeep("button-up");
  buttonPush = findWithNameDeep("button-down");
  if (Object* b = buttonRide.get()) Menu::attachTapAction(b, engine::bindWeak(this, &GameBobsley::onRide));
  else engine::log::warningOnce(object().name() + ": no button \"button-up\"");
  if (Object* b = buttonPush.get()) Menu::attachTapAction(b, engine::bindWeak(this, &GameBobsley::onPush));
  else engine::log::warningOnce(object().name() + ": no button \"button-down\"");
  helper = world().findWithTag("HELPER");

  auto* forward = rider->getOrAddComponent<GameBobsley_Rider>();
  forward->onEnter = engine::bindWeak(this, &GameBobsley::onRunnerCollisionEnter);
  forward->onExit = engine::bindWeak(this, &GameBobsley::onRunnerCollisionExit);

  if (!buildHills()) inert_ = true;
}

bool GameBobsley::buildHills() {
  engine::Object* rider = runner.get() ? &runner.get()->object() : nullptr;
  const int dist = maxDist;
  // The result climbs from 2 at the start to last at half the distance and is capped there. With
  // dist 1000, d 250 and last 10, p is 0.5 and the result is 5 + 2 = 7. A dist of zero or less
  // counts as fully advanced.
  const bool built = hills.build(*this, hillsContainer, hillsWidth, rider, [dist](float d, int last) {
    const float p = dist > 0 ? std::min(1.0f, 2 * d / static_cast<float>(dist)) : 1.0f;
    return std::min(last, roundEven(p * static_cast<float>(last) + 2));
  });
  // Without a tile to draw the hills would never be made: no ride at all.
  if (!built) engine::log::warning(object().name() + ": no hill tiles under \"" + hillsContainer + "\"; the ride does nothing");
  return built;
}

float GameBobsley::distance() const { return hills.distance(); }

void GameBobsley::StartGame() {
  Game::StartGame();
  if (!inert_) wakeRider();
}

void GameBobsley::Update_This() {
  if (inert_) return;
  engine::Rigidbody* body = runner.get();
  if (!body || !hills.container.get()) return;
  // The hills follow the rider, also after the end.
  hills.follow(body->object(), runnerStartPos);
  if (!IsRunning()) return;

  const float dist = distance();
  if (ProgressBar* bar = progress.get()) bar->SetCount(dist);
  // The win is tested before this frame's fall is added, so reaching the distance beats an injury
  // in the same frame.
  if (dist >= static_cast<float>(maxDist)) {
    GameWin(currStars(), "injuries", roundEven(failCount));
    return;
  }
  hills.feed();
  updateState();
  keepUpright();
  Object* marker = runnerExplosion.get();
  // The flag is cleared each time it is seen and a lasting fall raises it again every frame, so
  // the marker goes off in the first frame that does not raise it.
  if (doFail) {
    doFail = false;
    if (marker) marker->setActive(true);
    if (ProgressBar* bar = progressFail.get()) bar->SetCount(maxFailCount - failCount);
    if (interFace) interFace->SetProgressCircle(maxFailCount, roundEven(maxFailCount - failCount));
    if (currStars() <= 0) GameFail();
  } else if (marker) {
    marker->setActive(false);
  }
}

void GameBobsley::onRide() {
  if (!IsRunning() || inert_) return;
  runnerDown(true);
  isPushing = false;
}

void GameBobsley::onPush() {
  if (!IsRunning() || inert_) return;
  runnerDown(false);
  isPushing = true;
}

void GameBobsley::onKeyboardUp() { onRide(); }
void GameBobsley::onKeyboardDown() { onPush(); }

// Called every frame, so it compares the address of the clip setting and starts a clip only when
// the choice changes.
void GameBobsley::startClip(const engine::ClipRef& clip) {
  if (currClip == &clip) return;
  currClip = &clip;
  if (engine::Rigidbody* body = runner.get()) Game::setAnimation(&body->object(), clip);
}

// Plays again when the sound has run out or the state differs. currState changes only here, after
// the empty check, and the hint logic in updateState reads it.
void GameBobsley::startAudio(const std::vector<engine::SoundRef>& clips, State state) {
  if (IsAudioPlaying() && state == currState) return;
  if (clips.empty()) return;
  playAudio(clips);
  currState = state;
}

void GameBobsley::updateState() {
  engine::Rigidbody* body = runner.get();
  const Vec3 v = body->velocity();
  // The slope is the angle from the horizontal whatever the direction: a velocity of (-200, -150)
  // gives about 37 degrees. With runnerMaxSpeed 500 that is a fall while pushing, as 37 > 30 and
  // 150 > 100.
  const float slope = std::atan2(std::fabs(v.y), std::fabs(v.x)) * kRadToDeg;
  if (!isPushing) {
    startClip(clipRide);
    startAudio(audioRide, State::RIDE);
  } else if (v.y < 0 && slope > 30 && std::fabs(v.y) > runnerMaxSpeed / 5) {
    startClip(clipFall);
    startAudio(audioFall, State::FALL);
    doFail = true;
    // Injury grows with time, not frames: at a failSpeed of 0.2, five seconds of falling add 1.
    failCount += static_cast<float>(world().deltaTime()) * failSpeed;
  } else {
    startClip(clipPush);
    startAudio(audioPush, State::PUSH);
  }
  Object* hint = helper.get();
  if (!hint) return;
  auto placeAt = [&](Object* button) {
    if (!button) return;
    Vec3 p = hint->position();
    p.x = button->position().x;
    hint->setPosition(p);
  };
  // helperState remembers which button the hint was last set for, so the hint is moved once per
  // change and not every frame. Only its x follows the button; it keeps its own height.
  if (v.y >= 0 && currState != State::PUSH && helperState != State::PUSH) {
    hint->setActive(true);
    placeAt(buttonPush.get());
    helperState = State::PUSH;
  } else if (v.y < 0 && currState == State::RIDE) {
    helperState = State::RIDE;
    hint->setActive(false);
  } else if (v.y < 0 && currState != State::RIDE && helperState != State::RIDE) {
    hint->setActive(true);
    placeAt(buttonRide.get());
    helperState = State::RIDE;
  }
}

// The rider also reports contact-stay steps here, so judgeContact decides which reports count. A
// bonus cannot take failCount below zero: 0.4 becomes 0.
void GameBobsley::onRunnerCollisionEnter(const engine::Contact& c) {
  switch (judgeContact(c)) {
    case Touch::Bonus: failCount = std::max(0.0f, failCount - 1); break;
    case Touch::Obstacle: failCount += 1; break;
    case Touch::Nothing: break;
  }
}

void GameBobsley::onRunnerCollisionExit(const engine::Contact& c) { leaveContact(c); }

// Derives the injuries from what the fail bar still holds. With a limit of 30, none gives 3 stars,
// 1 gives 2, 2 to 29 give 1 and 30 gives 0, which Update_This turns into a fail. Without a bar the
// answer is 3.
int GameBobsley::currStars() {
  if (!progressFail.get()) return 3;
  const int n = roundEven(maxFailCount - progressFail->GetCount());
  if (n <= 0) return 3;
  if (n == 1) return 2;
  if (n < maxFailCount) return 1;
  return 0;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameBobsley_Rider, engine::Component, "GameBobsley_Rider") {}

// Lists only the settings this class declares; maxFailCount is inherited and merely gets its
// default of 30 in the constructor.
ENGINE_COMPONENT_NAMED(game::GameBobsley, game::HillRideGame, "GameBobsley") {
  using T = game::GameBobsley;
  t.setting("clipPush", &T::clipPush);
  t.setting("clipRide", &T::clipRide);
  t.setting("clipFall", &T::clipFall);
  t.setting("audioPush", &T::audioPush);
  t.setting("audioRide", &T::audioRide);
  t.setting("audioFall", &T::audioFall);
  t.setting("failSpeed", &T::failSpeed);
}
