/*
 * Drives a crane through the maze to fetch items in their numbered order and carry them to a
 * target. Walking goes from press through goWalkerTo to onGoComplete. A correct take runs a longer
 * chain, in which each clip or move starts the next stage: onTakeComplete, onTarget, onPlace,
 * onPlaceComplete and, while items remain, onPlaceFinish. walkerState stays at TAKE along that
 * chain, which shuts out presses and further takes until onGoComplete frees the crane. A wrong
 * take costs one of failCountMax tries.
 */
#include "game/games/paths/GameLabirinthCrane.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/behaviours/ObjectFades.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec3;

// The crane is an object already in the scene, not a copy of a skin. It is moved onto the junction
// nearest to it, so that its position and currNode agree from the start.
void GameLabirinthCrane::Init() {
  if (!maze_.build(*this, nodesContainerName, linesNames, lineProto.get(), true)) return;
  walkerContainer = engine::ObjectRef(findWithNameDeep(walkerContainerName));
  Object* crane = findWithNameDeep(walkerName);
  walker = crane ? crane->getComponent<ObjectAnimationPlayer>() : nullptr;
  if (!walker) {
    engine::log::error(object().name() + ": no crane \"" + walkerName + "\" with an animation player; the game stays still");
    return;
  }
  if (!walkerContainer)
    engine::log::warningOnce(object().name() + ": no carrying point \"" + walkerContainerName + "\"; items ride on the crane");
  currNode = nodeNearCrane();
  crane->setPosition(nodeWorld(currNode));
  setWalkerState(WalkerState::MOVE);
  target = engine::ObjectRef(findWithNameDeep(itemsTargetName));

  for (Object* o : Lookups::sortedContainer(*this, itemsContainer)) items.emplace_back(o);
  // Only the first item's mark is lit; onPlaceFinish lights the following ones.
  for (size_t i = 0; i < items.size(); ++i) itemActivate(items[i].get(), i == 0);
  const int n = static_cast<int>(items.size());
  itemsPorgress = Lookups::bar(*this, itemsProgressName);
  if (ProgressBar* bar = itemsPorgress.get()) bar->Init(n, 0);
  progressFail = Lookups::bar(*this, progressFailName);
  // The tries bar starts full and counts down, the items bar counts up from 0, and the task bar
  // starts at 1 because it shows the number of the item being asked for.
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  StarDisplay::initFails(*this, failCountMax);
  taskProgress = Lookups::bar(*this, taskItems);
  if (ProgressBar* bar = taskProgress.get()) bar->Init(n, 1);

  arrows_.attach(*this, engine::bindWeak(this, &GameLabirinthCrane::press));
  buttonTake = MazeArrows::attachButton(*this, "button-take", engine::bindWeak(this, &GameLabirinthCrane::onTake));
  // Comes last because it reads the items and dims the arrows and the take button, which must
  // exist by then.
  checkButtonsState();
}

Object* GameLabirinthCrane::walkerObject() const {
  ObjectAnimationPlayer* w = walker.get();
  return w ? &w->object() : nullptr;
}

Node* GameLabirinthCrane::nodeNearCrane() const {
  Object* w = walkerObject();
  return maze_.nearest(object().inverseTransformPoint(w ? w->position() : Vec3{}));
}

// Time decides the stars only when a copper time is set; otherwise the mistakes do.
int GameLabirinthCrane::currStars() {
  if (timeCopper > 0) return Game::currStars();
  return StarRules::byMistakes(failCount, failCountMax);
}

// A clip is started only on a change of state, so repeating MOVE after each step does not restart
// it.
void GameLabirinthCrane::setWalkerState(WalkerState state) {
  if (state != walkerState && walker) {
    if (state == WalkerState::MOVE) walker->Play(0);
    else if (state == WalkerState::TAKE) walker->Play(1);
    else if (state == WalkerState::PLACE) walker->Play(2);
  }
  walkerState = state;
}

// Switches the item's first child, not the item, so an item out of turn stays visible without its
// mark. An item without children is left alone.
void GameLabirinthCrane::itemActivate(Object* item, bool active) {
  if (!item || item->children().empty()) return;
  Object* mark = item->children().front();
  mark->setActive(active);
  if (!active) return;
  ObjectFade* fade = mark->getOrAddComponent<ObjectFade>();
  fade->fadeTime = 1;
  fade->startOnAwake = true;
  fade->loop = true;
}

void GameLabirinthCrane::setButtonsColliders(bool on) {
  arrows_.setColliders(on);
  MazeArrows::setCollider(buttonTake.get(), on);
}

// Measures in all three axes, so depth counts here. Items already taken have empty entries, which
// makes the asked item the first one left: if it is in reach, it is found before any later one.
int GameLabirinthCrane::getNearestItemIndex(Vec3 pos) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (Object* it = items[i].get())
      if (Vec3::distance(it->position(), pos) <= itemsRadius) return static_cast<int>(i);
  return -1;
}

float GameLabirinthCrane::helpAlpha() const {
  if (items.empty()) return 0;
  // The hint fades out over the first half of the items: with 6 items the alpha is 1, 0.67 and
  // 0.33 for the first three and 0 from the fourth on, where the clamp stops it from going
  // negative.
  return std::max(0.0f, 1 - 2.0f * currItemIndex / static_cast<float>(items.size()));
}

void GameLabirinthCrane::checkButtonsState() {
  arrows_.dim(currNode);
  if (Object* take = buttonTake.get())
    SetAlpha(take, getNearestItemIndex(nodeWorld(currNode)) >= 0 ? 1.0f : MazeArrows::kDimmed);
  NodeList path;
  if (currItemIndex < static_cast<int>(items.size()))
    if (Object* asked = items[currItemIndex].get())
      path = MazeGraph::route(currNode, maze_.nearest(asked->localPosition()));
  dots_.out(*this, path, helpAlpha(), tracePointProto.get(), tracePointDist);
}

void GameLabirinthCrane::press(MazeArrows::Dir d) {
  if (!HasMaze() || !IsRunning() || walkerState != WalkerState::MOVE || isWalking) return;
  goWalkerTo(MazeGraph::getNodeTo(currNode, MazeArrows::dirOf(d)), "onGoComplete");
}

// Changes currNode at once, whereas the overload taking a position leaves it alone. The trip to
// the target relies on that difference to find its way back.
void GameLabirinthCrane::goWalkerTo(Node* nodeTo, const std::string& onComplete) {
  if (!nodeTo) return;
  currNode = nodeTo;
  goWalkerTo(nodeWorld(nodeTo), onComplete);
}

// Returns false with nothing changed when there is no crane or no step time, so the caller can
// carry on by other means, as onTarget does.
bool GameLabirinthCrane::goWalkerTo(Vec3 posTo, const std::string& onComplete) {
  Object* crane = walkerObject();
  if (!crane) return false;
  const float rate = maze_.getScaleRate(object().inverseTransformPoint(posTo), scaleFar);
  const auto time = MazeGraph::stepTime(crane->position(), posTo, walkerSpeed, rate);
  if (!time) return false;
  engine::log::info("rate=" + std::to_string(rate) + " dt=" + std::to_string(*time));
  engine::AnimArgs a;
  a.time = *time;
  a.ease = engine::EaseType::linear;
  a.onComplete = onComplete;
  a.onCompleteTarget = engine::ObjectRef(&object());
  engine::anim::moveTo(crane, posTo, a);
  engine::AnimArgs s;
  s.time = *time;
  s.ease = engine::EaseType::linear;
  // The rate is used as the scale itself and is not multiplied by the crane's own: at a rate of
  // 0.5 the crane ends at 0.5 on each axis.
  engine::anim::scaleTo(crane, Vec3{rate, rate, rate}, s);
  isWalking = true;
  playAudio(onGoSound);
  // Nothing can be pressed until the crane is free again.
  setButtonsColliders(false);
  return true;
}

// The common way back to free movement, also called directly after a wrong take and after the
// return from the target. currNode is found again from the crane's real position, and must be set
// before checkButtonsState, which dims the arrows and draws the hint from it.
void GameLabirinthCrane::onGoComplete() {
  isWalking = false;
  setWalkerState(WalkerState::MOVE);
  currNode = nodeNearCrane();
  setButtonsColliders(true);
  checkButtonsState();
}

void GameLabirinthCrane::onTake() {
  // A take before the start or after the end would leave the crane waiting for clips that judge nothing.
  if (!HasMaze() || !IsRunning() || walkerState != WalkerState::MOVE || isWalking) return;
  setButtonsColliders(false);
  // Set directly and not through setWalkerState, which would start the clip without the callback
  // that continues the chain.
  walkerState = WalkerState::TAKE;
  const int i = getNearestItemIndex(nodeWorld(currNode));
  // A take with nothing in reach gives -1, which never equals the asked index, so it counts as a
  // mistake just like taking a later item.
  if (i == currItemIndex) {
    walker->Play(1, engine::bindWeak(this, &GameLabirinthCrane::onTakeComplete));
  } else {
    walker->Play(1);
    walker->Play(2, engine::bindWeak(this, &GameLabirinthCrane::onTakeWrong));
  }
  playAudio(onTakeSound);
}

void GameLabirinthCrane::onTakeComplete() {
  if (HasEnded()) return;
  const int i = getNearestItemIndex(nodeWorld(currNode));
  // An item that has gone since the button was pressed costs no try; the crane is simply freed.
  if (i < 0) {
    onGoComplete();
    return;
  }
  Object* item = items[i].get();
  Object* carry = walkerContainer ? walkerContainer.get() : walkerObject();
  item->setParent(carry, true);
  item->setLocalPosition({});
  // With the entry emptied, carried_ is what still refers to the item until it is placed.
  // currItemIndex moves on here, but the bars follow only in onPlaceComplete.
  items[i] = nullptr;
  carried_ = engine::ObjectRef(item);
  ++currItemIndex;
  walker->Play(2, engine::bindWeak(this, &GameLabirinthCrane::onTarget));
}

void GameLabirinthCrane::onTarget() {
  if (HasEnded()) return;
  Object* t = target.get();
  // The target is a position and not a junction, so currNode keeps the place of the take. If there
  // is no way to travel, onPlace is called directly to keep the chain going.
  if (!t || !goWalkerTo(t->position(), "onPlace")) {
    engine::log::warningOnce(object().name() + ": no target \"" + itemsTargetName + "\" to carry to; placed where it stands");
    onPlace();
  }
}

void GameLabirinthCrane::onPlace() {
  if (HasEnded()) return;
  walker->Play(3, engine::bindWeak(this, &GameLabirinthCrane::onPlaceComplete));
}

void GameLabirinthCrane::onPlaceComplete() {
  if (HasEnded()) return;
  engine::log::info("onPlaceComplete");
  if (Object* carry = walkerContainer.get()) {
    // Destroys the first child of the carrying point, so that object must have no other child
    // ahead of the item. Without a carrying point the item hangs on the crane itself and is found
    // through carried_.
    if (!carry->children().empty()) world().destroy(carry->children().front());
  } else if (Object* item = carried_.get()) {
    world().destroy(item);
  }
  carried_ = {};
  if (ProgressBar* bar = itemsPorgress.get()) bar->SetCount(static_cast<float>(currItemIndex));
  // After the first of three items currItemIndex is 1: the items bar shows 1 done and the task bar
  // shows item 2.
  if (ProgressBar* bar = taskProgress.get()) bar->SetCount(static_cast<float>(currItemIndex + 1));
  if (currItemIndex < static_cast<int>(items.size())) {
    walker->Play(4);
    // Goes back to the junction where the item was taken; the next mark is lit only on arrival.
    goWalkerTo(currNode, "onPlaceFinish");
    return;
  }
  GameWin(currStars(), "mistakes", failCount);
}

void GameLabirinthCrane::onPlaceFinish() {
  if (HasEnded()) return;
  playAudio(onSuccessSound);
  if (currItemIndex < static_cast<int>(items.size())) itemActivate(items[currItemIndex].get(), true);
  setWalkerState(WalkerState::MOVE);
  onGoComplete();
}

// With failCountMax at 3 the bar goes to 2, 1 and 0, and the third mistake fails the level. That
// path returns without onGoComplete, so the crane stays locked.
void GameLabirinthCrane::onTakeWrong() {
  if (!IsRunning()) return;
  ++failCount;
  StarDisplay::showTriesLeft(*this, failCountMax, failCount);
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
  if (failCount >= failCountMax) {
    GameFail();
    return;
  }
  playAudio(onWrongSound);
  SendMessage(onWrongMessage);
  onGoComplete();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameLabirinthCrane, game::Game, "GameLabirinthCrane") {
  using T = game::GameLabirinthCrane;
  t.setting("walkerName", &T::walkerName);
  t.setting("scaleFar", &T::scaleFar);
  t.setting("walkerContainerName", &T::walkerContainerName);
  t.setting("walkerSpeed", &T::walkerSpeed);
  t.setting("onGoSound", &T::onGoSound);
  t.setting("onStopSound", &T::onStopSound);
  t.setting("onTakeSound", &T::onTakeSound);
  t.setting("onSuccessSound", &T::onSuccessSound);
  t.setting("onWrongSound", &T::onWrongSound);
  t.setting("onWrongMessage", &T::onWrongMessage);
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("itemsRadius", &T::itemsRadius);
  t.setting("itemsProgressName", &T::itemsProgressName);
  t.setting("progressFailName", &T::progressFailName);
  t.setting("itemsTargetName", &T::itemsTargetName);
  t.setting("taskItems", &T::taskItems);
  t.setting("onGetItemSound", &T::onGetItemSound);
  t.setting("nodesContainerName", &T::nodesContainerName);
  t.setting("linesNames", &T::linesNames);
  t.setting("lineProto", &T::lineProto);
  t.setting("failCountMax", &T::failCountMax);
  t.setting("tracePointProto", &T::tracePointProto);
  t.setting("tracePointDist", &T::tracePointDist);
  // These three are the ends of moves, passed to goWalkerTo as text, so the names must match those
  // strings. The clip callbacks are bound directly and need no entry.
  t.call("onGoComplete", &T::onGoComplete);
  t.call("onPlace", &T::onPlace);
  t.call("onPlaceFinish", &T::onPlaceFinish);
}
