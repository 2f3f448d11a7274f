/*
 * Runs the maze as a chain of tasks held in two indices. nextStep draws an item and a target and
 * sets both; onTake sets currItemIndex to -1, which means the item is being carried; onGive sets
 * currTargetIndex to -1 and schedules the next nextStep, or wins after the last delivery. Ends of
 * steps come in through onGoComplete, which picks the take or the give from these indices, while
 * the take button calls onTake directly. Init_This has to fill the targets and randomizers before
 * StartGame asks for the first task.
 */
#include "game/games/paths/GameLabirinthDelivery.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipAnimation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectAnimator.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/ObjectText.h"

namespace game {

using engine::Object;

void GameLabirinthDelivery::Init_This() {
  const std::vector<Object*> takes = findWithNameDeepArray(&object(), "button-take");
  if (takes.empty())
    engine::log::warningOnce(object().name() + ": no \"button-take\" button; items are taken at the end of a step only");
  for (Object* b : takes) MazeArrows::tapOn(b, engine::bindWeak(this, &GameLabirinthDelivery::onTake));
  for (Object* t : GetChildsList(&object(), targetContainer)) targets.emplace_back(t);
  if (items.empty()) return goInert("the items to deliver are missing");
  if (targets.empty()) return goInert("the targets (\"" + targetContainer + "\") are missing");
  if (onGiveItemAudio.empty()) return goInert("the give sound (onGiveItemAudio) is missing");
  // nextStep dereferences both randomizers unchecked, so they are made only once both lists are
  // known to hold something. After an early return above they stay unset, and the Playable() test
  // in StartGame has to keep nextStep from running.
  rndTarget.emplace(static_cast<int>(targets.size()));
  rndItem.emplace(static_cast<int>(items.size()));
  for (const auto& t : targets) activateTarget(t.get(), {}, false);
  checkButtonsState();
}

void GameLabirinthDelivery::activateTarget(Object* target, const std::string& text, bool active) {
  if (!target) return;
  // An ObjectAnimator takes precedence; the clip animation is used only on a target without one.
  if (ObjectAnimator* a = target->getComponent<ObjectAnimator>()) {
    if (active) a->StartPlay();
    else a->stopPlay();
  } else if (engine::ClipAnimation* c = target->getComponent<engine::ClipAnimation>()) {
    if (active) c->play();
    else c->stop();
  }
  Object* cloud = findWithNameDeep(target, "cloud-text");
  if (!cloud) return;
  cloud->setActive(active);
  if (!active) return;
  // Its picture is drawn now, in the frame its text shows, not a frame later.
  ObjBase::RedrawSprite(cloud);
  if (Object* txt = findWithNameDeep(cloud, "txt"))
    if (ObjectText* t = txt->getComponent<ObjectText>()) {
      t->setTextAll(text);
      t->redraw();
    }
}

void GameLabirinthDelivery::StartGame() {
  GameLabirinth::StartGame();
  if (Playable()) nextStep();
}

void GameLabirinthDelivery::nextStep() {
  if (!IsRunning()) return;
  // Does nothing on the first task or after a give, as the index is -1 then; it quiets a target
  // that is still waiting when a new task is drawn.
  if (currTargetIndex >= 0) activateTarget(targets[currTargetIndex].get(), {}, false);
  currItemIndex = rndItem->GetRandom();
  currTargetIndex = rndTarget->GetRandom();
  // An empty entry or an item without ObjectInfo still makes a task, with a blank cloud and no
  // voice line.
  const ObjectInfo* info = items[currItemIndex] ? items[currItemIndex]->getComponent<ObjectInfo>() : nullptr;
  activateTarget(targets[currTargetIndex].get(), info ? info->txt_rus : std::string(), true);
  if (info) playAudio(info->audio_rus);
  outTrace();
}

void GameLabirinthDelivery::nextStep(double delay) {
  waitSeconds(delay, [this] { nextStep(); });
}

float GameLabirinthDelivery::traceAlpha() const {
  // Each delivery takes off four times its share of the items. With 8 items the alpha runs 1, 0.5,
  // 0, so the dots are gone after the second delivery.
  return std::max(0.0f, 1 - 4.0f * itemsCount / static_cast<float>(std::max<size_t>(1, items.size())));
}

void GameLabirinthDelivery::outTrace() {
  // Leads to the item while one is asked for, then to the waiting target; between tasks the null
  // target gives an empty route.
  if (currItemIndex >= 0) outTrace(items[currItemIndex].get(), traceAlpha());
  else if (currTargetIndex >= 0) outTrace(targets[currTargetIndex].get(), traceAlpha());
  else outTrace(nullptr, 0);
}

void GameLabirinthDelivery::outTrace(Object* target, float alpha) {
  NodeList route;
  if (target && currNode) {
    Node* to = Node::GetNearestNode(currNode, target->localPosition());
    route = MazeGraph::route(currNode, to);
    if (route) engine::log::info(std::to_string(route->size()) + " alpha=" + std::to_string(alpha));
  }
  outHelpPath(route, alpha);
}

engine::Vec3 GameLabirinthDelivery::walkerPosition() const {
  Object* w = walkerObject();
  return w ? w->position() : MazeGraph::worldOf(*this, currNode->point);
}

void GameLabirinthDelivery::onGoComplete() {
  // onTake returns at once while isWalking is set, so the walker has to be at rest before it is
  // called.
  standStill();
  if (!IsRunning()) return;
  // The branch is chosen before onTake clears currItemIndex, so one step's end never both takes
  // and gives.
  if (currItemIndex >= 0) onTake();
  else onGive();
  checkButtonsState();
  outTrace();
}

void GameLabirinthDelivery::onTake() {
  if (isWalking || !Playable() || !IsRunning()) return;
  const int n = getNearestItemIndex(walkerPosition());
  engine::log::info("onTale n=" + std::to_string(n));
  if (n < 0) return;
  // While an item is carried currItemIndex is -1, so another item in reach counts as wrong too. A
  // wrong take leaves the task as it was.
  if (n != currItemIndex) {
    playAudio(onGetWrongAudio);
    return;
  }
  engine::log::info("take item " + items[n]->name());
  playAudio(onGetItemSound);
  flyAway(n);
  currItemIndex = -1;
  outTrace();
}

void GameLabirinthDelivery::onGive() {
  if (currTargetIndex < 0) return;
  const engine::Vec3 pos = walkerPosition();
  auto inReach = [&](Object* t) {
    if (!t) return false;
    const engine::Vec3 p = t->position();
    // Measured in x and y only, with the bound included; targets share itemsRadius with the items.
    return std::hypot(p.x - pos.x, p.y - pos.y) <= itemsRadius;
  };
  Object* target = targets[currTargetIndex].get();
  if (inReach(target)) {
    ++itemsCount;
    if (ProgressBar* bar = itemsPorgress.get()) bar->SetCount(static_cast<float>(itemsCount));
    engine::log::info("give to " + target->name());
    // Compares with the full number of items, so the list must keep its length when items are
    // taken.
    if (itemsCount < static_cast<int>(items.size())) {
      engine::SoundSource* s = playAudio(onGiveItemAudio);
      activateTarget(target, {}, false);
      // Cleared before the pause, so a step that ends during it finds nothing to give and shows no
      // way.
      currTargetIndex = -1;
      const auto clip = world().service<engine::Audio>().clip(onGiveItemAudio.name);
      // A give sound of 2 seconds makes a wait of 3. Without a clip the playing source's length is
      // used, or 0 if there is none.
      nextStep((clip ? clip->length() : (s ? s->clipLength() : 0)) + kNextTaskPause);
      return;
    }
    GameWin();
    return;
  }
  // Reached only when the waiting target is out of reach: standing by another target plays the
  // incomplete sound once, and standing by none is silent.
  for (const auto& t : targets)
    if (inReach(t.get())) {
      playAudio(onIncompleteSound);
      return;
    }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameLabirinthDelivery, game::GameLabirinth, "GameLabirinthDelivery") {
  using T = game::GameLabirinthDelivery;
  t.setting("targetContainer", &T::targetContainer);
  t.setting("onGiveItemAudio", &T::onGiveItemAudio);
  t.setting("onGetWrongAudio", &T::onGetWrongAudio);
  t.setting("onGetNothingAudio", &T::onGetNothingAudio);
  t.call("onTake", &T::onTake);
}
