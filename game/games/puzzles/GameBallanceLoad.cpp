/*
 * Plays a puzzle in which loads are dragged onto two pans until both weigh the same. Init finds
 * the pans, loads, beam and bars by name and leaves the loads' colliders off until StartGame. A
 * touch lifts a clone of the load's pictures and notes the load's place in items as currDragIndex.
 * An accepted release moves the pictures into a pan cell, which replaces the load in items, and
 * clears the index; a refused one leaves it set. The back action ends both paths: it restores the
 * load if the index is still set, deletes the clone and opens play again.
 */
#include "game/games/puzzles/GameBallanceLoad.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarRules.h"
#include "game/games/puzzles/GameBallanceLoad_Target.h"
#include "game/games/puzzles/PicturePuzzle.h"
#include "game/games/puzzles/TrayRemix.h"

namespace game {

using engine::Object;

namespace {
// Walks down the whole tree, so that a fade still running on a picture deep in a load cannot write
// its alpha again after onGoBackComplete has reset it.
void stopTree(Object* o) {
  if (!o) return;
  engine::anim::stop(o);
  for (Object* c : o->children()) stopTree(c);
}
}  // namespace

// ---- Set-up ------------------------------------------------------------------------

void GameBallanceLoad::missing(const std::string& what) {
  // Only the first missing piece is logged, since the flag set below silences the later ones. The
  // same flag keeps StartGame from enabling the loads and onTouchItem from lifting one.
  if (!inert_) engine::log::error(object().name() + ": " + what + " is missing; the game cannot be played");
  inert_ = true;
}

void GameBallanceLoad::Init() {
  initTargets();
  initItems();
  if (!indicatorName.empty()) indicator = engine::ObjectRef(findWithNameDeep(indicatorName));
  if (!indicator) engine::log::warning(object().name() + ": no beam \"" + indicatorName + "\" to tilt");
  // The total weight is taken after initItems, which fills itemsCells, and before any drop,
  // because a moved load loses its children. It becomes the full scale of the bars and the divisor
  // for the tilt.
  maxLoadCount = 0;
  for (const auto& load : itemsCells) maxLoadCount += load ? GetChildCount(&load->object()) : 0;
  for (const std::string& name : progressBarNames) {
    ProgressBar* bar = Lookups::bar(*this, name);
    if (bar) bar->Init(maxLoadCount, 0);
    // A bar that was not found still takes a slot, so that index 0 stays the left weight and index
    // 1 the right.
    progressList.emplace_back(bar);
  }
  randomOkAudio.fill(onOkAudios);
  randomNoAudio.fill(onNoAudios);
  const int n = static_cast<int>(itemsCells.size());
  // With 5 loads gold is 5 steps and silver 7. Copper is at least 9, so the default of -1 and a
  // setting of 6 both become 9, which keeps the three limits in rising order.
  stepsCountGold = n;
  stepsCountSilver = n + 2;
  stepsCountCooper = std::max(stepsCountCooper, n + 4);
  const int c = stepsCountCooper;
  if (interFace) {
    // The star marks are given as steps left before the copper limit: with 5 loads and a limit of
    // 9 they are 9 - 7 = 2 and 9 - 5 = 4.
    interFace->InitStars(static_cast<float>(c), static_cast<float>(c - (n + 2)), static_cast<float>(c - n), 0);
    interFace->SetProgressCircle(c, 0);
  }
  remixItems();
  setItems(false, 0);
}

void GameBallanceLoad::initTargets() {
  targets.clear();
  for (const std::string& name : targetsNames) {
    Object* pan = findWithNameDeep(name);
    if (!pan) {
      missing("the pan \"" + name + "\"");
      continue;
    }
    targets.emplace_back(pan->getOrAddComponent<GameBallanceLoad_Target>());
  }
  if (targets.size() < 2) missing("a pair of pans (targetsNames)");
}

void GameBallanceLoad::initItems() {
  items.clear();
  itemsCells.clear();
  if (!findWithNameDeep(itemsContainerName)) {
    missing("the loads \"" + itemsContainerName + "\"");
    return;
  }
  for (Object* load : Lookups::sortedContainer(*this, itemsContainerName)) {
    // A load without children would weigh 0 and give makeDragCopy nothing to clone, so it never
    // enters items and does not count toward the star limits.
    if (load->children().empty()) {
      engine::log::warning(object().name() + ": the load \"" + load->name() + "\" shows nothing and is left out");
      load->setActive(false);
      continue;
    }
    items.emplace_back(addItem(load));
  }
  // The starting list is kept apart because accepted drops change items; getFreeItemsCells
  // compares the two.
  itemsCells = items;
  if (items.empty()) missing("every load");
}

void GameBallanceLoad::remixItems() {
  std::vector<Object*> loads;
  for (int i = 0; i < itemCount(); ++i) loads.push_back(itemObject(i));
  TrayRemix::halfForHalf(loads);
}

void GameBallanceLoad::StartGame() {
  Game::StartGame();
  if (!inert_) setItems(true, 0);
}

int GameBallanceLoad::currStars() {
  return StarRules::byCount(stepsCount, stepsCountGold, stepsCountSilver, stepsCountCooper);
}

// ---- Loads -------------------------------------------------------------------------

namespace {
// A box over what the object shows: its own picture, else its first child's
// (a pan cell shows the load put there as its child).
void fitBox(Object* obj) {
  auto* box = obj->addComponent<engine::BoxCollider>();
  if (box->fitToBounds() || obj->children().empty()) return;
  Object* picture = obj->children().front();
  // The picture's bounds are in its own space, so its scale and position bring them into the
  // object's. A mirrored picture would give a negative size and a flat one no depth: a size of
  // (100, 50, 0) at scale (-2, 2, 1) becomes (200, 100, 1).
  engine::Vec3 c, s;
  for (const auto& comp : picture->components())
    if (comp->localBounds(c, s)) {
      const engine::Vec3 scale = picture->localScale();
      box->center = picture->localPosition() + engine::Vec3::scale(c, scale);
      box->size = engine::Vec3::scale(s, scale);
      box->size = {std::abs(box->size.x), std::abs(box->size.y), std::max(1.0f, std::abs(box->size.z))};
      return;
    }
}
}  // namespace

TouchObject* GameBallanceLoad::addItem(Object* obj) {
  auto* touch = obj->getOrAddComponent<TouchObject>();
  // A pan cell comes through here again each time a load lands in it, so an existing collider is
  // kept. For a new one the cell must already hold its picture, or there is nothing to fit the box
  // to.
  if (!obj->getComponent<engine::Collider>()) fitBox(obj);
  touch->onTouchActionExternId = engine::bindWeak(this, &GameBallanceLoad::onTouchItem);
  return touch;
}

// An index out of range gives null, so callers can pass the -1 of getItemIndex or of an idle
// currDragIndex without checking it first.
Object* GameBallanceLoad::itemObject(int index) const {
  if (index < 0 || index >= itemCount()) return nullptr;
  TouchObject* t = items[static_cast<size_t>(index)].get();
  return t ? &t->object() : nullptr;
}

int GameBallanceLoad::getItemIndex(int64_t id) const {
  for (int i = 0; i < itemCount(); ++i)
    if (Object* o = itemObject(i); o && static_cast<int64_t>(o->id()) == id) return i;
  return -1;
}

void GameBallanceLoad::setItems(bool enabled, int64_t enabledID) {
  for (int i = 0; i < itemCount(); ++i)
    if (Object* o = itemObject(i))
      PicturePuzzle::setColliders(o, enabledID != 0 && static_cast<int64_t>(o->id()) == enabledID ? true : enabled);
}

void GameBallanceLoad::SetActiveChilds(Object* objParent, bool isActive) {
  if (!objParent) return;
  for (Object* child : objParent->children()) {
    child->setActive(isActive);
    if (isActive) SetAlpha(child, 1);
  }
}

// Counts the entries of items that are still starting loads. An accepted drop swaps such a load
// for a pan cell, whose id is not in itemsCells, so with 3 loads the result falls 3, 2, 1, 0 as
// they leave the tray, and moves between pans do not change it.
int GameBallanceLoad::getFreeItemsCells() const {
  int n = 0;
  for (const auto& item : items)
    for (const auto& start : itemsCells)
      if (item && start && item->instanceId() == start->instanceId()) ++n;
  return n;
}

// ---- Drag and drop -----------------------------------------------------------------

Object* GameBallanceLoad::makeDragCopy(Object& load) {
  const std::vector<Object*> pictures = load.children();
  if (pictures.empty()) {
    engine::log::warning(object().name() + ": the load \"" + load.name() + "\" has nothing to drag");
    return nullptr;
  }
  Object* first = nullptr;
  for (Object* picture : pictures) {
    // The first picture becomes the root of the copy and the others hang below it, so that moving
    // the one root drags the whole load.
    Object* copy = world().clone(picture, first ? first : &object());
    if (!copy) continue;
    copy->setPosition(picture->position());
    copy->setRotation(picture->rotation());
    copy->setActive(true);
    if (!first) {
      copy->setLocalScale(picture->lossyScale());
      first = copy;
    }
  }
  if (!first) return nullptr;
  SetAlpha(first, 1);
  first->setName("currDragObject");
  auto* box = first->addComponent<engine::BoxCollider>();
  const engine::Vec3 scale = first->localScale();
  // The box size is scaled again by the copy's own scale, so that scale is divided out first: a
  // load box 100 wide on a copy at scale 2 is stored as 50. A scale of 0 leaves the size as it is.
  auto safe = [](float size, float s) { return s != 0 ? size / std::abs(s) : size; };
  if (auto* loadBox = load.getComponent<engine::BoxCollider>())
    box->size = {safe(loadBox->size.x, scale.x), safe(loadBox->size.y, scale.y), safe(loadBox->size.z, scale.z)};
  else
    box->fitToBounds();
  return first;
}

void GameBallanceLoad::onTouchItem(int64_t id) {
  // currDragObject stays set until the copy has come back, so a second load cannot be lifted while
  // the first is still on its way.
  if (inert_ || currDragObject || !IsRunning() || winPending_) return;
  const int index = getItemIndex(id);
  Object* load = itemObject(index);
  if (!load) return;
  Object* copy = makeDragCopy(*load);
  if (!copy) {
    // Nothing to show: the load is left out of play.
    items.erase(items.begin() + index);
    load->setActive(false);
    return;
  }
  auto* drag = copy->addComponent<ObjectDrag>();
  drag->onReleaseAction = engine::bindWeak(this, &GameBallanceLoad::onReleaseItem);
  drag->onBackAction = engine::bindWeak(this, &GameBallanceLoad::onGoBackComplete);
  // The press that lifted the copy drags it; lifted at once it is a drop where the copy lies.
  drag->beginDrag();
  currDragObject = engine::Handle<ObjectDrag>(drag);
  currDragIndex = index;
  setItems(false, 0);
  // Only the pictures are hidden. The load keeps its entry in items, so currDragIndex stays valid
  // until the release.
  SetActiveChilds(load, false);
  engine::log::debug("touch: " + std::to_string(index));
}

GameBallanceLoad_Target* GameBallanceLoad::panUnder(Object& copy, Object* load) const {
  const engine::Vec3 p = copy.position();
  for (const auto& handle : targets) {
    GameBallanceLoad_Target* pan = handle.get();
    if (!pan) continue;
    const engine::Vec3 q = pan->object().position();
    const float d = std::hypot(p.x - q.x, p.y - q.y);
    engine::log::debug(pan->object().name() + " dist=" + std::to_string(d));
    // The first pan in reach decides: when it is full and the load is not its own, the drop is
    // refused and no later pan is tried.
    if (d > precision) continue;
    // A full pan takes nothing, but a load of its own may go back onto it (into the cell it leaves).
    const bool own = load && load->parent() == &pan->object();
    return pan->getFreeIndex() >= 0 || own ? pan : nullptr;
  }
  return nullptr;
}

void GameBallanceLoad::onReleaseItem(int64_t /*id*/) {
  engine::log::debug("release: currDragIndex=" + std::to_string(currDragIndex));
  ObjectDrag* drag = currDragObject.get();
  if (currDragIndex < 0 || !drag) return;
  // Outside the running level the load only comes back.
  if (!IsRunning() || winPending_) return;
  // A refused drop leaves currDragIndex set, which tells onGoBackComplete to show the load again.
  if (GameBallanceLoad_Target* pan = panUnder(drag->object(), itemObject(currDragIndex)))
    onReleaseCorrect(*pan, currDragIndex);
  else
    randomNoAudio.play(*this);
}

void GameBallanceLoad::onReleaseCorrect(GameBallanceLoad_Target& target, int index) {
  engine::log::debug("CORRECT");
  Object* load = itemObject(index);
  if (!load) return;
  const std::vector<Object*> pictures = load->children();
  if (pictures.empty()) return;
  Object* visual = pictures.front();
  for (Object* picture : pictures) {
    // The pictures were hidden at the touch, and AddItem activates only the root of its clone, so
    // the ones below it must be shown here.
    picture->setActive(true);
    // The first picture leaves the load and gathers the others under it, so one clone carries them
    // all and the number of objects, which is the weight, stays the same. This must come before
    // Add: it empties the old cell, which lets a full pan take back its own load.
    picture->setParent(picture == visual ? &object() : visual, true);
  }
  engine::AnimArgs fade;
  fade.time = 0.5;
  engine::anim::fadeTo(load, 0, fade);
  Object* cell = target.Add(visual);
  Delete(visual);

  const double delay = randomOkAudio.play(*this, 1);
  ++stepsCount;
  if (interFace) interFace->SetProgressCircle(stepsCount);

  // The old entry goes and the cell joins at the end, so indexes behind it shift; currDragIndex is
  // cleared below so that onGoBackComplete does not restore the wrong load.
  items.erase(items.begin() + index);
  if (cell) items.emplace_back(addItem(cell));
  if (ObjectDrag* drag = currDragObject.get()) SetAlpha(&drag->object(), 0);  // it returns unseen
  currDragIndex = -1;

  const int left = targets.size() > 0 && targets[0] ? targets[0]->GetCount() : 0;
  const int right = targets.size() > 1 && targets[1] ? targets[1]->GetCount() : 0;
  indicateLoad(left, right, maxLoadCount);
  if (progressList.size() > 0 && progressList[0]) progressList[0]->SetCount(static_cast<float>(left));
  if (progressList.size() > 1 && progressList[1]) progressList[1]->SetCount(static_cast<float>(right));
  // Equal pans are not enough while a load is still in the tray: with loads of 2, 2 and 4, one 2
  // on each side is even, but the game goes on until the 4 is placed too.
  if (left == right && getFreeItemsCells() <= 0) GameWin(delay);
}

// The tilt is the weight difference as a share of the total, times angleMax: 1 on the left and 3
// on the right of a total of 8 give 2 / 8 * 45 = 11.25 degrees toward the right. The cast to float
// comes before the division, which would otherwise cut the share down to a whole number.
void GameBallanceLoad::indicateLoad(int weightLeft, int weightRight, int weightMax) {
  Object* beam = indicator.get();
  if (!beam) return;
  // No weight at all: the beam stays level.
  const float angle = weightMax > 0 ? static_cast<float>(weightRight - weightLeft) / weightMax * angleMax : 0;
  engine::AnimArgs a;
  a.time = 0.5;
  // A turn about (0, 0, -1), the axis toward the camera: clockwise on screen.
  engine::anim::rotateTo(beam, {0, 0, -angle}, a);
}

void GameBallanceLoad::onGoBackComplete(int64_t /*id*/) {
  engine::log::debug("go back complete: currDragIndex=" + std::to_string(currDragIndex));
  // This finds a load only after a refused drop. Its animations stop before the alpha is set,
  // because a cell lifted soon after a drop may still be fading in.
  if (Object* load = itemObject(currDragIndex)) {
    stopTree(load);
    SetActiveChilds(load, true);
    SetAlpha(load, 1);
  }
  currDragIndex = -1;
  ObjectDrag* drag = currDragObject.get();
  currDragObject.reset();
  if (drag) Delete(&drag->object());
  // While a win is waiting the colliders stay off, so the even balance cannot be disturbed.
  if (IsRunning() && !winPending_) setItems(true, 0);
}

// Ends the level once, after the sound of the last drop. winPending_ is set before the wait, so
// stepsCount can no longer change and the stars match the winning drop.
void GameBallanceLoad::GameWin(double delay) {
  if (winPending_ || HasEnded()) return;
  winPending_ = true;
  setItems(false, 0);
  // The weak handle makes the delayed call do nothing if the game is gone by then. The base is
  // named because this class's own GameWin hides it.
  waitSeconds(delay, [self = engine::Handle<GameBallanceLoad>(this)] {
    if (GameBallanceLoad* g = self.get()) g->Game::GameWin(g->currStars(), "steps", g->stepsCount);
  });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameBallanceLoad, game::Game, "GameBallanceLoad") {
  using G = game::GameBallanceLoad;
  // The order of the names matters: the code reads the first pan and the first bar as left, the
  // second as right.
  t.setting("targetsNames", &G::targetsNames);
  t.setting("itemsContainerName", &G::itemsContainerName);
  t.setting("indicatorName", &G::indicatorName);
  t.setting("angleMax", &G::angleMax);
  t.setting("onOkAudios", &G::onOkAudios);
  t.setting("onNoAudios", &G::onNoAudios);
  t.setting("precision", &G::precision);
  t.setting("progressBarNames", &G::progressBarNames);
  t.setting("stepsCountCooper", &G::stepsCountCooper);
}
