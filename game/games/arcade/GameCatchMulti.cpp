/*
 * Plays the catching game in rounds: StartRound drops one toy with a tween, toyFallComplete judges
 * the landing by where that toy's catcher is at that moment, and a delay leads to the next
 * StartRound until the turns or the allowed misses run out. One index ties a toy to its catcher
 * and that catcher's bar, while landing points have an index of their own. goTo shifts the
 * catchers independently of the fall, and isMoving blocks a second shift until onGoComplete. count
 * holds the turns played, caught or missed, and sets the pace through getValue.
 */
#include "game/games/arcade/GameCatchMulti.h"

#include <algorithm>
#include <limits>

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

engine::Object* GameCatchMulti::catcherObj(int i) const {
  if (i < 0 || i >= static_cast<int>(catchers.size())) return nullptr;
  ObjectAnimationPlayer* p = catchers[static_cast<size_t>(i)].get();
  return p ? &p->object() : nullptr;
}

// Goes from valFrom on the first turn to valTo on the last. With maxCount 11 and count 5 the rate
// is 5/10, so a fall time running from 5 to 3 gives 4 s. The divisor is maxCount - 1 because count
// is 0 on the first turn; with one turn or none the result stays valFrom and nothing is divided by
// zero.
float GameCatchMulti::getValue(float valFrom, float valTo) const {
  const float rate =
      maxCount > 1 ? std::min(1.0f, static_cast<float>(count) / static_cast<float>(maxCount - 1)) : 0.0f;
  return valFrom + (valTo - valFrom) * rate;
}

void GameCatchMulti::Init() {
  for (engine::Object* p : Lookups::sortedContainer(*this, pointContainer)) points.push_back(p->position());
  for (engine::Object* t : Lookups::sortedContainer(*this, toysContainer)) {
    toys.emplace_back(t);
    toysBasePos.push_back(t->position());
  }
  rndToy = Randomizer(static_cast<int>(toys.size()));
  bool complete = !points.empty() && !toys.empty() && catchersNames.size() >= 2 && pointerProto.get();
  for (size_t i = 0; i < catchersNames.size(); ++i) {
    engine::Object* o = findWithNameDeep(catchersNames[i]);
    ObjectAnimationPlayer* player = o ? o->getComponent<ObjectAnimationPlayer>() : nullptr;
    // A catcher that is not found still gets an empty handle, so the later ones keep the index
    // they share with their toys and bars.
    catchers.emplace_back(player);
    if (!player) {
      complete = false;
      continue;
    }
    // Catcher i starts on point i; catchers beyond the last point stay where the scene has them.
    if (i < points.size()) o->setPosition(points[i]);
    player->Play(0);
  }
  rndPoint = Randomizer(static_cast<int>(catchers.size()));
  maxCount = 0;
  for (const std::string& name : catchersProgress) {
    engine::Object* o = findWithNameDeep(name);
    ProgressBar* bar = o ? o->getComponent<ProgressBar>() : nullptr;
    progresses.emplace_back(bar);
    if (!bar) {
      complete = false;
      continue;
    }
    bar->SetCount(0);
    // The length of the game comes from the scene: three bars with four children each give 12
    // turns.
    maxCount += GetChildCount(o);
    engine::log::info(name + " " + std::to_string(bar->maxCount));
  }
  engine::log::info("maxCount=" + std::to_string(maxCount));
  progressBar = Lookups::progressBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(maxCount, 0);
  StarDisplay::initFails(*this, maxFailCount);
  Menu::AttachTouchAction(&object(), "button-left", engine::bindWeak(this, &GameCatchMulti::onLeft));
  Menu::AttachTouchAction(&object(), "button-right", engine::bindWeak(this, &GameCatchMulti::onRight));
  // toyFallComplete uses the toy's index on progresses without a range check, so each toy needs a
  // bar entry as well as a catcher. Spare catchers are allowed.
  if (toys.size() > catchers.size() || toys.size() > progresses.size()) complete = false;
  if (!complete) {
    engine::log::warningOnce(object().name() + ": GameCatchMulti needs at least two catchers with their bars, one for each "
                             "toy, the \"" + pointContainer + "\" and \"" + toysContainer +
                             "\" containers and the landing marker; nothing to play");
    // StartRound and goTo return early on this flag, so neither works on incomplete lists.
    inert_ = true;
  }
}

void GameCatchMulti::StartGame() {
  Game::StartGame();
  StartRound();
}

// Measures in all three axes and gives a tie to the lower index; -1 means there is no live
// catcher.
int GameCatchMulti::getNearCatcherIndex(engine::Vec3 pos) const {
  int best = -1;
  float bestD = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(catchers.size()); ++i) {
    engine::Object* o = catcherObj(i);
    if (!o) continue;
    const float d = (o->position() - pos).length();
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

int GameCatchMulti::getNearPointIndex(engine::Vec3 pos) const {
  int best = -1;
  float bestD = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const float d = (points[static_cast<size_t>(i)] - pos).length();
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// Points past the number of catchers are not used: three catchers on five points receive toys on
// points 0 to 2 only. With catchers 0, 1 and 2 on the points of the same number, toy 1 may land on
// 0 or 2. The check uses the catchers' present positions, so it follows every shift of the row.
int GameCatchMulti::getRandomPointIndex(int toy) {
  const int n = static_cast<int>(std::min(catchers.size(), points.size()));
  std::vector<int> valid;
  for (int p = 0; p < n; ++p)
    if (getNearCatcherIndex(points[static_cast<size_t>(p)]) != toy) valid.push_back(p);
  if (valid.empty()) {
    engine::log::warning(object().name() + ": every landing point has toy " + std::to_string(toy) +
                         "'s own catcher on it; it falls on any point");
    return std::clamp(rndPoint.GetRandom(), 0, std::max(0, n - 1));
  }
  // The bag gives every point within two passes; one of them is valid.
  for (int tries = 0; tries < 2 * static_cast<int>(catchers.size()) + 2; ++tries) {
    // The bag is sized by the catchers, so with fewer points it can give an index that has no
    // point; the search in valid drops it.
    const int p = rndPoint.GetRandom();
    if (std::find(valid.begin(), valid.end(), p) != valid.end()) return p;
  }
  return valid.front();
}

void GameCatchMulti::StartRound() {
  if (!IsRunning() || inert_) return;
  const float fallTime = getValue(toyMaxFallTime, toyMinFallTime);
  int t = rndToy.GetRandom();
  // Redraws once instead of looping, because with a single toy every draw would be the same and a
  // loop would not end.
  if (t == currToyIndex) t = rndToy.GetRandom();
  currToyIndex = t;
  const int p = getRandomPointIndex(t);
  currPointIndex = p;
  engine::Object* toy = toys[static_cast<size_t>(t)].get();
  if (!toy) return;
  const engine::Vec3 at = points[static_cast<size_t>(p)];
  const engine::Vec3 base = toysBasePos[static_cast<size_t>(t)];
  // Taking only x from the point makes the fall vertical: a toy based at y 300 and bound for (120,
  // -200) starts at (120, 300).
  toy->setPosition({at.x, base.y, base.z});
  // Undoes the fade that an earlier catch left on this toy.
  SetAlpha(toy, 1);
  engine::AnimArgs args;
  args.time = fallTime;
  args.ease = engine::EaseType::linear;
  args.onComplete = "toyFallComplete";
  args.onCompleteTarget = &object();
  engine::anim::moveTo(toy, at, args);
  if (!pointer.get()) {
    if (engine::Object* proto = pointerProto.get()) pointer = world().clone(proto, &object());
  }
  if (engine::Object* mark = pointer.get()) {
    mark->setActive(true);
    mark->setPosition({at.x, at.y, mark->position().z});
  }
  showCatcherPointer(t);
}

void GameCatchMulti::showCatcherPointer(int toy) {
  engine::Object* proto = catcherPointerProto.get();
  if (!proto) return;
  if (!catcherPointer.get()) {
    catcherPointer = world().clone(proto);
    engine::log::info(catcherPointer->name() + " index=" + std::to_string(toy));
  }
  engine::Object* hint = catcherPointer.get();
  engine::Object* catcher = catcherObj(toy);
  if (!hint || !catcher) return;
  hint->setParent(catcher, false);
  hint->setLocalPosition({0, 0, 0});
  const int n = static_cast<int>(catchers.size());
  if (count < n) {
    hint->setActive(true);
    SetAlpha(hint, 1);
    return;
  }
  // The hint is opaque for the first n turns and fades over the next n. With three catchers, count
  // 3 gives 1, count 4 gives 2/3, count 5 gives 1/3, and from 6 on it is hidden.
  const float alpha = static_cast<float>(2 * n - count) / static_cast<float>(n);
  if (alpha > 0) {
    hint->setActive(true);
    SetAlpha(hint, alpha);
  } else {
    hint->setActive(false);
  }
}

void GameCatchMulti::toyFallComplete() {
  if (!IsRunning()) return;
  const int t = currToyIndex;
  engine::log::info("toy fall complete: " + std::to_string(t));
  engine::Object* toy = toys[static_cast<size_t>(t)].get();
  engine::Object* catcher = catcherObj(t);
  if (!toy || !catcher) return;
  const engine::Vec3 a = toy->position(), b = catcher->position();
  // Leaves out z, so the depth of toy and catcher does not matter. A catcher still sliding counts
  // from where it is now, not from the point it is heading for.
  const float d = engine::Vec2{a.x - b.x, a.y - b.y}.length();
  if (d < kCatchDistance) {
    ++count;
    ProgressBar* own = progresses[static_cast<size_t>(t)].get();
    if (own) own->AddCount();
    if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(count));
    playAudio(onCatchAudio);
    engine::AnimArgs args;
    args.time = 0.5;
    engine::anim::fadeTo(toy, 0, args);
    if (own) engine::anim::moveTo(toy, own->object().position(), args);
  } else {
    ++failCount;
    // Uses count before it is raised, so the cross gets the zero-based number of this turn: a miss
    // on the third toy passes 2.
    if (ProgressBar* bar = progressBar.get()) bar->SetCross(count);
    playAudio(onLostAudio);
    ++count;
    toy->setPosition(toysBasePos[static_cast<size_t>(t)]);
  }
  if (failCount < maxFailCount && count < maxCount) {
    // count already includes the turn just played, so the delay is the one for the coming turn.
    waitSeconds(getValue(toyMaxDelay, toyMinDelay), [this] { StartRound(); });
    return;
  }
  finished = true;
  if (engine::Object* mark = pointer.get()) mark->setActive(false);
  // Running out of turns is a win even if the last toy was missed: with a limit of 5, four misses
  // win and the fifth fails.
  const bool won = failCount < maxFailCount;
  // The ending waits for its sound; a sound that is not set takes no time.
  waitSeconds(ClipLengths::sound(world(), won ? onCatchAudio : onLostAudio), [this, won] {
    if (won) GameWin(currStars(), "mistakes", failCount);
    else GameFail();
  });
}

void GameCatchMulti::goTo(bool toRight) {
  if (isMoving || !IsRunning() || inert_) return;
  const int n = static_cast<int>(points.size());
  int last = -1;
  // All catchers move for the same time, so only the last live one reports completion and
  // onGoComplete runs once per shift.
  for (int i = 0; i < static_cast<int>(catchers.size()); ++i)
    if (catcherObj(i)) last = i;
  for (int i = 0; i < static_cast<int>(catchers.size()); ++i) {
    engine::Object* o = catcherObj(i);
    if (!o) continue;
    // Turns the catcher only when the direction changes; leftToRight must keep its old value until
    // the loop has handled them all.
    if (toRight != leftToRight) flip(o);
    // The current point is worked out from the position, which is reliable because isMoving keeps
    // a shift from starting between points. With four points, a step right from 3 gives 4 and
    // wraps to 0.
    const int k = getNearPointIndex(o->position());
    int target = toRight ? k + 1 : k - 1;
    if (target < 0) target = n - 1;
    if (target >= n) target = 0;
    catchers[static_cast<size_t>(i)]->Play(1);
    engine::AnimArgs args;
    args.time = catcherMoveTime;
    args.ease = engine::EaseType::linear;
    if (i == last) {
      args.onComplete = "onGoComplete";
      args.onCompleteTarget = &object();
    }
    engine::anim::moveTo(o, points[static_cast<size_t>(target)], args);
  }
  leftToRight = toRight;
  isMoving = true;
  playAudio(onMoveAudio);
}

void GameCatchMulti::onGoComplete() {
  isMoving = false;
  for (auto& c : catchers)
    if (ObjectAnimationPlayer* p = c.get()) p->Play(0);
}

int GameCatchMulti::currStars() { return StarRules::byMistakes(failCount, maxFailCount, StarRules::OneStar::UpToMax); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCatchMulti, game::Game, "GameCatchMulti") {
  using T = game::GameCatchMulti;
  t.setting("catchersNames", &T::catchersNames);
  t.setting("catchersProgress", &T::catchersProgress);
  t.setting("catcherMoveTime", &T::catcherMoveTime);
  t.setting("toysContainer", &T::toysContainer);
  t.setting("toyMaxDelay", &T::toyMaxDelay);
  t.setting("toyMinDelay", &T::toyMinDelay);
  t.setting("toyMaxFallTime", &T::toyMaxFallTime);
  t.setting("toyMinFallTime", &T::toyMinFallTime);
  t.setting("pointContainer", &T::pointContainer);
  t.setting("onCatchAudio", &T::onCatchAudio);
  t.setting("onLostAudio", &T::onLostAudio);
  t.setting("onMoveAudio", &T::onMoveAudio);
  t.setting("catcherPointerProto", &T::catcherPointerProto);
  t.setting("pointerProto", &T::pointerProto);
  t.setting("maxFailCount", &T::maxFailCount);
  // The tweens name these two methods by string in onComplete, so a rename has to change both
  // places.
  t.call("toyFallComplete", &T::toyFallComplete);
  t.call("onGoComplete", &T::onGoComplete);
}
