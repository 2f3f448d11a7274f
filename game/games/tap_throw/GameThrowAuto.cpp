/*
 * Runs the game as a chain of callbacks. StartGame or the start message leads to Restart, which
 * clears the counts and calls Prepare; that clones the next item onto the current launcher and
 * plays its clip, whose end leads to ThrowItem. The flight then reports to onTarget, onTargetBack
 * or onFloor, and onThrowComplete books the result and either prepares the next throw or ends the
 * game. The sum okCount + failCount doubles as the index of the next template. Init has to run
 * first, since it fills the lists the rest reads.
 */
#include "game/games/tap_throw/GameThrowAuto.h"

#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviours/ObjectAnimator.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/tap_throw/SlingParts.h"

namespace game {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180;
constexpr const char* kThrowOutTag = "THROWN-OUT";

// Named in the scene; the clip animation loads it when it is created, which may come after the game's set-up.
bool hasWindUpClip(engine::Object* launcher) {
  auto* anim = launcher->getComponent<engine::ClipAnimation>();
  return anim && !anim->clip.empty();
}
}  // namespace

void GameThrowAuto::Init() {
  engine::log::info("INIT");
  for (engine::Object* proto : Lookups::sortedContainer(*this, itemProtoSetName)) itemProtos.emplace_back(proto);
  // One bad name stops the whole game: inert_ is set, but the loop goes on so that the later names
  // are checked as well.
  for (const std::string& name : launcherNames) {
    engine::Object* l = findWithNameDeep(name);
    if (!l) {
      engine::log::warningOnce(object().name() + ": no launcher \"" + name + "\"");
      inert_ = true;
      continue;
    }
    if (!hasWindUpClip(l) || !findWithNameDeep(l, catapultName) || !findWithNameDeep(l, itemPlaceName)) {
      // Without its clip nothing would ever be thrown; without its places nothing placed.
      engine::log::warningOnce(object().name() + ": launcher \"" + name + "\" lacks its wind-up clip, \"" +
                               catapultName + "\" or \"" + itemPlaceName + "\"; nothing is thrown");
      inert_ = true;
    }
    // A launcher that lacks a part is still listed; it is inert_ that keeps Prepare from using it.
    launchers.emplace_back(l);
  }
  if (launchers.empty()) engine::log::warningOnce(object().name() + ": no launchers; nothing is thrown");
  if (itemProtos.empty()) engine::log::warningOnce(object().name() + ": no item templates; nothing is thrown");
  if (launchers.empty() || itemProtos.empty()) inert_ = true;
  for (const std::string& name : progressBarNames)
    if (ProgressBar* bar = Lookups::bar(*this, name)) {
      // One step of the bar stands for one item template, whether it is hit or missed.
      bar->Init(static_cast<int>(itemProtos.size()), 0);
      progressBars.emplace_back(bar);
    }
  catapult = findWithNameDeep(catapultName);
  randomThrowAudio = Randomizer(static_cast<int>(audioOnThrow.size()));
  randomTargetAudio = Randomizer(static_cast<int>(audioOnTarget.size()));
  randomLostAudio = Randomizer(static_cast<int>(audioOnLost.size()));
  StarDisplay::initFails(*this, maxFailCount);
  // This has to come after the list is filled, as an empty list gives -1. With launchersQueue the
  // index still stands at -1 here, so the first pick is launcher 0.
  currLauncherIndex = getRandomLauncherIndex();
}

void GameThrowAuto::StartGame() {
  engine::log::info("StartGame");
  Game::StartGame();
  Restart();
}

int GameThrowAuto::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

void GameThrowAuto::CatchMessage_This(const std::string& message) {
  // An empty messageToStart switches this off. Otherwise the message can restart the game in the
  // middle of a throw, and Prepare then deletes the item left over.
  if (!messageToStart.empty() && message == messageToStart) Restart();
}

void GameThrowAuto::Restart() {
  engine::log::info("--- GAME RESTART --");
  okCount = 0;
  failCount = 0;
  for (auto& h : progressBars)
    if (ProgressBar* bar = h.get()) bar->Reset();
  Prepare();
}

engine::Object* GameThrowAuto::launcher(int i) const {
  // The -1 that stands for no launcher ends as null here, so callers need to test only the
  // pointer.
  return i >= 0 && i < static_cast<int>(launchers.size()) ? launchers[i].get() : nullptr;
}

int GameThrowAuto::getRandomLauncherIndex() {
  const int n = static_cast<int>(launchers.size());
  if (n == 0) return -1;
  // With three launchers the queue runs 0, 1, 2 and back to 0, while the random pick may give the
  // same launcher twice running.
  if (launchersQueue) return currLauncherIndex + 1 >= n ? 0 : currLauncherIndex + 1;
  return world().random().below(n);
}

void GameThrowAuto::Prepare() {
  if (inert_ || HasEnded()) return;
  engine::Object* l = launcher(currLauncherIndex);
  if (!l) return;
  engine::log::info("-- GAME PREPARE -- " + l->name());
  // Init looked for a catapult without regard to the launcher; from here on it is the current
  // launcher's own, which ThrowItem and throwVelocity read.
  catapult = findWithNameDeep(l, catapultName);
  engine::Object* place = findWithNameDeep(l, itemPlaceName);
  if (engine::Object* old = throwItem_.get()) Delete(old);
  throwItem_.reset();
  // Hits and misses both use up a template: after two hits and one miss the next item is
  // itemProtos[3].
  const int n = okCount + failCount;
  engine::Object* proto = n < static_cast<int>(itemProtos.size()) ? itemProtos[n].get() : nullptr;
  engine::Object* item = proto ? world().clone(proto, place) : nullptr;
  if (item) {
    item->setLocalPosition({});
    item->setActive(true);
    RedrawSprite(item);
    SetAlpha(item, 1);
    throwItem_ = item;
  }
  ObjectAnimator* animator = l->getOrAddComponent<ObjectAnimator>();
  catapultAnimator = animator;
  // The callback holds a handle and not the bare pointer, so a clip that ends after the game is
  // gone does nothing.
  animator->onFinishAction = [h = engine::Handle<GameThrowAuto>(this)] {
    if (GameThrowAuto* game = h.get()) game->onWindUpEnd();
  };
  // Set before the clip starts, so that its end is taken for a throw.
  windingUp = true;
  animator->startPlay();
}

void GameThrowAuto::onWindUpEnd() {
  // The launcher's clip also ends after its return: only a wind-up throws.
  if (!windingUp) return;
  // Cleared first, because ThrowItem plays the same animator backwards and the end of that play
  // must find it false.
  windingUp = false;
  ThrowItem();
}

engine::Vec3 GameThrowAuto::throwVelocity() {
  engine::Random& r = world().random();
  const float a = r.range(catapultMinAngle, catapultMaxAngle) * kDegToRad;
  const float s = r.range(catapultMinSpeed, catapultMaxSpeed);
  engine::Object* c = catapult.get();
  // A catapult right of x = 0 throws to the left, any other to the right. At 30 degrees and speed
  // 100, one at x = 200 gives about (-86.6, 50, 0).
  const float h = c && c->position().x > 0 ? -1.0f : 1.0f;
  return {s * h * std::cos(a), s * std::sin(a), 0};
}

void GameThrowAuto::ThrowItem() {
  timeThrowStart = world().time();
  engine::log::info("--- GAME THROW --- " + std::to_string(timeThrowStart));
  engine::Object* item = throwItem_.get();
  engine::Object* c = catapult.get();
  if (item && c && !HasEnded()) {
    // Prepare hung the item on the launcher's place; it has to leave that parent, or the
    // launcher's way back would carry it along.
    item->setParent(&object(), true);
    item->setPosition(c->position());
    if (!item->getComponent<engine::Rigidbody>()) {
      // Moved by its flight, never by the physics.
      auto* body = item->addComponent<engine::Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
      body->freezePositionZ = body->freezeRotationX = body->freezeRotationY = true;
    }
    ObjectBallistic* flight = item->addComponent<ObjectBallistic>();
    flight->velocity = throwVelocity();
    // The floor is measured from the game object: with the object at y = 100, a floorY of -300
    // puts it at -200.
    flight->floorY = object().position().y + floorY;
    flight->targetName = targetName;
    flight->onTargetAction = engine::bindWeak(this, &GameThrowAuto::onTarget);
    flight->onFloorAction = engine::bindWeak(this, &GameThrowAuto::onFloor);
    flight->g = g;
    flight->targetRadius = targetRadius;
    flight->startOnAwake = true;
    SlingParts::spin(*item, 4, 5, true);
    playFrom(audioOnThrow, randomThrowAudio);
  }
  // The launcher goes back: its clip backwards from the end.
  if (ObjectAnimator* animator = catapultAnimator.get()) {
    animator->setSpeed(-1);
    animator->startPlay();
  }
}

void GameThrowAuto::ThrowItemBack(bool throwOut) {
  engine::Object* item = throwItem_.get();
  ObjectBallistic* flight = item ? item->getComponent<ObjectBallistic>() : nullptr;
  engine::Object* to = launcher(currLauncherIndex);
  if (!flight || !to) return;
  // The time since ThrowItem, which is how long the item was on its way to the target.
  const float dt = static_cast<float>(world().time() - timeThrowStart);
  engine::log::info("--- GAME THROW BACK --- velocity=" + std::to_string(flight->velocity.x) + "," +
                    std::to_string(flight->velocity.y) + " dt=" + std::to_string(dt));
  if (throwOut) {
    // The caller books this hit itself, so the flight must report nothing more.
    flight->onTargetAction = nullptr;
    flight->onFloorAction = nullptr;
    const float gx = object().position().x;
    const engine::Vec3 p = to->position();
    // The aim lies 1000 units beyond the launcher, away from the game object. With both at the
    // same x, side is 0 and the aim is the launcher's own place.
    const float side = p.x > gx ? 1.0f : (p.x < gx ? -1.0f : 0.0f);
    // Aimed at a point with no target object: a tag nothing carries keeps the
    // flight going, so only the floor ends it.
    flight->targetName.clear();
    flight->targetTag = kThrowOutTag;
    flight->Throw(p + engine::Vec3{1000 * side, 0, 0}, dt);
  } else {
    // From now on meeting the target means arriving at the launcher, so the hit is booked by
    // onTargetBack. Falling to the floor on the way still books a miss.
    flight->onTargetAction = engine::bindWeak(this, &GameThrowAuto::onTargetBack);
    flight->onFloorAction = engine::bindWeak(this, &GameThrowAuto::onFloor);
    flight->Throw(to, dt);
  }
  engine::log::info("velocity=" + std::to_string(flight->velocity.x) + "," + std::to_string(flight->velocity.y));
}

void GameThrowAuto::onTarget(int64_t /*id*/) {
  if (HasEnded()) return;
  // Picked before ThrowItemBack, which aims at the new launcher. A miss picks none, so the same
  // launcher throws again after it.
  currLauncherIndex = getRandomLauncherIndex();
  playFrom(audioOnTarget, randomTargetAudio);
  if (goBack) {
    // Of five items the first four fly back and are booked on arrival. At the fifth, 4 < 4 fails:
    // no further throw follows, so it is booked at once.
    if (okCount + failCount < static_cast<int>(itemProtos.size()) - 1) {
      ThrowItemBack(false);
      return;
    }
    ThrowItemBack(true);
    // This has to come before onThrowComplete, which deletes whatever throwItem_ still holds.
    throwItem_.reset();  // flies out on its own and stays
  }
  onThrowComplete(1, 0);
  // Sent after the booking, so by now the next item may be prepared or the game over.
  if (!onHitMessage.empty()) SendMessage(onHitMessage);
}

void GameThrowAuto::onTargetBack(int64_t /*id*/) {
  if (HasEnded()) return;
  playFrom(audioOnTarget, randomTargetAudio);
  onThrowComplete(1, 0);
  if (!onHitMessage.empty()) SendMessage(onHitMessage);
}

void GameThrowAuto::onFloor() {
  if (HasEnded()) return;
  playFrom(audioOnLost, randomLostAudio);
  onThrowComplete(0, 1);
  if (!onMissMessage.empty()) SendMessage(onMissMessage);
}

void GameThrowAuto::onThrowComplete(int dOk, int dFail) {
  // Read before the counts change: it is the index of the throw just finished, and of its template
  // for the bars.
  const int n = okCount + failCount;
  SlingParts::book(progressBars, n, dOk, dFail, n < static_cast<int>(itemProtos.size()) ? itemProtos[n].get() : nullptr);
  okCount += dOk;
  failCount += dFail;
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  if (engine::Object* item = throwItem_.get()) Delete(item);
  throwItem_.reset();
  // Misses are tested before the items left. With five items and a limit of 3, two hits and two
  // misses followed by a miss on the last item lose the game.
  if (failCount >= maxFailCount) {
    GameFail();
    return;
  }
  if (okCount + failCount < static_cast<int>(itemProtos.size())) {
    Prepare();
    return;
  }
  GameWin(currStars(), "missed", failCount);
}

void GameThrowAuto::playFrom(const std::vector<engine::SoundRef>& clips, Randomizer& bag) {
  if (clips.empty()) return;
  const int i = bag.GetRandom();
  if (i >= 0 && i < static_cast<int>(clips.size())) playAudio(clips[i]);
}

}  // namespace game

// Only settings are registered; the counts, the launcher index and the handles are run state that
// Init, Restart and Prepare set up.
ENGINE_COMPONENT_NAMED(game::GameThrowAuto, game::Game, "GameThrowAuto") {
  using T = game::GameThrowAuto;
  t.setting("audioOnThrow", &T::audioOnThrow);
  t.setting("audioOnTarget", &T::audioOnTarget);
  t.setting("audioOnLost", &T::audioOnLost);
  t.setting("onHitMessage", &T::onHitMessage);
  t.setting("onMissMessage", &T::onMissMessage);
  t.setting("targetName", &T::targetName);
  t.setting("launcherNames", &T::launcherNames);
  t.setting("launchersQueue", &T::launchersQueue);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("itemProtoSetName", &T::itemProtoSetName);
  t.setting("catapultMinSpeed", &T::catapultMinSpeed);
  t.setting("catapultMaxSpeed", &T::catapultMaxSpeed);
  t.setting("catapultMinAngle", &T::catapultMinAngle);
  t.setting("catapultMaxAngle", &T::catapultMaxAngle);
  t.setting("targetRadius", &T::targetRadius);
  t.setting("floorY", &T::floorY);
  t.setting("g", &T::g);
  t.setting("goBack", &T::goBack);
  t.setting("progressBarNames", &T::progressBarNames);
}
