/*
 * Runs an assemble game whose parts and places are given as lists matched by index, with a hint
 * finger and an optional button that confirms the finished picture. A press lifts a copy and locks
 * the tray; the release either settles the part through PlaceTo() or lets the copy fly back, after
 * which onGoBackComplete() restores the part. The list placed keeps settled parts out of locking,
 * hints and new presses. Mistakes count only on levels without a timer. The last part stops the
 * game, and the win then follows by itself or waits for the button.
 */
#include "game/games/puzzles/GameAssembleHidden.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/FlyToTarget.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "game/games/puzzles/TrayRemix.h"

namespace game {

using engine::Object;

// ---- Set-up ------------------------------------------------------------------------

void GameAssembleHidden::Simplify() {
  // A rate of 1 doubles the copper time and raises failCountMax from 5 to 8. Init() sizes the fail
  // bar from failCountMax, so a later change would not reach that bar.
  const float rate = simpleRate(2);
  timeCopper *= 1 + rate;
  failCountMax = static_cast<int>(std::nearbyint(rate * 3 + static_cast<float>(failCountMax)));
}

void GameAssembleHidden::Init() {
  // Must come before LockItems(), which reads the list placed that is sized here.
  initItems();
  if (Object* ok = buttonOk.get()) {
    ok->getOrAddComponent<TouchObject>()->onTapActionExternId = engine::bindWeak(this, &GameAssembleHidden::OnOk);
    // The button stays hidden until the last part is placed.
    ok->setActive(false);
  }
  if (ProgressBar* b = bar(progress)) b->Init(static_cast<int>(targets.size()), 0);
  // A timed level does without this bar, because OnReleaseWrong() counts no mistakes there.
  if (ProgressBar* b = bar(progressFail))
    b->Init(failCountMax, static_cast<float>(failCountMax));
  else if (!IsTimer())
    missing("the bar of tries left (progressFail)");
  makeBags();
  if (!IsTimer()) StarDisplay::initFails(*this, failCountMax);
  if (remixItems) RemixItems();
  LockItems(0);
  HideHelper();
}

ProgressBar* GameAssembleHidden::bar(const engine::ObjectRef& ref) const {
  Object* o = ref.get();
  return o ? o->getComponent<ProgressBar>() : nullptr;
}

void GameAssembleHidden::initItems() {
  placed.assign(items.size(), false);
  for (int i = 0; i < itemCount(); ++i) {
    Object* part = itemObject(i);
    // The empty entry keeps its slot, so the indexes of the later parts still match their places.
    if (!part) {
      missing("part " + std::to_string(i));
      continue;
    }
    auto* touch = part->getOrAddComponent<TouchObject>();
    if (!part->getComponent<engine::Collider>()) part->addComponent<engine::BoxCollider>()->fitToBounds();
    touch->onTouchActionExternId = engine::bindWeak(this, &GameAssembleHidden::onTouchItem);
  }
  for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
    Object* place = targetObject(i);
    if (!place) {
      missing("place " + std::to_string(i));
      continue;
    }
    // Hides the whole content of the place; PlaceTo() shows it again when the part arrives.
    for (Object* child : place->children()) child->setActive(false);
  }
  if (items.size() != targets.size())
    missing("a place for every part (" + std::to_string(items.size()) + " parts, " +
            std::to_string(targets.size()) + " places)");
  if (items.empty()) missing("every part");
}

void GameAssembleHidden::RemixItems() {
  std::vector<Object*> parts;
  // Only this local list goes to the shuffle, so items, targets and placed stay matched by index.
  for (int i = 0; i < itemCount(); ++i) parts.push_back(itemObject(i));
  TrayRemix::halfForHalf(parts);
}

void GameAssembleHidden::StartGame() {
  Game::StartGame();
  // An inert game keeps the lock that Init() put on its parts and shows no hint.
  if (inert()) return;
  UnLockItems();
  ShowHelper();
}

// ---- Parts and hint ----------------------------------------------------------------

Object* GameAssembleHidden::itemObject(int index) const {
  if (index < 0 || index >= itemCount()) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

Object* GameAssembleHidden::targetObject(int index) const {
  if (index < 0 || index >= static_cast<int>(targets.size())) return nullptr;
  return targets[static_cast<size_t>(index)].get();
}

HelpFinger_Line* GameAssembleHidden::helpFinger() const {
  Object* o = helper.get();
  return o ? o->getComponent<HelpFinger_Line>() : nullptr;
}

// An exclude_id of 0 means no exception and locks each part still in play. Placed parts are
// skipped; PlaceTo() has taken their colliders.
void GameAssembleHidden::LockItems(int64_t exclude_id) {
  for (int i = 0; i < itemCount(); ++i)
    if (Object* part = itemObject(i); part && !placed[static_cast<size_t>(i)])
      PicturePuzzle::setColliders(part, static_cast<int64_t>(part->id()) == exclude_id && exclude_id != 0);
}

void GameAssembleHidden::UnLockItems() {
  for (int i = 0; i < itemCount(); ++i)
    if (Object* part = itemObject(i); part && !placed[static_cast<size_t>(i)]) PicturePuzzle::setColliders(part, true);
}

void GameAssembleHidden::ShowHelper() {
  HelpFinger_Line* finger = helpFinger();
  if (!finger) return;
  // The first part still waiting in the tray; placed ones and the one flying back are skipped.
  for (int i = 0; i < itemCount(); ++i) {
    Object* part = itemObject(i);
    Object* place = targetObject(i);
    if (!part || !place || placed[static_cast<size_t>(i)] || !part->activeInHierarchy()) continue;
    finger->Show(part->position(), place->position());
    return;
  }
}

void GameAssembleHidden::HideHelper() {
  if (HelpFinger_Line* finger = helpFinger()) finger->Hide();
}

int GameAssembleHidden::getItemIndex(int64_t id) const {
  for (int i = 0; i < itemCount(); ++i)
    if (Object* part = itemObject(i); part && static_cast<int64_t>(part->id()) == id) return i;
  return -1;
}

// ---- Drag and drop -----------------------------------------------------------------

void GameAssembleHidden::onTouchItem(int64_t id) {
  if (inert() || dragCopy.exists() || !IsRunning()) return;
  const int index = getItemIndex(id);
  Object* part = itemObject(index);
  Object* place = targetObject(index);
  // The test of the part comes first: an unknown id gives index -1, which must not reach the list
  // placed.
  if (!part || !place || placed[static_cast<size_t>(index)]) return;
  // Unlike the plain tray game, the copy also turns toward the rotation of its place.
  if (!dragCopy.lift(*part, *place, true, engine::bindWeak(this, &GameAssembleHidden::onReleaseItem),
                     engine::bindWeak(this, &GameAssembleHidden::onGoBackComplete)))
    return;
  currDragIndex = index;
  part->setActive(false);
  LockItems(0);
  HideHelper();
}

void GameAssembleHidden::onReleaseItem(int64_t /*id*/) {
  if (currDragIndex < 0) return;
  if (IsRunning() && !endingScheduled_) {
    Object* place = targetObject(currDragIndex);
    // A place that no longer exists gives a huge offset, so the drop counts as wrong.
    const engine::Vec2 d = place ? dragCopy.offsetTo(*place) : engine::Vec2{1e9f, 1e9f};
    if (std::hypot(d.x, d.y) <= precision)
      OnReleaseCorrect(currDragIndex);
    else
      OnReleaseWrong();
    // The handlers send messages, and a receiver may have removed this game; nothing of it may be
    // used after that.
    if (removed()) return;
  }
  if (!IsRunning()) return;
  const RecordLevel* level = GetCurrLevel();
  // The hint returns when two tries or fewer are left (with failCountMax 5, from the third
  // mistake), while nothing is placed yet, or after repeated fails of this level. A part whose
  // copy is still flying back is inactive, so ShowHelper() passes over it.
  if (failCount >= failCountMax - 2 || currCount <= 0 || (level && ACCOUNT::GetFailsInRow(level->id) > 1))
    ShowHelper();
}

void GameAssembleHidden::OnReleaseCorrect(int index) {
  engine::log::debug("CORRECT");
  // The copy is deleted here instead of flying back, so the drag is closed at once and
  // onGoBackComplete() has no part to restore.
  currDragIndex = -1;
  if (ObjectDrag* d = dragCopy.drag()) d->backForceOn = false;
  dragCopy.remove();
  PlaceTo(index, index);
  Object* part = itemObject(index);
  if (TouchObject* touch = part ? part->getComponent<TouchObject>() : nullptr) playAudio(touch->audioAction);
  const double delay = playOk(1);
  ++currCount;
  if (ProgressBar* b = bar(progress)) b->SetCount(static_cast<float>(currCount));
  // With parts left the tray opens again at once, as no copy is in the air.
  if (currCount < static_cast<int>(targets.size())) {
    UnLockItems();
  } else {
    for (const engine::ObjectRef& ref : hideOnComplete)
      if (Object* o = ref.get()) o->setActive(false);
    for (const engine::ObjectRef& ref : unhideOnComplete)
      if (Object* o = ref.get()) o->setActive(true);
    engine::log::debug("unhide");
    // Stops the play before the win: with a button the win waits for OnOk(), without one it
    // follows after the success clip.
    StopGame();
    if (Object* ok = buttonOk.get()) {
      ok->setActive(true);
      PicturePuzzle::setColliders(ok, true);
      playAudio(onCompleteAudio);
      SendMessage(onCompleteMessage);
      if (removed()) return;
    } else {
      GameWin(delay);
    }
  }
  SendMessage(onOkMessage);
  if (removed()) return;
  // The list of messages may be shorter than the list of parts; a part beyond its end sends none.
  if (index >= 0 && index < static_cast<int>(messages.size())) SendMessage(messages[static_cast<size_t>(index)]);
}

void GameAssembleHidden::PlaceTo(int item, int target) {
  Object* part = itemObject(item);
  Object* place = targetObject(target);
  if (!part || !place) return;
  placed[static_cast<size_t>(item)] = true;
  // Without colliders the settled part can no longer be pressed or cover one that can.
  for (engine::Collider* c : part->getComponents<engine::Collider>()) part->removeComponent(c);
  // An empty place takes the part itself, while the place's own picture swells slightly and fades
  // out. The scale is copied before that animation begins to change it.
  if (place->children().empty()) {
    part->setPosition(place->position());
    part->setRotation(place->rotation());
    part->setLocalScale(place->localScale());
    part->setActive(true);
    ObjBase::SetAlpha(part, 1);
    engine::AnimArgs a;
    engine::anim::scaleTo(place, {1.05f, 1.05f, 1.05f}, a);
    engine::anim::fadeTo(place, 0, a);
    return;
  }
  // A place with children has its own finished picture, so the part stays hidden and the children
  // appear instead.
  part->setActive(false);
  for (Object* child : place->children()) child->setActive(true);
  if (auto* animator = place->getComponent<engine::Animator>()) animator->setTrigger("action");
}

void GameAssembleHidden::OnReleaseWrong() {
  const double delay = playNo(-1);
  // On a timed level a wrong drop costs only the time it takes; the error clip and the message
  // still come.
  if (!IsTimer()) {
    ++failCount;
    if (ProgressBar* b = bar(progressFail)) b->SetCount(static_cast<float>(std::max(0, failCountMax - failCount)));
    StarDisplay::showTriesLeft(*this, failCountMax, failCount);
    if (interFace) interFace->SetStars(currStars());
  }
  if (!IsTimer() && failCount >= failCountMax) {
    // Cleared at once, not when the delayed fail arrives, so play does not go on during the error
    // clip.
    started = false;
    GameFail(delay);
  }
  SendMessage(onNoMessage);
}

void GameAssembleHidden::onGoBackComplete(int64_t /*id*/) {
  // The index is still set after a wrong or unjudged drop, so the part goes back to the tray. The
  // parts are unlocked only while the game runs.
  if (currDragIndex >= 0) {
    if (Object* part = itemObject(currDragIndex)) {
      part->setActive(true);
      ObjBase::SetAlpha(part, 1);
    }
    if (IsRunning()) UnLockItems();
  }
  currDragIndex = -1;
  dragCopy.remove();
}

void GameAssembleHidden::OnOk(int64_t /*id*/) {
  Object* ok = buttonOk.get();
  // The count is checked as well as the button, so a tap before the last part is placed cannot
  // win.
  if (!ok || !ok->activeInHierarchy() || HasEnded() || currCount < static_cast<int>(targets.size())) return;
  // Hidden first, so that a second tap fails the test above while the win is pending.
  ok->setActive(false);
  GameWin(0);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameAssembleHidden, game::AssembleGame, "GameAssembleHidden") {
  using G = game::GameAssembleHidden;
  t.setting("targets", &G::targets);
  t.setting("items", &G::items);
  t.setting("messages", &G::messages);
  t.setting("remixItems", &G::remixItems);
  t.setting("buttonOk", &G::buttonOk);
  t.setting("onCompleteAudio", &G::onCompleteAudio);
  t.setting("onCompleteMessage", &G::onCompleteMessage);
  t.setting("progress", &G::progress);
  t.setting("progressFail", &G::progressFail);
  t.setting("hideOnComplete", &G::hideOnComplete);
  t.setting("unhideOnComplete", &G::unhideOnComplete);
  t.setting("helper", &G::helper);
}
