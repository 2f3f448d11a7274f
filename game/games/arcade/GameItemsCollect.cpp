/*
 * Runs a level in which the children of a container are the items to collect. Init equips each
 * child with a collider, a touch handler and an item component whose callbacks lead back here, and
 * StartGame sets their clocks going. A tap starts an item's flight, and the item reports by id
 * when its flight or fall has ended. Then it leaves the list, the counters and bars move on, and
 * checkState decides whether the level is over. The shrinking list is what tells that all has been
 * played.
 */
#include "game/games/arcade/GameItemsCollect.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameItemsCollect_Item.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

void GameItemsCollect::Init() {
  rnd = Randomizer(static_cast<int>(onTakeSound.size()));
  engine::Object* container = findWithNameDeep(itemsContainerName);
  if (!container)
    engine::log::warningOnce(object().name() + ": GameItemsCollect has no items container \"" + itemsContainerName +
                             "\"; nothing to play");
  // Without a container the list is empty, so the rest of Init still runs and sets up the bars.
  const std::vector<engine::Object*> objs = container ? container->children() : std::vector<engine::Object*>{};
  for (size_t i = 0; i < objs.size(); ++i) {
    engine::Object* o = objs[i];
    if (!o->getComponent<engine::Collider>()) {
      auto* box = o->addComponent<engine::BoxCollider>();
      box->fitToBounds();
      // Small pictures get a touch area of at least 50 by 50: a box of 30 by 80 becomes 50 by 80.
      box->size = {std::max(50.0f, box->size.x), std::max(50.0f, box->size.y), box->size.z};
    }
    TouchObject* touch = o->getOrAddComponent<TouchObject>();
    touch->onTapActionExternId = engine::bindWeak(this, &GameItemsCollect::onItemsTap);
    auto* item = o->addComponent<GameItemsCollect_Item>();
    item->colorOff = colorOff;
    item->colorOn = colorOn;
    item->onCollectAction = engine::bindWeak(this, &GameItemsCollect::collectItem);
    item->onFallAction = engine::bindWeak(this, &GameItemsCollect::fallItem);
    item->onLostAction = engine::bindWeak(this, &GameItemsCollect::lostItem);
    // The first item gets the shortest sleep, so the player does not wait long for something to
    // do. With the default settings it wakes after 1 second, the others after 1 to 15.
    item->sleepTime = i == 0 ? sleepTimeMin : world().random().range(sleepTimeMin, sleepTimeMax);
    item->lifeTime = lifeTime;
    item->fallTime = fallTime;
    items.emplace_back(item);
  }
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  // The progress bar starts empty and fills up, while the fail bar starts full and loses one for
  // each lost item: 5 allowed and 2 lost shows 3.
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(items.size()), 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
}

void GameItemsCollect::StartGame() {
  Game::StartGame();
  for (auto& h : items)
    if (GameItemsCollect_Item* item = h.get()) item->Go();
}

// Looks the item up by its object's id, passing over handles whose item is gone; -1 means it is no
// longer in play. Indices shift with each removal, so look one up afresh and do not keep it.
int GameItemsCollect::getItemIndex(int64_t id) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (const GameItemsCollect_Item* item = items[i].get(); item && static_cast<int64_t>(item->object().id()) == id)
      return static_cast<int>(i);
  return -1;
}

void GameItemsCollect::onItemsTap(int64_t id) {
  // Before the start nothing is ready yet, and after the end nothing counts.
  if (!IsRunning()) return;
  const int i = getItemIndex(id);
  if (i < 0) return;
  GameItemsCollect_Item* item = items[static_cast<size_t>(i)].get();
  // A sleeping item cannot be taken, and this return keeps the take sound from playing for it.
  if (item->state == GameItemsCollect_Item::State::SLEEP) return;
  item->Take();
  Lookups::playRequired(*this, onTakeSound, "onTakeSound");
}

void GameItemsCollect::fallItem(int64_t /*id*/) { playAudio(onFallSound); }

void GameItemsCollect::remove(int index) {
  // The pointer is read before the erase, because erasing destroys the handle that holds it.
  GameItemsCollect_Item* item = items[static_cast<size_t>(index)].get();
  items.erase(items.begin() + index);
  if (item) Delete(&item->object());
}

// Called when the upward flight ends, not at the tap, so the count and a possible win come one
// flight later than the tap.
void GameItemsCollect::collectItem(int64_t id) {
  const int i = getItemIndex(id);
  if (i < 0) return;
  // A flight that ends after the level has ended still shows on the bar;
  // checkState ends nothing twice.
  remove(i);
  ++count;
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
  checkState();
}

void GameItemsCollect::lostItem(int64_t id) {
  const int i = getItemIndex(id);
  // Unlike a collected item, one that lands after the end of the level changes nothing.
  if (i < 0 || !IsRunning()) return;
  remove(i);
  engine::log::info("items left: " + std::to_string(items.size()));
  // count covers collected and lost items alike and is raised after this call, so the cross gets
  // the number of items judged before this one: 3 for the fourth.
  if (ProgressBar* bar = progress.get()) bar->SetCross(count);
  ++count;
  ++failCount;
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  checkState();
  playAudio(onLostSound);
}

void GameItemsCollect::checkState() {
  engine::log::info("items left: " + std::to_string(items.size()));
  if (!IsRunning()) return;
  // Failing is tested before the empty list, so a last item that also uses up the final allowed
  // loss fails the level instead of winning it.
  if (failCount >= maxFailCount) {
    GameFail();
    finished = true;
  } else if (items.empty()) {
    GameWin(currStars(), "missed", failCount);
  }
}

int GameItemsCollect::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameItemsCollect, game::Game, "GameItemsCollect") {
  using T = game::GameItemsCollect;
  t.setting("onTakeSound", &T::onTakeSound);
  t.setting("onFallSound", &T::onFallSound);
  t.setting("onLostSound", &T::onLostSound);
  t.setting("itemsContainerName", &T::itemsContainerName);
  t.setting("colorOff", &T::colorOff);
  t.setting("colorOn", &T::colorOn);
  t.setting("sleepTimeMin", &T::sleepTimeMin);
  t.setting("sleepTimeMax", &T::sleepTimeMax);
  t.setting("fallTime", &T::fallTime);
  t.setting("lifeTime", &T::lifeTime);
  t.setting("maxFailCount", &T::maxFailCount);
}
