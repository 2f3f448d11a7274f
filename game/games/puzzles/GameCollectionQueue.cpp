/*
 * Runs a collecting level from two parallel lists: items holds the draggable objects, queue the
 * kinds to ask for, and count is both the number collected and the index of the kind wanted now.
 * Init fills the lists and leaves the colliders off; StartGame or the start message turns them on.
 * A drop goes through onRelease, which either advances count, the bar and the announcement or
 * refuses the item. outQueue only prepares an announcement, and Update_This delivers it once the
 * audio source is silent. checkFinish ends the level when count reaches the queue's length.
 */
#include "game/games/puzzles/GameCollectionQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/behaviours/ObjectInfo.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

using engine::Object;

// ---- Set-up ------------------------------------------------------------------------

void GameCollectionQueue::Init() {
  // The informer is optional: without it outQueue returns early, queueStr stays unset and the
  // level plays without announcements.
  if (Object* informer = findWithNameDeep(textInformerName))
    txtInformer = engine::Handle<ObjectText>(informer->getComponent<ObjectText>());
  std::string missing;
  if (!findWithNameDeep(itemsContainerName)) missing = "the items \"" + itemsContainerName + "\"";
  else if (!findWithNameDeep(targetsContainerName)) missing = "the targets \"" + targetsContainerName + "\"";
  else if (!Lookups::progressBar(*this)) missing = std::string("the bar \"") + Lookups::kProgress + "\"";
  // The flag makes StartGame, onStart and onRelease stop early, so none of them reaches
  // progressBar, which is still unset at this point.
  if (!missing.empty()) {
    engine::log::error(object().name() + ": " + missing + " is missing; the game cannot be played");
    inert_ = true;
    return;
  }
  for (Object* item : getChilds(itemsContainerName, false)) {
    auto* info = item->getComponent<ObjectInfo>();
    // An item without a kind could never match the queue, so it enters neither list. Both lists
    // therefore have the same length, and the bar's total agrees with the count needed to win.
    if (!info) {
      engine::log::warning(object().name() + ": the item \"" + item->name() + "\" has no kind and is left out");
      item->setActive(false);
      continue;
    }
    if (!item->getComponent<engine::Collider>()) item->addComponent<engine::BoxCollider>()->fitToBounds();
    PicturePuzzle::setColliders(item, false);
    auto* drag = item->getOrAddComponent<ObjectDrag>();
    drag->onTapActionExtern = engine::bindWeak(this, &GameCollectionQueue::onTap);
    drag->onReleaseAction = engine::bindWeak(this, &GameCollectionQueue::onRelease);
    items.emplace_back(item);
    queue.emplace_back(info);
  }
  for (Object* target : getChilds(targetsContainerName, true)) {
    // A target starts hidden because showing it is how onRelease marks its item as collected.
    target->setActive(false);
    targets.emplace_back(target);
  }
  progressBar = engine::Handle<ProgressBar>(Lookups::progressBar(*this));
  progressBar->Init(static_cast<int>(items.size()), 0);
  okBag_.fill(onOkAudios);
  wrongBag_.fill(onWrongAudios);
  // Only the order of asking is mixed; the items keep their places in the scene.
  if (random) queue = mixQueue(queue);
}

std::vector<Object*> GameCollectionQueue::getChilds(const std::string& parentName, bool sortByY) {
  Object* parent = findWithNameDeep(parentName);
  if (!parent) return {};
  // The sort works on a copy of the child list, so the order under the parent doesn't change.
  std::vector<Object*> out = parent->children();
  if (sortByY)
    for (size_t a = 0; a + 1 < out.size(); ++a)
      for (size_t b = a + 1; b < out.size(); ++b)
        if (out[a]->position().y > out[b]->position().y) std::swap(out[a], out[b]);
  return out;
}

// Tells whether an entry from nFrom to nTo, both included, has the item's type. The range is cut
// to the list, an empty range gives false, and entries whose handle is empty match nothing.
bool GameCollectionQueue::hasIn(const std::vector<engine::Handle<ObjectInfo>>& list, const ObjectInfo* item,
                                int nFrom, int nTo) {
  if (!item) return false;
  const int last = std::min(nTo, static_cast<int>(list.size()) - 1);
  for (int i = std::max(0, nFrom); i <= last; ++i)
    if (const ObjectInfo* o = list[static_cast<size_t>(i)].get(); o && o->type == item->type) return true;
  return false;
}

// Brings kinds not yet asked for forward, so that repeats come late. When the kind at i occurred
// earlier, it changes places with the first later entry whose kind is new, or with a random later
// entry if none is. For kinds A A B C, i = 1 swaps with B to give A B A C, then i = 2 swaps with C
// to give A B C A. Entry 0 is never moved.
std::vector<engine::Handle<ObjectInfo>> GameCollectionQueue::mixQueue(std::vector<engine::Handle<ObjectInfo>> list) {
  const int n = static_cast<int>(list.size());
  for (int i = 1; i <= n - 2; ++i) {
    if (!hasIn(list, list[static_cast<size_t>(i)].get(), 0, i - 1)) continue;
    int j = -1;
    for (int k = i + 1; k < n && j < 0; ++k)
      if (!hasIn(list, list[static_cast<size_t>(k)].get(), 0, k - 1)) j = k;
    if (j < 0) j = world().random().rangeInt(i + 1, n);
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
  return list;
}

// ---- The level ---------------------------------------------------------------------

void GameCollectionQueue::StartGame() {
  Game::StartGame();
  if (inert_) return;
  // count may already be above 0, because the start message can make the items draggable before
  // the level starts.
  outQueue(count);
  setColliders(true);
  // Everything collected before the start wins now.
  checkFinish();
}

void GameCollectionQueue::CatchMessage_This(const std::string& message) {
  if (!messageToStart.empty() && message == messageToStart) onStart();
}

void GameCollectionQueue::onStart() {
  // After the ending a late start message must not make the items touchable again.
  if (!inert_ && !HasEnded()) setColliders(true);
}

void GameCollectionQueue::setColliders(bool on) {
  for (const auto& item : items)
    if (Object* o = item.get()) PicturePuzzle::setColliders(o, on);
}

void GameCollectionQueue::onPauseStart() {
  engine::log::debug(object().name() + " paused");
  freeze();
}

void GameCollectionQueue::onPauseEnd() {
  engine::log::debug(object().name() + " unpaused");
  unfreeze();
}

// Prepares the announcement of queue entry n: the informer shows dots while the text and voice
// line wait in queueStr and queueAudio. Past the end of the queue the informer is cleared instead.
void GameCollectionQueue::outQueue(int n) {
  ObjectText* informer = txtInformer.get();
  if (!informer) return;
  if (n < static_cast<int>(queue.size()) && queue[static_cast<size_t>(n)]) {
    const ObjectInfo* info = queue[static_cast<size_t>(n)].get();
    queueStr = info->getText();
    queueAudio = info->getAudio();
    informer->setText("...", "...");
  } else {
    informer->setText("", "");
  }
  informer->redraw();
}

void GameCollectionQueue::Update_This() {
  // queueStr doubles as the pending flag: it is reset after delivery, so each announcement plays
  // once.
  if (finished || !queueStr) return;
  engine::SoundSource* source = GetAudioSource();
  // Waiting for silence lets the sound of the last drop finish before the voice line names the
  // next kind.
  if (source && source->isPlaying()) return;
  if (ObjectText* informer = txtInformer.get()) {
    informer->setText(*queueStr, *queueStr);
    informer->redraw();
  }
  playAudio(queueAudio);
  queueStr.reset();
  queueAudio = {};
}

// ---- Drops -------------------------------------------------------------------------

void GameCollectionQueue::onTap() {
  const std::vector<Object*> touched = TouchObject::getTouchedObjects();
  for (const auto& item : items) {
    Object* o = item.get();
    if (!o) continue;
    // While an item is held, the colliders of the others are off so that they don't react to the
    // same finger; onRelease turns them on again.
    if (std::find(touched.begin(), touched.end(), o) == touched.end()) {
      PicturePuzzle::setColliders(o, false);
    } else {
      engine::Vec3 p = o->position();
      p.z = 0;
      o->setPosition(p);
    }
  }
}

Object* GameCollectionQueue::getTarget(engine::Vec3 pos) const {
  for (const auto& t : targets)
    if (Object* o = t.get()) {
      const engine::Vec3 q = o->position();
      // Depth is ignored and the edge counts: with a radius of 100, a target 60 across and 80 up
      // lies at exactly 100 and is hit.
      if (std::hypot(q.x - pos.x, q.y - pos.y) <= targetRadius) return o;
    }
  return nullptr;
}

int GameCollectionQueue::getTargetIndex(const std::string& objName) const {
  // A used target has an empty handle and is skipped, so a second item of the same name gets the
  // next target with that name.
  for (size_t i = 0; i < targets.size(); ++i)
    if (Object* o = targets[i].get(); o && o->name() == objName) return static_cast<int>(i);
  return -1;
}

void GameCollectionQueue::onRelease(int64_t id) {
  // Once the level has ended no drop counts.
  if (inert_ || finished || HasEnded()) return;
  // Undoes what onTap switched off, before the drop is judged, so that a refused drop also leaves
  // the items touchable.
  setColliders(true);
  Object* item = nullptr;
  for (const auto& it : items)
    if (Object* o = it.get(); o && static_cast<int64_t>(o->id()) == id) item = o;
  if (!item) return;
  const int index = getTargetIndex(item->name());
  const ObjectInfo* info = item->getComponent<ObjectInfo>();
  const ObjectInfo* wanted = count < static_cast<int>(queue.size()) ? queue[static_cast<size_t>(count)].get() : nullptr;
  // Three things must hold: a free target has the item's name, some free target is within reach,
  // and the kind is the one wanted. The target in reach need not be the named one; the picture
  // still appears in the named one.
  if (index != -1 && getTarget(item->position()) && info && wanted && info->type == wanted->type) {
    item->setActive(false);
    if (Object* target = targets[static_cast<size_t>(index)].get()) target->setActive(true);
    // Emptying the handle rather than erasing the entry marks the target as used for getTarget and
    // getTargetIndex.
    targets[static_cast<size_t>(index)].reset();
    ++count;
    progressBar->SetCount(static_cast<float>(count));
    // Must follow the increment, since count now points at the next kind.
    outQueue(count);
    checkFinish();
    // The drop that wins skips the usual sound and message, leaving the ending to the base win.
    if (!finished) {
      okBag_.play(*this);
      SendMessage(onOkMessage);
    }
    return;
  }
  wrongBag_.play(*this);
  SendMessage(onWrongMessage);
}

void GameCollectionQueue::checkFinish() {
  // Items collected before the start can't win here because the level isn't running yet; StartGame
  // calls this again for them.
  if (finished || !IsRunning() || count < static_cast<int>(queue.size())) return;
  finished = true;
  started = false;
  // The base win sends the finish message, once.
  Game::GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCollectionQueue, game::Game, "GameCollectionQueue") {
  using G = game::GameCollectionQueue;
  t.setting("itemsContainerName", &G::itemsContainerName);
  t.setting("targetsContainerName", &G::targetsContainerName);
  t.setting("textInformerName", &G::textInformerName);
  t.setting("random", &G::random);
  t.setting("targetRadius", &G::targetRadius);
  t.setting("onOkMessage", &G::onOkMessage);
  t.setting("onWrongMessage", &G::onWrongMessage);
  t.setting("onOkAudios", &G::onOkAudios);
  t.setting("onWrongAudios", &G::onWrongAudios);
}
