/*
 * Moves a walker over a graph of junctions, one corridor at a time, and judges each arrival. A
 * press looks up the neighbour in that direction, setWalker picks the skin and clip, and
 * goWalkerTo starts a timed move whose end calls onGoComplete by name. During the move isWalking
 * refuses further presses, while currNode already names the junction ahead. Items are collected
 * from both Update_This and onGoComplete; the two share harvestItem, which keeps the counts, the
 * progress bar and the entries of the item list in step.
 */
#include "game/games/paths/GameLabirinth.h"

#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimationPlayer.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"

namespace game {

using engine::Object;
using engine::Vec3;

// Init_This comes last so that a subclass finds the graph, the walker, the items and the arrows in
// place. When the graph cannot be built, Init returns early and Init_This is not called.
void GameLabirinth::Init() {
  if (!maze_.build(*this, nodesContainerName, linesNames, lineProto.get())) return;
  // setWalker places the walker on currNode, so the starting junction must be set before it is
  // called.
  currNode = maze_.nodes;
  setWalker(WalkerState::IDLE_DOWN);

  if (!itemsContainer.empty()) {
    for (Object* o : Lookups::sortedContainer(*this, itemsContainer)) items.emplace_back(o);
    // The loop starts at 1 because the first item has to be visible from the start; harvestItem
    // reveals the others one at a time.
    if (itemsQueueHide)
      for (size_t i = 1; i < items.size(); ++i) items[i]->setActive(false);
    if (!items.empty()) {
      itemsPorgress = Lookups::bar(*this, itemsProgressName);
      if (ProgressBar* bar = itemsPorgress.get()) bar->Init(static_cast<int>(items.size()), 0);
    }
  }
  arrows_.attach(*this, engine::bindWeak(this, &GameLabirinth::press));
  checkButtonsState();
  Init_This();
}

Object* GameLabirinth::walkerObject() const {
  ObjectAnimationPlayer* w = walker.get();
  return w ? &w->object() : nullptr;
}

int GameLabirinth::itemsLeft() const {
  int n = 0;
  for (const auto& i : items)
    if (i) ++n;
  return n;
}

void GameLabirinth::checkButtonsState() { arrows_.dim(currNode); }

void GameLabirinth::press(MazeArrows::Dir d) {
  // Before the start, after the end and without a maze the walker stays put.
  if (!Playable() || !IsRunning()) return;
  Node* target = MazeGraph::getNodeTo(currNode, MazeArrows::dirOf(d));
  if (!target || isWalking) return;
  // The table is indexed by the direction itself, so its order must stay that of MazeArrows::Dir.
  static constexpr WalkerState kGo[] = {WalkerState::GO_LEFT, WalkerState::GO_RIGHT, WalkerState::GO_UP,
                                        WalkerState::GO_DOWN};
  // setWalker puts the walker on currNode, and goWalkerTo then changes currNode to the target. In
  // the opposite order the walker would jump to the end of the corridor before walking it.
  setWalker(kGo[d]);
  goWalkerTo(target);
}

// Each state maps to a skin, a mirror flag, a clip and the one previous state from which the
// present object can be kept. Left has no skin of its own and uses the right one mirrored. A state
// without a skin, such as NONE, changes nothing.
void GameLabirinth::setWalker(WalkerState state) {
  struct Look {
    const engine::ObjectRef* skin;
    bool mirrored;
    int clip;
    WalkerState keptFrom;
  };
  auto look = [&](WalkerState s) -> Look {
    switch (s) {
      case WalkerState::IDLE_DOWN: return {&skinGoDownProto, false, 0, WalkerState::GO_DOWN};
      case WalkerState::IDLE_UP: return {&skinGoUpProto, false, 0, WalkerState::GO_UP};
      case WalkerState::IDLE_RIGHT: return {&skinGoRightProto, false, 0, WalkerState::GO_RIGHT};
      case WalkerState::IDLE_LEFT: return {&skinGoRightProto, true, 0, WalkerState::GO_LEFT};
      case WalkerState::GO_DOWN: return {&skinGoDownProto, false, 1, WalkerState::IDLE_DOWN};
      case WalkerState::GO_UP: return {&skinGoUpProto, false, 1, WalkerState::IDLE_UP};
      case WalkerState::GO_RIGHT: return {&skinGoRightProto, false, 1, WalkerState::IDLE_RIGHT};
      case WalkerState::GO_LEFT: return {&skinGoRightProto, true, 1, WalkerState::IDLE_LEFT};
      default: return {nullptr, false, 0, WalkerState::NONE};
    }
  };
  const Look l = look(state);
  if (!l.skin) return;
  // Going from IDLE_RIGHT to GO_RIGHT only switches the clip from 0 to 1; a change from any state
  // other than keptFrom, or with no walker present, builds a new copy from the skin.
  if (walkerState == l.keptFrom && walker) {
    walker->Play(l.clip);
  } else {
    if (Object* old = walkerObject()) world().destroy(old);
    walker = {};
    Object* proto = l.skin->get();
    if (!proto) {
      // The state is still recorded below, and the maze stays walkable: goWalkerTo times its steps
      // with waitSeconds when there is no walker object.
      engine::log::warningOnce(object().name() + ": a walker skin is missing; the walker is not shown");
    } else {
      Object* copy = world().clone(proto);
      copy->setActive(true);
      if (l.mirrored) flip(copy);
      // Read after the flip and before any depth scaling, so that later sizes are computed from
      // the skin's own scale and not from an already shrunken one.
      walkerBaseScale_ = copy->localScale();
      walker = copy->getOrAddComponent<ObjectAnimationPlayer>();
      walker->Play(l.clip);
    }
  }
  if (Object* w = walkerObject()) {
    w->setPosition(MazeGraph::worldOf(*this, currNode->point));
    w->setLocalScale(walkerBaseScale_ * getScaleRate(currNode->point));
    w->setParent(&object(), true);
  }
  walkerState = state;
}

// Without a step time the method returns before touching any state, so currNode, fromNode and
// isWalking change together or not at all.
void GameLabirinth::goWalkerTo(Node* nodeTo) {
  if (!nodeTo) return;
  const float rate = getScaleRate(nodeTo->point);
  const auto time = MazeGraph::stepTime(currNode->point, nodeTo->point, walkerSpeed, rate);
  if (!time) return;
  fromNode = currNode;
  currNode = nodeTo;
  if (Object* w = walkerObject()) {
    engine::AnimArgs a;
    a.time = *time;
    a.ease = engine::EaseType::linear;
    // Only the move reports its end. The scale animation below lasts equally long and has no
    // callback, so a step is judged once.
    a.onComplete = "onGoComplete";
    a.onCompleteTarget = engine::ObjectRef(&object());
    engine::anim::moveTo(w, MazeGraph::worldOf(*this, nodeTo->point), a);
    engine::AnimArgs s;
    s.time = *time;
    s.ease = engine::EaseType::linear;
    engine::anim::scaleTo(w, walkerBaseScale_ * rate, s);
  } else {
    // Without a walker to carry it the step ends at once.
    waitSeconds(*time, [this] { onGoComplete(); });
  }
  isWalking = true;
  playAudio(onGoSound);
}

void GameLabirinth::goInert(const std::string& why) {
  engine::log::warningOnce(object().name() + ": " + why + "; the game stays still");
  inert_ = true;
}

void GameLabirinth::standStill() {
  if (ObjectAnimationPlayer* w = walker.get()) w->Play(0);
  isWalking = false;
  fromNode = currNode;
}

// The buttons and the idle pose are updated even when the level has ended in mid-step; the judging
// after that depends on the level still running. An item in reach takes precedence over the goal
// test.
void GameLabirinth::onGoComplete() {
  checkButtonsState();
  standStill();
  // A step that ends after the level has ended judges nothing.
  if (!IsRunning()) return;
  if (items.empty()) {
    if (IsComplete()) GameWin();
    return;
  }
  Object* w = walkerObject();
  const int i = getNearestItemIndex(w ? w->position() : MazeGraph::worldOf(*this, currNode->point));
  if (i >= 0) {
    // In queue mode an item ahead of its turn is refused: with currItemN at 1, stopping at item 3
    // reports the level as incomplete, while stopping at item 1 collects it.
    if (itemsQueue && currItemN < i) onIncomplete();
    else harvestItem(i);
    return;
  }
  if (!lastNode() || currNode->name != lastNode()->name) {
    if (!IsPlayingAudio()) playAudio(onStopSound);
    return;
  }
  // Reaching the last junction with 4 of 5 required items reports incomplete and leaves the level
  // running, so the player can go back for the fifth.
  if (itemsRequired && itemsCount < static_cast<int>(items.size())) onIncomplete();
  else GameWin();
}

bool GameLabirinth::IsComplete() {
  // Without a goal the maze is never complete.
  return lastNode() && currNode && currNode->name == lastNode()->name;
}

// Takes the first match in list order, not the closest one, and ignores depth. With a radius of
// 100, an item exactly 100 away matches unless strict is set.
int GameLabirinth::getNearestItemIndex(Vec3 pos, bool strict) const {
  for (size_t i = 0; i < items.size(); ++i) {
    Object* it = items[i].get();
    if (!it) continue;
    const Vec3 p = it->position();
    const float d = std::hypot(p.x - pos.x, p.y - pos.y);
    if (strict ? d < itemsRadius : d <= itemsRadius) return static_cast<int>(i);
  }
  return -1;
}

// Collects in passing, with a strict bound, and can take several items in one call. In queue mode
// each harvest raises currItemN, so the next item in the list becomes eligible within the same
// loop.
void GameLabirinth::Update_This() {
  if (!IsRunning() || items.empty()) return;
  Object* w = walkerObject();
  if (!w) return;
  const Vec3 pos = w->position();
  for (size_t i = 0; i < items.size(); ++i) {
    Object* it = items[i].get();
    if (!it) continue;
    const Vec3 p = it->position();
    if (std::hypot(p.x - pos.x, p.y - pos.y) >= itemsRadius) continue;
    if (!itemsQueue || static_cast<int>(i) <= currItemN) harvestItem(static_cast<int>(i));
  }
}

void GameLabirinth::flyAway(int n) {
  Object* it = items[n].get();
  // The entry is emptied before the animation starts, so the searches skip the item while it is
  // still rising and fading.
  items[n] = nullptr;
  if (!it) return;
  engine::AnimArgs a;
  a.time = kItemFadeTime;
  engine::anim::moveTo(it, it->position() + Vec3{0, kItemRise, 0}, a);
  engine::anim::fadeTo(it, 0, a);
}

void GameLabirinth::harvestItem(int n) {
  playAudio(onGetItemSound);
  ++itemsCount;
  if (ProgressBar* bar = itemsPorgress.get()) bar->SetCount(static_cast<float>(itemsCount));
  flyAway(n);
  // Moves the turn on in both modes, but only queue mode compares it with an item's index. The
  // reveal below needs the new value, as it shows the item whose turn has just come.
  ++currItemN;
  if (itemsQueueHide && currItemN < static_cast<int>(items.size()))
    if (Object* next = items[currItemN].get()) {
      next->setActive(true);
      SetAlpha(next, 0);
      engine::AnimArgs a;
      a.time = kItemRevealTime;
      engine::anim::fadeTo(next, 1, a);
    }
}

void GameLabirinth::onIncomplete() {
  engine::log::info("mission isn't complete!");
  playAudio(onIncompleteSound);
  SendMessage(onIncompleteMessage);
}

bool GameLabirinth::IsPlayingAudio() {
  engine::SoundSource* s = object().getComponent<engine::SoundSource>();
  return s && s->isPlaying();
}

void GameLabirinth::outHelpPath(const NodeList& nodes, float alpha) {
  dots_.out(*this, nodes, alpha, tracePointProto.get(), tracePointDist);
}

void GameLabirinth::onPauseStart() {
  // A running level is held as a whole; the intro's pause stops the walkers here.
  if (IsRunning()) return;
  if (Object* w = walkerObject()) engine::anim::pause(w);
  Pause_This();
}

// Has no running check, unlike onPauseStart, so Unpause_This can be called without a preceding
// Pause_This and overrides must cope with that.
void GameLabirinth::onPauseEnd() {
  if (Object* w = walkerObject()) engine::anim::resume(w);
  Unpause_This();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameLabirinth, game::Game, "GameLabirinth") {
  using T = game::GameLabirinth;
  t.setting("skinGoRightProto", &T::skinGoRightProto);
  t.setting("skinGoUpProto", &T::skinGoUpProto);
  t.setting("skinGoDownProto", &T::skinGoDownProto);
  t.setting("scaleFar", &T::scaleFar);
  t.setting("walkerSpeed", &T::walkerSpeed);
  t.setting("onGoSound", &T::onGoSound);
  t.setting("onStopSound", &T::onStopSound);
  t.setting("onIncompleteSound", &T::onIncompleteSound);
  t.setting("onIncompleteMessage", &T::onIncompleteMessage);
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("itemsRadius", &T::itemsRadius);
  t.setting("itemsProgressName", &T::itemsProgressName);
  t.setting("itemsRequired", &T::itemsRequired);
  t.setting("itemsQueue", &T::itemsQueue);
  t.setting("itemsQueueHide", &T::itemsQueueHide);
  t.setting("onGetItemSound", &T::onGetItemSound);
  t.setting("nodesContainerName", &T::nodesContainerName);
  t.setting("linesNames", &T::linesNames);
  t.setting("lineProto", &T::lineProto);
  t.setting("tracePointProto", &T::tracePointProto);
  t.setting("tracePointDist", &T::tracePointDist);
  // goWalkerTo refers to this method by its text name, so the two spellings must stay equal.
  t.call("onGoComplete", &T::onGoComplete);
}
