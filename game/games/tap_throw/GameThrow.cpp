/*
 * Runs a series of throws, one per template, and keeps the score of hits and misses. Init only
 * looks things up; Restart, called for the start message, places the first item. Update_This
 * follows the pull and calls ThrowItem on release, the flight component calls back onTarget or
 * onFloor, and onThrowComplete books the result and places the next item. The sum okCount +
 * failCount is the index of the current template. throwItem_ and inPlace_ together tell the states
 * apart: no item, one waiting, or one in the air.
 */
#include "game/games/tap_throw/GameThrow.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectBallistic.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/tap_throw/SlingParts.h"

namespace game {

void GameThrow::Init() {
  for (const std::string& name : progressBarNames)
    if (ProgressBar* bar = Lookups::bar(*this, name)) progressBars.emplace_back(bar);
  catapult = findWithNameDeep(catapultName);
  if (engine::Object* a = findWithNameDeep(catapultAnimatorName)) {
    engine::log::info("----- anim=" + a->name());
    catapultAnimator = a->getComponent<engine::ClipAnimation>();
    if (engine::ClipAnimation* anim = catapultAnimator.get()) {
      anim->play();
      SlingParts::pose(anim, 0);
    }
  }
  // The order of this list is the order of the throws.
  for (engine::Object* proto : Lookups::sortedContainer(*this, itemProtoSetName)) itemProtos.emplace_back(proto);
  itemPlace = findWithNameDeep(itemPlaceName);
  if (!catapult) engine::log::warningOnce(object().name() + ": no catapult \"" + catapultName + "\"; nothing is thrown");
  if (!itemPlace) engine::log::warningOnce(object().name() + ": no item place \"" + itemPlaceName + "\"; nothing is thrown");
  if (itemProtos.empty()) engine::log::warningOnce(object().name() + ": no item templates; nothing is thrown");
  SlingParts::setUp(sling, trace, catapultRadius, catapultMaxSpeed, traceItem, traceItemCount, g, floorY);
}

// Checks the same three things Init warns about. addThrowItem relies on it, so an item is in place
// only if the catapult was there too.
bool GameThrow::ready() const { return catapult && itemPlace && !itemProtos.empty(); }

void GameThrow::CatchMessage_This(const std::string& message) {
  // An empty messageToStart matches nothing, so an empty message can't restart the game.
  if (!messageToStart.empty() && message == messageToStart) Restart();
}

void GameThrow::Restart() {
  okCount = 0;
  failCount = 0;
  // Drops a pull left from the previous run, so it can't launch the new item.
  sling.reset();
  trace.clear();
  for (auto& h : progressBars)
    if (ProgressBar* bar = h.get()) bar->Reset();
  addThrowItem();
}

// Returns an active copy placed under the template's own parent, leaving the template for later
// restarts. An index out of range, an emptied template or a failed clone gives null.
engine::Object* GameThrow::getThrowItem(int n) {
  if (n < 0 || n >= static_cast<int>(itemProtos.size())) return nullptr;
  engine::Object* proto = itemProtos[n].get();
  if (!proto) return nullptr;
  engine::Object* item = world().clone(proto, proto->parent());
  if (!item) return nullptr;
  item->setActive(true);
  RedrawSprite(item);
  return item;
}

void GameThrow::addThrowItem() {
  // Removes an item still waiting or in flight, as happens on a restart halfway through a throw.
  // Both state fields are cleared before the early returns, so those leave nothing to throw.
  if (engine::Object* old = throwItem_.get()) Delete(old);
  throwItem_.reset();
  inPlace_ = false;
  if (!ready()) return;
  // After 2 hits and 1 miss this asks for template 3, the fourth in the set.
  engine::Object* item = getThrowItem(okCount + failCount);
  if (!item) {
    engine::log::warningOnce(object().name() + ": no item template " + std::to_string(okCount + failCount));
    return;
  }
  item->setParent(itemPlace.get(), true);
  item->setLocalPosition({});
  SetAlpha(item, 1);
  throwItem_ = item;
  inPlace_ = true;
}

void GameThrow::Update_This() {
  if (frozen) return;
  engine::Object* c = catapult.get();
  const SlingPull::Frame f =
      SlingParts::followPull(sling, trace, object(), c ? c->position() : object().position(), catapultAnimator.get());
  // A release without velocity isn't a throw: the item stays in place for another pull.
  if (f.step == SlingPull::Step::Release && sling.velocity() != engine::Vec3{}) ThrowItem();
}

void GameThrow::ThrowItem() {
  engine::Object* item = throwItem_.get();
  // Only an item waiting in place flies; one in the air is not thrown again.
  if (!item || !inPlace_ || HasEnded()) return;
  SlingParts::pose(catapultAnimator.get(), 0);
  // Takes the item out of the item place before moving it to the catapult, where the flight
  // begins.
  item->setParent(&object(), true);
  item->setPosition(catapult->position());
  ObjectBallistic* flight = item->addComponent<ObjectBallistic>();
  // Must be read before clearVelocity below.
  flight->velocity = sling.velocity();
  // floorY is relative to this object: at y 100 a floorY of -300 puts the floor at -200.
  flight->floorY = object().position().y + floorY;
  flight->targetName = targetName;
  flight->onTargetAction = engine::bindWeak(this, &GameThrow::onTarget);
  flight->onFloorAction = engine::bindWeak(this, &GameThrow::onFloor);
  flight->startOnAwake = true;
  SlingParts::spin(*item, 2, 5, false);
  // throwItem_ is kept while this goes false, which marks the item as in the air; onThrowComplete
  // still needs the handle to delete it.
  inPlace_ = false;
  sling.clearVelocity();
  if (!audioOnThrow.empty()) {
    // Built on the first throw that has sounds, replacing the one-entry default with one that
    // spans the list, and kept across restarts.
    if (!audioBagMade) audioOnThrowRandom = Randomizer(static_cast<int>(audioOnThrow.size()));
    audioBagMade = true;
    playAudio(audioOnThrow[audioOnThrowRandom.GetRandom()]);
  }
}

void GameThrow::onTarget(int64_t /*id*/) {
  if (HasEnded()) return;
  // Booking comes first, so on the last throw onFinishMessage is sent before onHitMessage. onFloor
  // has the same order with its miss message.
  onThrowComplete(1, 0);
  if (!onHitMessage.empty()) SendMessage(onHitMessage);
}

void GameThrow::onFloor() {
  if (HasEnded()) return;
  onThrowComplete(0, 1);
  if (!onMissMessage.empty()) SendMessage(onMissMessage);
}

void GameThrow::onThrowComplete(int dOk, int dFail) {
  // Taken before the counters change, so it is still the index of the template just thrown.
  const int n = okCount + failCount;
  SlingParts::book(progressBars, n, dOk, dFail, n < static_cast<int>(itemProtos.size()) ? itemProtos[n].get() : nullptr);
  okCount += dOk;
  failCount += dFail;
  if (engine::Object* item = throwItem_.get()) Delete(item);
  throwItem_.reset();
  inPlace_ = false;
  // With maxFailCount 3 the fourth miss ends the run. This is tested before the end of the set, so
  // a last throw that is also one miss too many sends onFailMessage and not onFinishMessage. No
  // new item is placed until a restart.
  if (failCount > maxFailCount) {
    if (!onFailMessage.empty()) SendMessage(onFailMessage);
    return;
  }
  // In a set of 5, the fourth result makes the sum 4 and places the last item; the fifth makes it
  // 5 and falls through to the finish message.
  if (okCount + failCount < static_cast<int>(itemProtos.size())) {
    addThrowItem();
    return;
  }
  if (!onFinishMessage.empty()) SendMessage(onFinishMessage);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameThrow, game::Game, "GameThrow") {
  using T = game::GameThrow;
  t.setting("audioOnThrow", &T::audioOnThrow);
  t.setting("onHitMessage", &T::onHitMessage);
  t.setting("onMissMessage", &T::onMissMessage);
  t.setting("targetName", &T::targetName);
  t.setting("catapultName", &T::catapultName);
  t.setting("catapultAnimatorName", &T::catapultAnimatorName);
  t.setting("itemPlaceName", &T::itemPlaceName);
  // At 0 the very first miss sends onFailMessage.
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("itemProtoSetName", &T::itemProtoSetName);
  t.setting("traceItem", &T::traceItem);
  t.count("traceItemCount", &T::traceItemCount, engine::kMostCopies);
  t.setting("catapultRadius", &T::catapultRadius);
  t.setting("catapultMaxSpeed", &T::catapultMaxSpeed);
  t.setting("floorY", &T::floorY);
  t.setting("g", &T::g);
  t.setting("progressBarNames", &T::progressBarNames);
}
