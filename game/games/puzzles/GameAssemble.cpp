/*
 * Runs the tray game from set-up to the last drop. Init() collects places and parts into two lists
 * matched by index and leaves the parts locked until StartGame(). A press lifts a copy and notes
 * the part in currDragIndex; the release judges the copy's distance, and onGoBackComplete() clears
 * up after the flight. currDragIndex links these steps: a correct drop sets it to -1, which tells
 * the clean-up not to return the part to the tray.
 */
#include "game/games/puzzles/GameAssemble.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "game/games/puzzles/TrayRemix.h"

namespace game {

using engine::Object;

// ---- Set-up ------------------------------------------------------------------------

void GameAssemble::Init() {
  // Places come first, because initItems() compares its number of parts with them.
  initTargets();
  initItems();
  if (!progressBarName.empty())
    if (Object* o = findWithNameDeep(progressBarName)) {
      progress = engine::Handle<ProgressBar>(o->getComponent<ProgressBar>());
      if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(targets.size()), 0);
    }
  Object* failHolder = findWithNameDeep(progressFailName);
  progressFail = engine::Handle<ProgressBar>(failHolder ? failHolder->getComponent<ProgressBar>() : nullptr);
  // Shows the tries left, so it starts full. Without this bar the game becomes inert and
  // StartGame() leaves the parts locked.
  if (ProgressBar* bar = progressFail.get())
    bar->Init(failCountMax, static_cast<float>(failCountMax));
  else
    missing("the bar of tries left \"" + progressFailName + "\"");
  makeBags();
  if (!IsTimer()) StarDisplay::initFails(*this, failCountMax);
  if (remixItems) RemixItems();
  // Parts stay untouchable until StartGame() switches their colliders on.
  setItems(false, 0);
}

void GameAssemble::initTargets() {
  targets.clear();
  if (!findWithNameDeep(targetsContainerName)) {
    missing("the places \"" + targetsContainerName + "\"");
    return;
  }
  for (Object* place : Lookups::sortedContainer(*this, targetsContainerName)) {
    engine::log::debug(place->name() + " count=" + std::to_string(place->children().size()));
    // Only the first child is hidden, the one SetActiveChilds() shows after a correct drop.
    if (!place->children().empty()) place->children().front()->setActive(false);
    targets.emplace_back(place);
  }
}

void GameAssemble::initItems() {
  items.clear();
  if (!findWithNameDeep(itemsContainerName)) {
    missing("the parts \"" + itemsContainerName + "\"");
    return;
  }
  for (Object* holder : Lookups::sortedContainer(*this, itemsContainerName)) {
    engine::log::debug(holder->name() + " childs=" + std::to_string(holder->children().size()));
    // A holder without a part adds no entry, which would shift the parts after it against their
    // places; the comparison of the two counts below then makes the game inert.
    if (holder->children().empty()) continue;
    Object* part = holder->children().front();
    auto* touch = part->getOrAddComponent<TouchObject>();
    // setItems() locks and unlocks parts through their colliders, so each part needs one.
    if (!part->getComponent<engine::Collider>()) part->addComponent<engine::BoxCollider>()->fitToBounds();
    touch->onTouchActionExternId = engine::bindWeak(this, &GameAssemble::onTouchItem);
    items.emplace_back(touch);
  }
  if (items.size() != targets.size())
    missing("a part for every place (" + std::to_string(items.size()) + " parts, " +
            std::to_string(targets.size()) + " places)");
  if (items.empty()) missing("every part");
}

void GameAssemble::RemixItems() {
  std::vector<Object*> parts;
  // The shuffle gets a list of its own, so items keeps its order and part i still belongs to place
  // i.
  for (int i = 0; i < itemCount(); ++i) parts.push_back(itemObject(i));
  TrayRemix::halfForHalf(parts);
}

void GameAssemble::StartGame() {
  Game::StartGame();
  if (!inert()) setItems(true, 0);
}

// ---- Parts -------------------------------------------------------------------------

Object* GameAssemble::itemObject(int index) const {
  // Takes the -1 of getItemIndex() and of an idle currDragIndex as well, so callers need to test
  // only the pointer.
  if (index < 0 || index >= itemCount()) return nullptr;
  TouchObject* t = items[static_cast<size_t>(index)].get();
  return t ? &t->object() : nullptr;
}

Object* GameAssemble::targetObject(int index) const {
  if (index < 0 || index >= static_cast<int>(targets.size())) return nullptr;
  return targets[static_cast<size_t>(index)].get();
}

void GameAssemble::setItems(bool enabled, int64_t enabledID) {
  for (int i = 0; i < itemCount(); ++i)
    if (Object* part = itemObject(i))
      PicturePuzzle::setColliders(part, enabledID != 0 && static_cast<int64_t>(part->id()) == enabledID ? true
                                                                                                       : enabled);
}

int GameAssemble::getItemIndex(int64_t id) const {
  for (int i = 0; i < itemCount(); ++i)
    if (Object* part = itemObject(i); part && static_cast<int64_t>(part->id()) == id) return i;
  return -1;
}

void GameAssemble::SetActiveChilds(Object* place, bool isActive, float dt) {
  if (!place || place->children().empty()) return;
  engine::log::debug("SetActiveChilds " + place->name());
  Object* picture = place->children().front();
  picture->setActive(isActive);
  if (dt <= 0 || !isActive) return;
  // The picture must be transparent before the fade starts, or it would flash at full strength.
  ObjBase::SetAlpha(picture, 0);
  engine::AnimArgs a;
  a.time = dt;
  engine::anim::fadeTo(picture, 1, a);
}

// ---- Drag and drop -----------------------------------------------------------------

void GameAssemble::onTouchItem(int64_t id) {
  // A copy still flying back blocks a new press, even though the colliders may be on again.
  if (inert() || dragCopy.exists() || !IsRunning()) return;
  const int index = getItemIndex(id);
  Object* part = itemObject(index);
  Object* place = targetObject(index);
  if (!part || !place) return;
  // Nothing has changed yet when lift() refuses, so there is nothing to undo.
  if (!dragCopy.lift(*part, *place, false, engine::bindWeak(this, &GameAssemble::onReleaseItem),
                     engine::bindWeak(this, &GameAssemble::onGoBackComplete)))
    return;
  // From here until the flight back ends the copy stands for the part: the part is hidden and the
  // other parts are locked.
  currDragIndex = index;
  setItems(false, 0);
  part->setActive(false);
}

void GameAssemble::onReleaseItem(int64_t /*id*/) {
  engine::log::debug("release: currDragIndex=" + std::to_string(currDragIndex));
  Object* place = targetObject(currDragIndex);
  if (!place) return;
  const engine::Vec2 d = dragCopy.offsetTo(*place);
  std::string offset = "(";
  offset += std::to_string(d.x);
  offset += ", ";
  offset += std::to_string(d.y);
  offset += ')';
  engine::log::debug(offset);
  // A drop after the ending (or the fail's decision) is judged neither way.
  if (!IsRunning() || endingScheduled_) return;
  // Precision is a radius around the place. With 50, an offset of (30, 40) is 50 away and correct;
  // (40, 40) is about 56.6 away and wrong.
  if (std::hypot(d.x, d.y) <= precision)
    onReleaseCorrect(currDragIndex);
  else
    onReleaseWrong();
}

void GameAssemble::onReleaseCorrect(int index) {
  engine::log::debug("CORRECT");
  if (Object* copy = dragCopy.object()) ObjBase::SetAlpha(copy, 0);  // it flies back unseen
  // Cleared before the copy has flown back, so that onGoBackComplete() only removes the copy and
  // the placed part stays hidden.
  currDragIndex = -1;
  Object* place = targetObject(index);
  if (place) engine::log::debug(place->name() + " count=" + std::to_string(place->children().size()));
  SetActiveChilds(place, true, 0.5f);
  if (Object* part = itemObject(index)) ObjBase::SetAlpha(part, 0);
  // The length matters only for the last part, where the win waits for the clip; without one it
  // waits 1 s.
  const double delay = playOk(1);
  ++currCount;
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(currCount));
  if (currCount < itemCount())
    setItems(true, 0);
  else
    GameWin(delay);
  SendMessage(onOkMessage);
}

void GameAssemble::onReleaseWrong() {
  // Without a clip the delay is -1, which GameFail() takes as the next frame.
  const double delay = playNo(-1);
  ++failCount;
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(std::max(0, failCountMax - failCount)));
  StarDisplay::showTriesLeft(*this, failCountMax, failCount);
  if (interFace) interFace->SetStars(currStars());
  // currDragIndex is kept here, so the part returns to the tray when the copy is back. With
  // failCountMax 5 the fifth mistake empties the bar and schedules the fail.
  if (failCount < failCountMax) {
    setItems(true, 0);
  } else {
    started = false;
    GameFail(delay);
  }
  SendMessage(onNoMessage);
}

void GameAssemble::onGoBackComplete(int64_t /*id*/) {
  engine::log::debug("go back complete: currDragIndex=" + std::to_string(currDragIndex));
  // An index of 0 or more means the drop was wrong or not judged: the part reappears in full. The
  // tray is unlocked only while the game runs, so it stays locked after an ending.
  if (currDragIndex >= 0) {
    if (Object* part = itemObject(currDragIndex)) {
      part->setActive(true);
      ObjBase::SetAlpha(part, 1);
    }
    if (IsRunning()) setItems(true, 0);
  }
  currDragIndex = -1;
  // Until this call exists() is true and onTouchItem() refuses new presses.
  dragCopy.remove();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameAssemble, game::AssembleGame, "GameAssemble") {
  using G = game::GameAssemble;
  t.setting("targetsContainerName", &G::targetsContainerName);
  t.setting("itemsContainerName", &G::itemsContainerName);
  t.setting("remixItems", &G::remixItems);
  t.setting("progressBarName", &G::progressBarName);
  t.setting("progressFailName", &G::progressFailName);
}
