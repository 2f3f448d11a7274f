/*
 * Drops cones and decoys on a repeating timer and moves a walker between fixed places to catch
 * them. Init() sorts the things into two lists by the tag of their first child and takes the
 * walker's places from the cones. startRound() starts one random thing and schedules itself again.
 * A thing then ends in onCollision(), when it comes near the bag, or in onItemOut(), when its
 * animation finishes. Those two feed count and failCount, which decide the end of the level, the
 * delay between drops and whether help is shown.
 */
#include "game/games/arcade/GameCatchSishki.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/CollisionTriggers.h"
#include "game/behaviours/ObjectAnimator.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

namespace {
engine::Object* firstChild(const engine::Object* o) {
  return o && !o->children().empty() ? o->children().front() : nullptr;
}
}  // namespace

void GameCatchSishki::Init() {
  cross = findWithNameDeep("cross");
  arrow = findWithNameDeep("arrow");
  engine::Object* w = findWithNameDeep(walkerName);
  walker = w ? w->getComponent<ObjectAnimator>() : nullptr;
  for (engine::Object* thing : Lookups::sortedContainer(*this, itemsContainer)) {
    ObjectAnimator* anim = thing->getOrAddComponent<ObjectAnimator>();
    anim->onFinishActionId = engine::bindWeak(this, &GameCatchSishki::onItemOut);
    engine::Object* child = firstChild(thing);
    // The first child carries both the tag and the catch test, so a thing without one fits neither
    // list and stays switched off.
    if (!child) {
      engine::log::warningOnce(thing->name() + ": a falling thing needs a first child; it is left out");
      thing->setActive(false);
      continue;
    }
    if (child->tag() == itemsTag) {
      // Each cone adds one place: its own x at the walker's height and depth. onLeft() goes to the
      // lower index, so the container's order has to run from left to right for the buttons to
      // match.
      if (w) walkerPlaces.push_back({thing->position().x, w->position().y, w->position().z});
      itemsTarget.emplace_back(anim);
    } else {
      items.emplace_back(anim);
    }
    // The test sits on the child, so onCollision() looks things up by first child, while
    // onItemOut() gets the id of the thing itself.
    auto* near = child->getOrAddComponent<ObjectColliderRadius>();
    near->onCollision = engine::bindWeak(this, &GameCatchSishki::onCollision);
    near->targetName = catcherName;
    near->is2D = true;
    near->radius = catchDist;
    thing->setActive(false);
  }
  rnd = Randomizer(static_cast<int>(items.size()));
  rndTarget = Randomizer(static_cast<int>(itemsTarget.size()));
  if (!onFailAudio.empty()) rndFailAudio = Randomizer(static_cast<int>(onFailAudio.size()));
  // Starts in the middle: five places give index 2, and so do four. The zero time puts the walker
  // there at once.
  currPlaceIndex = static_cast<int>(walkerPlaces.size()) / 2;
  if (!walkerPlaces.empty()) walkerGoTo(walkerPlaces[static_cast<size_t>(currPlaceIndex)], 0);
  Menu::AttachTouchAction(&object(), "button-left", engine::bindWeak(this, &GameCatchSishki::onLeft));
  Menu::AttachTouchAction(&object(), "button-right", engine::bindWeak(this, &GameCatchSishki::onRight));
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(maxCount, 0);
  // This bar starts full and runs down with each miss, unlike the progress bar, which fills from
  // 0.
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  if (!walker.get() || itemsTarget.empty() || !findWithNameDeep(catcherName)) {
    engine::log::warningOnce(object().name() + ": GameCatchSishki needs its walker \"" + walkerName + "\" with an animator, "
                             "its bag \"" + catcherName + "\" and cones under \"" + itemsContainer + "\"; nothing to play");
    // Keeps startRound() from ever dropping a thing, so getRandomItem() can rely on at least one
    // cone.
    inert_ = true;
  } else if (items.empty()) {
    engine::log::warningOnce(object().name() + ": no decoys under \"" + itemsContainer + "\"; only cones fall");
  }
}

void GameCatchSishki::StartGame() {
  Game::StartGame();
  startRound();
}

// Falls evenly from maxDelay to minDelay as cones are caught. With 3, 1 and maxCount 15, no catch
// gives 3 s, five give about 2.33 s and fifteen give 1 s. A maxCount of 0 goes straight to
// minDelay and avoids the division.
float GameCatchSishki::getDelay() const {
  const float rate = maxCount > 0 ? std::min(1.0f, static_cast<float>(count) / static_cast<float>(maxCount)) : 1.0f;
  return maxDelay - rate * (maxDelay - minDelay);
}

// Each call plans the next without waiting for the thing to land, which is why several can be in
// the air. The chain ends at the first call that finds the game not running.
void GameCatchSishki::startRound() {
  if (!IsRunning() || inert_) return;
  if (ObjectAnimator* thing = getRandomItem()) {
    thing->object().setActive(true);
    // A caught thing was switched off partway down, so its animation has to be rewound before it
    // falls again.
    thing->setTime(0);
    thing->startPlay();
  }
  waitSeconds(getDelay(), [this] { startRound(); });
}

ObjectAnimator* GameCatchSishki::getRandomItem() {
  // An even chance between cone and decoy; with no decoys it is always a cone, which keeps the
  // empty list from being indexed.
  const bool cone = items.empty() || world().random().range(0.0f, 1.0f) > 0.5f;
  if (cone) {
    int i = rndTarget.GetRandom();
    // Draws again only once, so a repeat stays possible, as it must with a single cone.
    if (i == currItemIndex) i = rndTarget.GetRandom();
    currItemIndex = i;
    hideCross();
    if (helpRequired())
      if (engine::Object* a = arrow.get()) a->setActive(true);
    return itemsTarget[static_cast<size_t>(i)].get();
  }
  int i = rnd.GetRandom();
  if (i == currItemIndex) i = rnd.GetRandom();
  currItemIndex = i;
  ObjectAnimator* decoy = items[static_cast<size_t>(i)].get();
  if (helpRequired() && decoy) showCross(&decoy->object());
  if (engine::Object* a = arrow.get()) a->setActive(false);
  return decoy;
}

void GameCatchSishki::showCross(engine::Object* item) {
  engine::Object* c = cross.get();
  engine::Object* child = firstChild(item);
  // The default crossShowTime of -1 therefore turns the cross off altogether.
  if (crossShowTime <= 0 || !c || !child) return;
  engine::Vec3 p = child->position() + engine::Vec3{0, 0, -5};
  // The child's origin may lie away from its picture, so the collider's center shifts the mark.
  // Parenting it afterwards makes the cross fall along with the decoy.
  if (auto* box = child->getComponent<engine::BoxCollider>()) p = p + box->center;
  c->setPosition(p);
  c->setParent(child, true);
  c->setActive(true);
  waitSeconds(crossShowTime, [this] { hideCross(); });
}

void GameCatchSishki::hideCross() {
  if (engine::Object* c = cross.get()) c->setActive(false);
}

int GameCatchSishki::getParentIndex(const std::vector<engine::Handle<ObjectAnimator>>& list, const engine::Object* child) {
  if (!child) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (ObjectAnimator* a = list[i].get(); a && firstChild(&a->object()) == child) return static_cast<int>(i);
  return -1;
}

// Matches the listed object itself, not its first child as the overload above does.
int GameCatchSishki::getParentIndex(const std::vector<engine::Handle<ObjectAnimator>>& list, int64_t id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (ObjectAnimator* a = list[i].get(); a && static_cast<int64_t>(a->object().id()) == id) return static_cast<int>(i);
  return -1;
}

void GameCatchSishki::onCollision(engine::Object* child) {
  if (!IsRunning() || !child) return;
  if (getParentIndex(itemsTarget, child) >= 0) {
    ++count;
    if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
    if (count < maxCount) {
      playAudio(onCatchAudio);
    } else {
      GameWin(currStars(), "mistakes", failCount);
      started = false;
    }
    // Switches off the whole thing, not just the child that was hit; startRound() turns it on
    // again when it is next drawn.
    child->parent()->setActive(false);
    return;
  }
  if (getParentIndex(items, child) >= 0) {
    child->parent()->setActive(false);
    // A caught decoy costs only a sound: failCount grows from dropped cones alone.
    if (!onFailAudio.empty()) playAudio(onFailAudio[static_cast<size_t>(rndFailAudio.GetRandom())]);
  }
}

void GameCatchSishki::onItemOut(int64_t id) {
  // A decoy that reaches the end is no miss, yet the sound below plays for both kinds.
  if (getParentIndex(itemsTarget, id) >= 0) onFail();
  playAudio(onOutAudio);
}

void GameCatchSishki::onFail() {
  if (!IsRunning()) return;
  ++failCount;
  // Shows the misses still allowed: with maxFailCount 5, the second miss sets the bar to 3.
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  if (failCount >= maxFailCount) {
    GameFail();
    started = false;
  }
}

void GameCatchSishki::onLeft() {
  if (isMoving || !IsRunning() || walkerPlaces.empty()) return;
  // At the edge the index stays put, but the walk to the same place still runs and blocks input
  // for moveTime.
  currPlaceIndex = std::max(0, currPlaceIndex - 1);
  walkerGoTo(walkerPlaces[static_cast<size_t>(currPlaceIndex)], moveTime);
}

void GameCatchSishki::onRight() {
  if (isMoving || !IsRunning() || walkerPlaces.empty()) return;
  currPlaceIndex = std::min(static_cast<int>(walkerPlaces.size()) - 1, currPlaceIndex + 1);
  walkerGoTo(walkerPlaces[static_cast<size_t>(currPlaceIndex)], moveTime);
}

void GameCatchSishki::walkerGoTo(engine::Vec3 pos, float dt) {
  ObjectAnimator* w = walker.get();
  if (!w) return;
  // Returns without setting isMoving, because no tween would follow to clear it.
  if (dt <= 0) {
    w->object().setPosition(pos);
    return;
  }
  isMoving = true;
  w->startPlay();
  engine::AnimArgs args;
  args.time = dt;
  args.ease = engine::EaseType::linear;
  args.onComplete = "walkerGoToComplete";
  // The tween runs on the walker, but the completion method belongs to this game, so the target
  // must be named.
  args.onCompleteTarget = &object();
  engine::anim::moveTo(&w->object(), pos, args);
}

void GameCatchSishki::walkerGoToComplete() {
  isMoving = false;
  if (ObjectAnimator* w = walker.get()) w->stopPlay();
}

int GameCatchSishki::currStars() { return StarRules::byMistakes(failCount, maxFailCount, StarRules::OneStar::UpToMax); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCatchSishki, game::Game, "GameCatchSishki") {
  using T = game::GameCatchSishki;
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("itemsTag", &T::itemsTag);
  t.setting("walkerName", &T::walkerName);
  t.setting("catcherName", &T::catcherName);
  t.setting("catchDist", &T::catchDist);
  t.setting("maxDelay", &T::maxDelay);
  t.setting("minDelay", &T::minDelay);
  t.setting("moveTime", &T::moveTime);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("crossShowTime", &T::crossShowTime);
  t.setting("onCatchAudio", &T::onCatchAudio);
  t.setting("onOutAudio", &T::onOutAudio);
  t.setting("onFailAudio", &T::onFailAudio);
  // Looked up by the text given in walkerGoTo(). Without a match isMoving would stay set and the
  // walker would take no more steps.
  t.call("walkerGoToComplete", &T::walkerGoToComplete);
}
