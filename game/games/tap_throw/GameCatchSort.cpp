/*
 * Launches items in a self-renewing chain of timed rounds and scores what the player taps or lets
 * land. Init merges both item lists, works out the launch spots and fills the random pickers that
 * later steps draw from, so it must run before StartGame. A tap goes from OnItemTap through
 * MoveToTarget to MoveToTargetComplete, which scores the item on arrival; an untouched landing
 * comes in through OnJumpFinish. Both paths end in CheckFinish, which decides from count and
 * failCount.
 */
#include "game/games/tap_throw/GameCatchSort.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectJump.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec3;

namespace {
void enableCollider(Object& o, bool on) {
  if (auto* c = o.getComponent<engine::Collider>()) c->setEnabled(on);
}
}  // namespace

// Rounds down, so a rate of 0.4 adds no try and 0.5 adds one. Init gives maxFailCount to the fail
// bar and the star display, so the raise has to come before it.
void GameCatchSort::Simplify() {
  maxFailCount += static_cast<int>(std::floor(2 * simpleRate(4)));
}

// Compares each item only with the spots already kept and ignores z, so the order of the items
// matters. For items at x = 0, 60 and 120 on one height, 60 is dropped as too near 0, and 120 is
// kept because the dropped 60 no longer counts.
std::vector<Vec3> GameCatchSort::CollectPlaces(const std::vector<engine::Handle<ObjectJump>>& items) {
  std::vector<Vec3> out;
  for (const auto& h : items) {
    ObjectJump* item = h.get();
    if (!item) continue;
    const Vec3 p = item->object().position();
    const bool near = std::any_of(out.begin(), out.end(), [&](const Vec3& q) {
      const float dx = p.x - q.x, dy = p.y - q.y;
      return dx * dx + dy * dy < kSpotDistance * kSpotDistance;
    });
    if (!near) out.push_back(p);
  }
  return out;
}

void GameCatchSort::Init() {
  items.clear();
  for (const auto& h : itemsWrong)
    if (h) items.push_back(h);
  for (const auto& h : itemsCorrect)
    if (h) items.push_back(h);
  places = CollectPlaces(items);
  if (items.empty() || itemsCorrect.empty() || !target) {
    // Nothing right to catch or nowhere to send it: the game does nothing.
    engine::log::warningOnce(object().name() + ": catch and sort needs right items and a target; it does nothing");
    // Init still goes on to set up bars and pickers; the flag only keeps StartGame from launching
    // the first round.
    inert_ = true;
  }
  rndItem.emplace(static_cast<int>(items.size()));
  rndPlace.emplace(static_cast<int>(places.size()));

  itemsJumpHeight = ScreenHeight;
  for (const auto& h : items) {
    h->onTapActionExternId = engine::bindWeak(this, &GameCatchSort::OnItemTap);
    // One height serves all items: at least 768, more if an item rests above y = 384. An item at y
    // = 500 raises it to 884.
    itemsJumpHeight = std::max(itemsJumpHeight, h->object().position().y + ScreenHeight / 2);
  }
  if (ProgressBar* bar = progress.get()) bar->Init(maxCount, 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);

  rndOkAudios.emplace(static_cast<int>(onOkAudios.size()));
  rndWrongAudios.emplace(static_cast<int>(onWrongAudios.size()));
  rndLostAudios.emplace(static_cast<int>(onLostAudios.size()));
  HideHelper();
}

void GameCatchSort::StartGame() {
  Game::StartGame();
  if (!inert_) StartRound();
}

// Runs from 0 to 1 as the goal comes near; a maxCount of zero or less counts as complete, which
// also avoids dividing by zero.
float GameCatchSort::progressRate() const {
  return maxCount > 0 ? std::min(1.0f, static_cast<float>(count) / static_cast<float>(maxCount)) : 1.0f;
}

float GameCatchSort::CalcJumpTime() const { return maxJumpTime + progressRate() * (minJumpTime - maxJumpTime); }

// The wait is a share of the jump time that shrinks from 0.6 to 0.3, so the next launch comes
// before the current jump time is over. With jump times of 3 to 1 seconds it is 1.8 seconds at the
// start, 0.9 halfway (0.45 of 2) and 0.3 at the goal.
float GameCatchSort::CalcDelay(float jumpTime) const { return (0.6f - 0.3f * progressRate()) * jumpTime; }

void GameCatchSort::StartRound() {
  ObjectJump* item = items[static_cast<size_t>(rndItem->GetRandom())].get();
  const float jumpTime = CalcJumpTime();
  if (item) {
    item->jumpTime = jumpTime;
    item->jumpHeight = world().random().range(0.6f, 1.0f) * itemsJumpHeight;
    if (!places.empty()) item->object().setPosition(places[static_cast<size_t>(rndPlace->GetRandom())]);
    // A caught item was shrunk and lost its collider in MoveToTarget, so both are restored before
    // it leaps again.
    item->object().setLocalScale({1, 1, 1});
    enableCollider(item->object(), true);
    item->onJumpFinish = engine::bindWeak(this, &GameCatchSort::OnJumpFinish);
    item->StartJump();
  }
  playAudio(onJumpAudio);
  // Scheduled even if the picked item is gone, so one lost item does not break the chain.
  IEStartRound(CalcDelay(jumpTime));
}

void GameCatchSort::IEStartRound(float delay) {
  waitSeconds(delay, [this] {
    // If the level is not running when the wait ends, the chain stops for good, since only
    // StartGame begins a new one.
    if (IsRunning()) StartRound();
  });
}

// Taps after the end still send the item flying; MoveToTargetComplete checks IsRunning before it
// scores anything.
void GameCatchSort::OnItemTap(int64_t id) {
  // The items rest at their spots before the start: a tap then does nothing.
  if (!started && !HasEnded()) return;
  auto it = std::find_if(items.begin(), items.end(),
                         [&](const engine::Handle<ObjectJump>& h) { return h && h->instanceId() == id; });
  if (it == items.end()) return;
  playAudio(onTapAudio);
  MoveToTarget(**it);
}

void GameCatchSort::MoveToTarget(ObjectJump& item) {
  trigger("wait");
  Object& obj = item.object();
  // The collider stays off until StartRound launches the item again.
  enableCollider(obj, false);
  item.StopJump();
  engine::AnimArgs s;
  s.time = kFlightTime;
  engine::anim::scaleTo(&obj, {kFlightScale, kFlightScale, kFlightScale}, s);
  engine::AnimArgs m;
  m.time = kFlightTime;
  m.ease = engine::EaseType::linear;
  // Found by name, so it must match the call registered at the end of this file. The moved object
  // travels along as the argument and tells the handler which item arrived.
  m.onComplete = "MoveToTargetComplete";
  m.onCompleteArg = engine::CallArg(&obj);
  m.onCompleteTarget = engine::ObjectRef(&object());
  // If the target has gone, the item moves to where it already is, and the completion call still
  // scores it.
  const Vec3 to = target ? target->position() : obj.position();
  engine::anim::moveTo(&obj, to, m);
}

bool GameCatchSort::holds(const std::vector<engine::Handle<ObjectJump>>& list, const Object* obj) {
  return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h && &h->object() == obj; });
}

void GameCatchSort::MoveToTargetComplete(Object* obj) {
  if (!obj) return;
  // Parks the item at the first launch spot before the running check, so it also leaves the target
  // when the level ended during its flight.
  if (!places.empty()) obj->setPosition(places[0]);
  if (!IsRunning()) return;
  if (holds(itemsCorrect, obj)) {
    ++count;
    if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
    trigger("correct");
    // On a win CheckFinish stops the game's own sound source, so the ok sound is started after it.
    CheckFinish();
    playFromBag(onOkAudios, rndOkAudios, "onOkAudios");
  } else if (holds(itemsWrong, obj)) {
    trigger("wrong");
    playFromBag(onWrongAudios, rndWrongAudios, "onWrongAudios");
    OnWrong();
  }
}

// A jump cut short is reported as aborted and costs nothing, and neither does a wrong item that
// lands. Only a right item that finishes its jump loses a try.
void GameCatchSort::OnJumpFinish(int64_t id, bool aborted) {
  if (!IsRunning() || aborted) return;
  for (const auto& h : itemsCorrect)
    if (h && h->instanceId() == id) {
      OnLost();
      return;
    }
}

void GameCatchSort::OnLost() {
  if (!IsRunning()) return;
  playFromBag(onLostAudios, rndLostAudios, "onLostAudios");
  OnWrong();
}

// Shared by wrong catches and lost items. The bar shows the tries left: the second mistake of 5
// sets it to 3.
void GameCatchSort::OnWrong() {
  if (!IsRunning()) return;
  ++failCount;
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  CheckFinish();
  if (currStars() <= 1) ShowHelper();
}

void GameCatchSort::CheckFinish() {
  if (!IsRunning()) return;
  // The fail is tested before the win, so with both limits reached the level is lost.
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  } else if (count >= maxCount) {
    finished = true;
    if (engine::SoundSource* own = GetAudioSource()) {
      own->stop();
      engine::log::info("---- stop audio ----");
    }
    GameWin(currStars(), "mistakes", failCount);
  }
}

int GameCatchSort::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

void GameCatchSort::trigger(const char* name) {
  if (engine::Animator* a = person.get()) a->setTrigger(name);
}

// The bag was sized in Init, so it must be filled before this is called; the modulo keeps the
// index valid if the list has become shorter since. The empty check also prevents a modulo by
// zero.
void GameCatchSort::playFromBag(const std::vector<engine::SoundRef>& clips, std::optional<Randomizer>& bag,
                                const char* setting) {
  if (clips.empty()) {
    engine::log::warningOnce(object().name() + ": " + setting + " is empty; nothing plays");
    return;
  }
  playAudio(clips[static_cast<size_t>(bag->GetRandom()) % clips.size()]);
}

void GameCatchSort::HideHelper() {
  Object* h = helper.get();
  if (!h) return;
  if (auto* a = h->getComponent<engine::Animator>()) a->setTrigger("hide");
  else h->setActive(false);
}

void GameCatchSort::ShowHelper() {
  Object* h = helper.get();
  if (!h || helperShown) return;
  // Activated before the trigger because HideHelper switches off a helper that has no animator.
  // helperShown lets this happen once per level object.
  h->setActive(true);
  if (auto* a = h->getComponent<engine::Animator>()) a->setTrigger("show");
  helperShown = true;
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCatchSort, game::Game, "GameCatchSort") {
  using T = game::GameCatchSort;
  t.setting("progress", &T::progress);
  t.setting("progressFail", &T::progressFail);
  t.setting("target", &T::target);
  t.setting("itemsWrong", &T::itemsWrong);
  t.setting("itemsCorrect", &T::itemsCorrect);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("maxJumpTime", &T::maxJumpTime);
  t.setting("minJumpTime", &T::minJumpTime);
  t.setting("person", &T::person);
  t.setting("onJumpAudio", &T::onJumpAudio);
  t.setting("onTapAudio", &T::onTapAudio);
  t.setting("onOkAudios", &T::onOkAudios);
  t.setting("onWrongAudios", &T::onWrongAudios);
  t.setting("onLostAudios", &T::onLostAudios);
  t.setting("helper", &T::helper);
  // MoveToTarget names this handler as a string, so renaming one side alone would leave arrivals
  // unscored.
  t.call("MoveToTargetComplete", &T::MoveToTargetComplete);
}
