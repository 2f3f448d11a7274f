/*
 * Drops one stone at a time onto a row of places and ends the game by hits taken or stones
 * outlasted. StartGame begins a chain: NextRound picks a stone, StartFly animates it, and the end
 * of the fall calls StopFly by name, which scores the landing and starts the next round. The
 * character's moves run beside this chain, with walkerIsMove blocking a new move until
 * moveWalkerToComplete clears it. The two meet in StopFly, which measures how far the character is
 * from the landing point.
 */
#include "game/games/arcade/GameStonefall.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/behaviours/ObjectExplosion.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

void GameStonefall::Init() {
  engine::Object* w = findWithNameDeep(walkerName);
  walkerObj = w;
  walker = w ? w->getComponent<engine::ClipAnimation>() : nullptr;
  if (engine::ClipAnimation* anim = walker.get())
    if (engine::ClipAnimation::State* s = anim->current()) s->speed *= walkerAnimationRate;

  for (engine::Object* o : Lookups::sortedContainer(*this, itemsContainer)) {
    items.emplace_back(o);
    // Pushed together with items, so one index fits both lists. StartFly needs the stored value
    // because it overwrites the stone's scale on each fall.
    itemScales_.push_back(o->localScale());
  }
  // A child without the component still takes a slot, as an empty handle, which keeps the pairing
  // with the stones by index.
  for (engine::Object* o : Lookups::sortedContainer(*this, explosionsContainer))
    explosions.emplace_back(o->getComponent<ObjectExplosion>());
  rndPoints = Randomizer(static_cast<int>(sourcePoints.size()));
  rndItems = Randomizer(static_cast<int>(items.size()));

  // Ends as the smallest distance between neighbouring places, half of which is the hit radius in
  // StopFly. Places at x 0, 200 and 350 give 150, so a hit is anything closer than 75. With a
  // single place it stays at -1 and no landing counts as a hit.
  for (size_t k = 1; k < placePoints.size(); ++k) {
    const float d = (placePoints[k] - placePoints[k - 1]).length();
    if (explosionSize < 0 || d < explosionSize) explosionSize = d;
  }

  progressBar = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(countMax, 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  StarDisplay::initFails(*this, failCountMax);
  Menu::AttachTouchAction(&object(), "button-left", engine::bindWeak(this, &GameStonefall::onLeft));
  Menu::AttachTouchAction(&object(), "button-right", engine::bindWeak(this, &GameStonefall::onRight));

  if (!w || sourcePoints.empty() || placePoints.empty() || items.empty()) {
    engine::log::warningOnce(object().name() + ": GameStonefall needs its character \"" + walkerName +
                             "\", source and place points and stones under \"" + itemsContainer + "\"; nothing to play");
    inert_ = true;
    return;
  }
  // A time of 0 puts the character there at once; with five places it starts at index 2.
  moveWalkerTo(static_cast<int>(placePoints.size()) / 2, 0);
}

void GameStonefall::StartGame() {
  Game::StartGame();
  if (!inert_) NextRound();
}

void GameStonefall::onLeft() {
  if (!IsRunning()) return;
  moveWalkerTo(walkerPlaceIndex - 1, walkerMoveTime);
}

void GameStonefall::onRight() {
  if (!IsRunning()) return;
  moveWalkerTo(walkerPlaceIndex + 1, walkerMoveTime);
}

// A call during a move is dropped, not queued. The index is clamped, so a step past either end
// still runs a full-length move to the end place.
void GameStonefall::moveWalkerTo(int placeIndex, float dt) {
  engine::Object* w = walkerObj.get();
  if (walkerIsMove || !w || placePoints.empty()) return;
  walkerIsMove = true;
  placeIndex = std::clamp(placeIndex, 0, static_cast<int>(placePoints.size()) - 1);
  engine::log::info("moveWalkerTo " + std::to_string(placeIndex));
  if (dt <= 0) {
    moveWalkerToComplete(placeIndex);
    return;
  }
  const engine::Vec2 p = placePoints[static_cast<size_t>(placeIndex)];
  engine::AnimArgs args;
  args.time = dt;
  args.ease = engine::EaseType::linear;
  args.local = true;
  args.onComplete = "moveWalkerToComplete";
  args.onCompleteArg = placeIndex;
  args.onCompleteTarget = &object();
  engine::anim::moveTo(w, {p.x, p.y, w->position().z}, args);
  if (engine::ClipAnimation* anim = walker.get()) anim->play();
}

void GameStonefall::moveWalkerToComplete(int placeIndex) {
  engine::log::info("moveWalkerToComplete");
  engine::Object* w = walkerObj.get();
  if (!w || placeIndex < 0 || placeIndex >= static_cast<int>(placePoints.size())) return;
  const engine::Vec2 p = placePoints[static_cast<size_t>(placeIndex)];
  // Sets the exact place; for a move with no time, which skips the animation, this is the step
  // that moves the character.
  w->setPosition({p.x, p.y, w->position().z});
  walkerPlaceIndex = placeIndex;
  if (engine::ClipAnimation* anim = walker.get()) anim->stop();
  walkerIsMove = false;
}

void GameStonefall::NextRound() { StartFly(rndItems.GetRandom(), getFlyTime()); }

// Shrinks evenly from itemFlyTimeMax to itemFlyTimeMin as landings add up. With times 3 and 1 and
// a countMax of 20, the first stone takes 3 s, the eleventh 3 - 0.5 * 2 = 2 s and the twentieth
// 1.1 s. A countMax of 0 or less gives the shortest time.
float GameStonefall::getFlyTime() const {
  const float p = countMax > 0 ? std::min(static_cast<float>(countRound) / static_cast<float>(countMax), 1.0f) : 1.0f;
  return itemFlyTimeMax - p * (itemFlyTimeMax - itemFlyTimeMin);
}

void GameStonefall::StartFly(int itemIndex, float dt) {
  if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size())) return;
  engine::Object* stone = items[static_cast<size_t>(itemIndex)].get();
  if (!stone) {
    engine::log::warningOnce(object().name() + ": a stone has gone; no more stones fall");
    return;
  }
  stone->setActive(true);
  const int a = rndPoints.GetRandom();
  const engine::Vec2 src = sourcePoints[static_cast<size_t>(a)];
  // Sources pair with places by index, and surplus sources share the last place: with six sources
  // and five places, source 5 drops onto place 4.
  const engine::Vec2 place = placePoints[std::min(placePoints.size() - 1, static_cast<size_t>(a))];
  const engine::Vec3 s = itemScales_[static_cast<size_t>(itemIndex)];
  stone->setLocalScale(s * scaleFrom);
  engine::AnimArgs grow;
  grow.time = dt;
  grow.ease = engine::EaseType::linear;
  engine::anim::scaleTo(stone, s, grow);
  stone->setPosition({src.x, src.y, stone->position().z});
  engine::AnimArgs fall;
  fall.time = dt;
  fall.ease = engine::EaseType::easeInExpo;
  fall.onComplete = "StopFly";
  fall.onCompleteArg = itemIndex;
  fall.onCompleteTarget = &object();
  engine::anim::moveTo(stone, {place.x, place.y, 0}, fall);
}

void GameStonefall::StopFly(int itemIndex) {
  // A fall that ends when the game is not running is ignored, which also ends the chain of rounds.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size()) || !IsRunning()) return;
  engine::Object* stone = items[static_cast<size_t>(itemIndex)].get();
  if (!stone) return;
  // Copied before the stone goes back to the first source, since the explosion and the hit test
  // both need the landing point.
  engine::Vec3 landed = stone->position();
  ObjectExplosion* boom =
      itemIndex < static_cast<int>(explosions.size()) ? explosions[static_cast<size_t>(itemIndex)].get() : nullptr;
  if (boom) {
    boom->object().setPosition(landed);
    boom->Explode();
  } else {
    // Gone (it deleted itself after an earlier landing) or never there: the
    // stone still lands and still hits.
    engine::log::warningOnce(object().name() + ": stone " + stone->name() + " has no explosion; it lands without one");
  }
  const engine::Vec2 src = sourcePoints.front();
  stone->setPosition({src.x, src.y, stone->position().z});
  stone->setActive(false);

  engine::Object* w = walkerObj.get();
  if (w && explosionSize > 0) {
    // Depth is left out of the distance, and the character counts where it is now, even midway
    // between two places.
    const engine::Vec3 at = w->position();
    const float dx = at.x - landed.x, dy = at.y - landed.y;
    if (std::sqrt(dx * dx + dy * dy) < explosionSize * 0.5f) onDamage();
  }
  ++countRound;
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(countRound));
  // Tested before the win, so a last stone that brings the final hit loses the game.
  if (failCount >= failCountMax) {
    GameFail();
    return;
  }
  if (countRound < countMax) {
    NextRound();
    return;
  }
  GameWin(currStars(), "mistakes", failCount);
}

void GameStonefall::onDamage() {
  ++failCount;
  // This bar runs down: with 5 hits allowed and 2 taken it shows 3.
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
  StarDisplay::showTriesLeft(*this, failCountMax, failCount);
  SendMessage(onWrongMessage);
}

int GameStonefall::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameStonefall, game::Game, "GameStonefall") {
  using T = game::GameStonefall;
  t.setting("onWrongMessage", &T::onWrongMessage);
  t.setting("sourcePoints", &T::sourcePoints);
  t.setting("placePoints", &T::placePoints);
  t.setting("walkerName", &T::walkerName);
  t.setting("walkerMoveTime", &T::walkerMoveTime);
  t.setting("walkerAnimationRate", &T::walkerAnimationRate);
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("explosionsContainer", &T::explosionsContainer);
  t.setting("itemFlyTimeMin", &T::itemFlyTimeMin);
  t.setting("itemFlyTimeMax", &T::itemFlyTimeMax);
  t.setting("scaleFrom", &T::scaleFrom);
  t.setting("countMax", &T::countMax);
  t.setting("failCountMax", &T::failCountMax);
  // The onComplete strings above refer to these two names, so a rename has to be made in both
  // places.
  t.call("moveWalkerToComplete", &T::moveWalkerToComplete);
  t.call("StopFly", &T::StopFly);
}
