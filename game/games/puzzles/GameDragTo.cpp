/*
 * Runs a level in which each dragged item is judged on release. Init checks the scene, shuffles
 * the cells and hooks the drag callbacks; OnItemTouch leaves only the held item touchable, and
 * OnItemRelease finds the target under it and either accepts the item or counts a mistake.
 * Progress isn't stored but counted from the targets' isActivated flags, while failCount holds the
 * mistakes. After each judged drop the bars are refreshed before the ending is decided.
 */
#include "game/games/puzzles/GameDragTo.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObjectController.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/puzzles/GameDragTo_Target.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

using engine::Object;

void GameDragTo::Init() {
  std::string missing;
  if (!progress) missing = "the bar of placed items (progress)";
  else if (!progressFail) missing = "the bar of tries left (progressFail)";
  else if (itemsCells.empty()) missing = "the cells (itemsCells)";
  else if (targets.empty()) missing = "the targets";
  // An empty target handle could never be activated, so Count would stay below the number of
  // targets and the level could not be won.
  for (const auto& t : targets)
    if (!t && missing.empty()) missing = "a target";
  if (!missing.empty()) {
    engine::log::error(object().name() + ": " + missing + " is missing; the game cannot be played");
    inert_ = true;
    return;
  }
  progress->Init(static_cast<int>(itemsCells.size()), 0);
  progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  mixCells();
  for (const engine::ObjectRef& cell : itemsCells) {
    if (!cell || cell->children().empty()) {
      engine::log::warning(object().name() + ": a cell without an item is left out");
      continue;
    }
    Object* item = cell->children().front();
    auto* drag = item->getOrAddComponent<ObjectDrag>();
    drag->onTouchActionExternId = engine::bindWeak(this, &GameDragTo::OnItemTouch);
    drag->onReleaseAction = engine::bindWeak(this, &GameDragTo::OnItemRelease);
    if (!item->getComponent<engine::Collider>()) item->addComponent<engine::BoxCollider>()->fitToBounds();
    items.emplace_back(drag);
  }
}

// Swaps each cell's position with that of a randomly drawn one. Only positions change, so
// itemsCells keeps its order and every item stays the child of its own cell. Drawing the cell
// itself, or an empty handle, leaves that step without a swap.
void GameDragTo::mixCells() {
  const int n = static_cast<int>(itemsCells.size());
  auto& rnd = world().random();
  for (int i = 0; i < n; ++i) {
    const int j = rnd.rangeInt(0, n);
    Object* a = itemsCells[static_cast<size_t>(i)].get();
    Object* b = itemsCells[static_cast<size_t>(j)].get();
    if (!a || !b || a == b) continue;
    const engine::Vec3 pa = a->localPosition();
    a->setLocalPosition(b->localPosition());
    b->setLocalPosition(pa);
  }
}

int GameDragTo::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

int GameDragTo::Count() const {
  return static_cast<int>(std::count_if(targets.begin(), targets.end(),
                                        [](const auto& t) { return t && t->isActivated; }));
}

void GameDragTo::setColliders(bool on, int64_t except) {
  // The item whose id equals except stays on even when on is false; 0 means no exception.
  for (const auto& d : items)
    if (ObjectDrag* item = d.get())
      PicturePuzzle::setColliders(&item->object(), on || (except != 0 && item->instanceId() == except));
}

ObjectDrag* GameDragTo::findItem(int64_t id) const {
  for (const auto& d : items)
    if (ObjectDrag* item = d.get(); item && item->instanceId() == id) return item;
  return nullptr;
}

void GameDragTo::OnItemTouch(int64_t id) { setColliders(false, id); }

// Projects the item's position to the screen and asks which object is hit at that point. The
// item's own collider has to be off by then, or it could be hit in place of the target beneath it.
GameDragTo_Target* GameDragTo::targetUnder(Object& item) const {
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) return nullptr;
  const engine::Vec3 s = cam->worldToScreen(item.position());
  const engine::Vec2 p{s.x, s.y};
  engine::log::debug("touchPos=(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
  Object* hit = TouchObjectController::hitObject(world(), p, 0);
  return hit ? hit->getComponent<GameDragTo_Target>() : nullptr;
}

void GameDragTo::accept(ObjectDrag& item, GameDragTo_Target& target) {
  playAudio(target.actionAudio);
  target.Activate();
  Object& obj = item.object();
  if (Object* cell = obj.parent()) {
    engine::AnimArgs a;
    a.time = 0.5;
    engine::anim::fadeTo(cell, 0, a);
  }
  // Switches off the pull back to the cell for an item that has been accepted.
  item.backForceOn = false;
  obj.setActive(false);
  ObjBase::Delete(&obj);
}

void GameDragTo::OnItemRelease(int64_t id) {
  // All item colliders go off first so that the hit test in targetUnder can reach the target. Each
  // path that leaves the level open turns them on again.
  setColliders(false);
  ObjectDrag* item = findItem(id);
  // Outside the running level a drop is judged neither way: the item slides back.
  if (!item || !IsRunning()) {
    // Before the start the items become touchable again; after the ending they stay off.
    if (IsRunning() || !HasEnded()) setColliders(true);
    return;
  }
  GameDragTo_Target* target = targetUnder(item->object());
  // The target must want this very object, not merely a similar one. A drop on an already
  // activated target counts as a mistake too.
  if (target && !target->isActivated && target->item.get() == &item->object()) {
    accept(*item, *target);
  } else {
    playAudio(wrongAudio);
    ++failCount;
  }
  progress->SetCount(static_cast<float>(Count()));
  progressFail->SetCount(static_cast<float>(std::max(0, maxFailCount - failCount)));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  // Failing is decided before winning: with maxFailCount 5, the fifth mistake ends the level, and
  // the fourth still leaves it open.
  if (failCount < maxFailCount) {
    if (Count() >= static_cast<int>(targets.size())) {
      finished = true;
      Game::GameWin(currStars(), "mistakes", failCount);
    }
  } else {
    finished = true;
    Game::GameFail();
  }
  if (!finished) setColliders(true);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameDragTo, game::Game, "GameDragTo") {
  using G = game::GameDragTo;
  t.setting("progress", &G::progress);
  t.setting("progressFail", &G::progressFail);
  t.setting("itemsCells", &G::itemsCells);
  t.setting("targets", &G::targets);
  t.setting("wrongAudio", &G::wrongAudio);
  t.setting("maxFailCount", &G::maxFailCount);
}
