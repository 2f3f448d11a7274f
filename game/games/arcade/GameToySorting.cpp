/*
 * Drives timed rounds in which a walker has to reach and take the tagged toy. StartRound() opens
 * each round, and roundComplete tells it how the previous one ended: still false means a miss. It
 * is called by StartGame(), by Update_This() when the time is up, and by onTake() once a
 * successful take has played out. walkerState keeps moves and takes apart, and while it is TAKE
 * the timeout is held back. mixChilds() undoes what the last pick did to a toy before it shuffles
 * the block.
 */
#include "game/games/arcade/GameToySorting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/ClipLengths.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

void GameToySorting::Init() {
  engine::Object* w = findWithNameDeep(walkerName);
  walker = w ? w->getComponent<ObjectAnimationPlayer>() : nullptr;
  SetWalkerState(StateType::IDLE);
  for (engine::Object* b : Lookups::sortedContainer(*this, itemsContainer)) {
    b->setActive(false);
    itemBlocks.emplace_back(b);
  }
  rnd = Randomizer(static_cast<int>(itemBlocks.size()));
  Menu::AttachTouchAction(&object(), "button-left", engine::bindWeak(this, &GameToySorting::onLeft));
  Menu::AttachTouchAction(&object(), "button-right", engine::bindWeak(this, &GameToySorting::onRight));
  Menu::attachTapAction(&object(), "button-take", engine::bindWeak(this, &GameToySorting::onTake));
  progressTime = Lookups::bar(*this, "PROGRESS-TIME");
  progressBar = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(maxCount, 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  if (!w || itemBlocks.empty()) {
    engine::log::warningOnce(object().name() + ": GameToySorting needs its walker \"" + walkerName + "\" and blocks under \"" +
                             itemsContainer + "\"; nothing to play");
    // With this set StartRound() never sets startRoundTime, so Update_This() stays idle too.
    inert_ = true;
  }
}

void GameToySorting::StartGame() {
  // The base goes first because StartRound() returns at once while the game is not running.
  Game::StartGame();
  StartRound();
}

void GameToySorting::SetWalkerState(StateType state) {
  walkerState = state;
  if (ObjectAnimationPlayer* p = walker.get()) p->Play(static_cast<int>(state));
}

engine::Object* GameToySorting::shownBlock() const {
  if (currIndex < 0 || currIndex >= static_cast<int>(itemBlocks.size())) return nullptr;
  return itemBlocks[static_cast<size_t>(currIndex)].get();
}

// The time shrinks evenly with the picks made, not with the rounds played. With the defaults it is
// 1 + 10 = 11 s at count 0 and 1 + 3 = 4 s at count 9, the last pick needed; a maxCount of 1 keeps
// the longest time and avoids dividing by zero.
float GameToySorting::getShowTime() const {
  const float rate = maxCount > 1 ? std::min(1.0f, static_cast<float>(count) / static_cast<float>(maxCount - 1)) : 0.0f;
  return inOutTime + maxShowTime + rate * (minShowTime - maxShowTime);
}

void GameToySorting::StartRound() {
  if (!IsRunning() || inert_) return;
  // roundComplete starts out true, so the first round costs no miss.
  if (!roundComplete) {
    ++failCount;
    if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
    StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
    playAudio(failAudio);
  }
  if (failCount < maxFailCount) {
    currIndex = rnd.GetRandom();
    for (size_t i = 0; i < itemBlocks.size(); ++i)
      if (engine::Object* b = itemBlocks[i].get()) b->setActive(static_cast<int>(i) == currIndex);
    if (engine::Object* block = shownBlock()) {
      // The shuffle comes before the fade-in because it stops animations on the toys and moves
      // them.
      mixChilds(block);
      SetAlpha(block, 0);
      engine::AnimArgs args;
      args.time = inOutTime;
      engine::anim::fadeTo(block, 1, args);
    }
    const float show = getShowTime();
    startRoundTime = world().time();
    nextRoundTime = startRoundTime + show;
    // Only the bar's range is rounded; the deadline keeps the exact time.
    const int n = static_cast<int>(std::nearbyint(show));
    if (ProgressBar* bar = progressTime.get()) bar->Init(n, static_cast<float>(n));
  } else {
    GameFail();
    finished = true;
  }
  roundComplete = false;
}

// Puts the tagged toy into a random slot by swapping it with the toy there. The slots are the
// toys' places from left to right, sorted in a copy of the child list: with A, B and tagged T in a
// row and slot 0 drawn, the row becomes T, B, A.
void GameToySorting::mixChilds(engine::Object* block) {
  std::vector<engine::Object*> kids = block->children();
  if (kids.empty()) return;
  std::stable_sort(kids.begin(), kids.end(),
                   [](engine::Object* a, engine::Object* b) { return a->localPosition().x < b->localPosition().x; });
  for (size_t i = 0; i < kids.size(); ++i) {
    // A pick-up animation still running would go on moving the toy after its place is set.
    engine::anim::stop(kids[i]);
    if (kids[i]->tag() == itemTag && kids.size() > 1) {
      engine::Vec3 p = kids[i]->localPosition();
      // A picked toy has flown upwards, so it takes its height back from a neighbour: the second
      // toy if it is first in the row, the first toy otherwise.
      p.y = kids[i == 0 ? 1 : 0]->localPosition().y;
      kids[i]->setLocalPosition(p);
    }
  }
  if (!rndItemMade) {
    rndItem = Randomizer(static_cast<int>(kids.size()));
    rndItemMade = true;
  }
  const int last = static_cast<int>(kids.size()) - 1;
  // The randomizer is sized by the first block mixed, so a later block with fewer toys needs the
  // cap to stay in range.
  int b = std::min(rndItem.GetRandom(), last);
  // A slot equal to the last one is drawn again once, and the second draw stands even if it
  // repeats.
  if (b == lastNItem) b = std::min(rndItem.GetRandom(), last);
  lastNItem = b;
  engine::Object* tagged = nullptr;
  for (engine::Object* k : kids)
    if (k->tag() == itemTag) {
      tagged = k;
      break;
    }
  if (!tagged) {
    engine::log::warningOnce(block->name() + ": no toy tagged \"" + itemTag + "\"; nothing in it can be picked");
    return;
  }
  engine::Object* other = kids[static_cast<size_t>(b)];
  if (other == tagged) return;
  const engine::Vec3 a = tagged->localPosition();
  tagged->setLocalPosition(other->localPosition());
  other->setLocalPosition(a);
  engine::log::info("move " + tagged->name() + " to " + other->name());
}

// Signed distance along x to the closest toy strictly on the side of dir, or 0 if there is none.
// With the walker at 100 and toys at 0, 100, 250 and 400, right gives 150 and left gives -100; the
// toy at the walker's own x is skipped, or it could never step away.
float GameToySorting::getDV(int dir) const {
  engine::Object* block = shownBlock();
  engine::Object* w = walker.get() ? &walker->object() : nullptr;
  if (!block || !w) return 0;
  const float wx = w->position().x;
  float best = 0;
  float bestAbs = std::numeric_limits<float>::max();
  for (engine::Object* k : block->children()) {
    const float dx = k->position().x - wx;
    if (dx == 0 || (dir < 0) != (dx < 0)) continue;
    if (std::abs(dx) < bestAbs) {
      bestAbs = std::abs(dx);
      best = dx;
    }
  }
  return best;
}

void GameToySorting::walkerGoTo(int dir) {
  if (!IsRunning() || walkerState != StateType::IDLE || !walker.get()) return;
  SetWalkerState(StateType::GO);
  engine::Object* w = &walker->object();
  const float dx = getDV(dir);
  engine::AnimArgs args;
  // The speed is constant: at 0.5 s per 500 units, a step of 150 takes 0.15 s.
  args.time = walkerMoveTime * std::abs(dx) / 500;
  args.local = true;
  args.onComplete = "walkerGoToComplete";
  args.onCompleteTarget = &object();
  engine::anim::moveTo(w, w->localPosition() + engine::Vec3{dx, 0, 0}, args);
}

void GameToySorting::walkerGoToComplete() { SetWalkerState(StateType::IDLE); }

// Gives 0 when the clip is not there, and onTake() then uses zero waits.
float GameToySorting::takeClipLength() const {
  ObjectAnimationPlayer* p = walker.get();
  if (!p || p->clips.size() <= static_cast<size_t>(StateType::TAKE)) return 0;
  engine::ClipAnimation* anim = p->anime.get();
  engine::ClipAnimation::State* s = anim ? anim->state(p->clips[static_cast<size_t>(StateType::TAKE)].name) : nullptr;
  return s ? static_cast<float>(s->length()) : 0;
}

void GameToySorting::onTake() {
  // A take under way is not begun again: a second judgement would score the same toy twice.
  if (!IsRunning() || roundComplete || !walker.get() || walkerState == StateType::TAKE) return;
  SetWalkerState(StateType::TAKE);
  const float L = takeClipLength();
  // The toy is judged halfway through the clip, and the second half is left for it to fly off.
  waitSeconds(L / 2, [this, L] { onTakeItem(L / 2); });
  waitSeconds(L, [this] {
    SetWalkerState(StateType::IDLE);
    // After a wrong take the same round goes on with its old deadline.
    if (roundComplete) StartRound();
  });
}

void GameToySorting::onTakeItem(float delay) {
  // Ends the flight before the clip does: for a 1 s clip the toy is judged at 0.5 s and gone by
  // 0.95 s, ahead of the next round at 1 s.
  const float t = delay * 0.9f;
  engine::SoundRef sound = incorrectAudio;
  engine::Object* block = shownBlock();
  engine::Object* w = walker.get() ? &walker->object() : nullptr;
  if (block && w && IsRunning()) {
    const engine::Vec3 wp = w->position();
    engine::Object* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::Object* k : block->children()) {
      const engine::Vec3 p = k->position();
      const float d = std::hypot(p.x - wp.x, p.y - wp.y);
      if (d < best) {
        best = d;
        nearest = k;
      }
    }
    // Only the nearest toy is judged, so an untagged one that is closer spoils the take even with
    // the tagged one in reach. The distance along x must be under 100: 99 picks, 100 does not.
    if (nearest && nearest->tag() == itemTag && std::abs(nearest->position().x - wp.x) < 100) {
      engine::AnimArgs args;
      args.time = t;
      engine::anim::fadeTo(nearest, 0, args);
      engine::anim::moveTo(nearest, nearest->position() + engine::Vec3{0, 500, 0}, args);
      roundComplete = true;
      ++count;
      if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(count));
      sound = correctAudio;
    }
  }
  if (count >= maxCount && IsRunning()) {
    finished = true;
    // The win waits for the longer of the flight and the sound, so neither is cut short.
    const double wait = std::max(static_cast<double>(t), ClipLengths::sound(world(), sound));
    waitSeconds(wait, [this] { GameWin(currStars(), "mistakes", failCount); });
  }
  playAudio(sound);
}

void GameToySorting::Update_This() {
  if (!IsRunning() || startRoundTime <= 0) return;
  const double now = world().time();
  // A take begun before the deadline may still score after it. If it fails, the miss is counted
  // once the walker has left TAKE.
  if (now >= nextRoundTime && walkerState != StateType::TAKE) {
    StartRound();
    return;
  }
  if (ProgressBar* bar = progressTime.get()) bar->SetCount(static_cast<float>(std::max(0.0, nextRoundTime - now)));
}

int GameToySorting::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameToySorting, game::Game, "GameToySorting") {
  using T = game::GameToySorting;
  t.setting("walkerName", &T::walkerName);
  t.setting("walkerMoveTime", &T::walkerMoveTime);
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("itemTag", &T::itemTag);
  t.setting("maxShowTime", &T::maxShowTime);
  t.setting("minShowTime", &T::minShowTime);
  t.setting("inOutTime", &T::inOutTime);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("correctAudio", &T::correctAudio);
  t.setting("incorrectAudio", &T::incorrectAudio);
  t.setting("failAudio", &T::failAudio);
  // walkerGoTo() names this call as a string for the end of the move. Without the entry the walker
  // would stay in GO, where no new step can start.
  t.call("walkerGoToComplete", &T::walkerGoToComplete);
}
