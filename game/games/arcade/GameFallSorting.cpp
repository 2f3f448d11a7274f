/*
 * Drops one item at a time from the top of the screen while the player shifts it between columns;
 * it is right when it lands in its own. StartGame records where each item belongs, nextRound picks
 * an item and a wrong starting column, Update_This lowers it and onBottom judges it and books the
 * next round. items and itemsBasePoses share one index, which names both an item and its column.
 * startItemTime is negative whenever nothing falls, which stops both the fall and the steering.
 */
#include "game/games/arcade/GameFallSorting.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

// Gives null for an index out of range as well as for an item that is gone, so callers need one
// test only.
engine::Object* GameFallSorting::item(int index) const {
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<size_t>(index)].get();
}

// Only the height matters here; callers take x and z from a column.
engine::Vec3 GameFallSorting::getTopPos() const {
  int w = 0, h = 0;
  engine::Display::screenSizeOf(world(), w, h);
  return {0, TouchObject::screenToWorldY(static_cast<float>(h) / 2) + topDY, 0};
}

// The fall gets faster in a straight line as items land, right or wrong. With timeMax 6, timeMin 2
// and countMax 10, the sixth item, after 5 landed, takes 6 - 4 * 0.5 = 4 seconds.
float GameFallSorting::getCurrTime() const {
  if (countMax <= 0) return timeMin;
  return timeMax - (timeMax - timeMin) * static_cast<float>(itemsCount) / static_cast<float>(countMax);
}

void GameFallSorting::Init() {
  for (engine::Object* o : Lookups::sortedContainer(*this, itemsContainer)) items.emplace_back(o);
  rndItemIndex = Randomizer(static_cast<int>(items.size()));
  topPos = getTopPos();
  book = findWithNameDeep(bookName);
  // Hidden until the first correct landing, when onBottom puts it in that column.
  if (engine::Object* b = book.get()) b->setActive(false);
  bookReader = findWithNameDeep(readerName);
  Menu::attachTapAction(&object(), "button-left", engine::bindWeak(this, &GameFallSorting::onLeft));
  Menu::attachTapAction(&object(), "button-right", engine::bindWeak(this, &GameFallSorting::onRight));
  progressBar = Lookups::progressBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(countMax, 0);
  StarDisplay::initFails(*this, failCountMax);
  if (items.size() < 2) {
    // An item needs another column to start over.
    engine::log::warningOnce(object().name() + ": GameFallSorting needs at least two items under \"" + itemsContainer +
                             "\"; nothing to play");
    inert_ = true;
  }
}

void GameFallSorting::StartGame() {
  Game::StartGame();
  if (inert_) return;
  // Resting places must be read before the items are lifted, since they define both the columns
  // and the landing heights. A missing item still gets an entry, or the later indexes would no
  // longer match.
  itemsBasePoses.clear();
  for (auto& h : items) {
    engine::Object* o = h.get();
    const engine::Vec3 p = o ? o->position() : engine::Vec3{};
    itemsBasePoses.push_back(p);
    if (o) o->setPosition({p.x, topPos.y, p.z});
  }
  nextRound();
}

void GameFallSorting::placeToTop(int index) {
  engine::Object* o = item(index);
  if (!o || index >= static_cast<int>(itemsBasePoses.size())) return;
  const engine::Vec3 base = itemsBasePoses[static_cast<size_t>(index)];
  o->setPosition({base.x, topPos.y, base.z});
}

// Draws from one column fewer than there are and steps over the excluded one, which relies on
// rangeInt leaving out its upper bound. With 4 columns and 1 excluded, draws 0, 1, 2 become 0, 2,
// 3. This is why Init asks for at least two items.
int GameFallSorting::getRandomN(int indexExclude) {
  const int n = static_cast<int>(items.size());
  int r = world().random().rangeInt(0, n - 1);
  if (r >= indexExclude) ++r;
  return r;
}

void GameFallSorting::nextRound() {
  if (!IsRunning()) return;
  // Worked out anew each round in case the screen size has changed; the previous item is then
  // lifted again to the new height.
  topPos = getTopPos();
  if (prevItemIndex >= 0) placeToTop(prevItemIndex);
  int index = rndItemIndex.GetRandom();
  // Redrawn once at most, so the same item can come again if the second draw repeats it.
  if (index == prevItemIndex) index = rndItemIndex.GetRandom();
  currItemIndex = index;
  currN = getRandomN(index);
  currTime = getCurrTime();
  if (engine::Object* o = item(index)) {
    o->setActive(true);
    const engine::Vec3 column = itemsBasePoses[static_cast<size_t>(currN)];
    o->setPosition({column.x, topPos.y, column.z});
  }
  startItemTime = world().time();
  SendMessage(onNextRoundMessage);
  prevItemIndex = index;
}

// Only the column number changes here; Update_This moves the item across on its next run. At the
// edge the press has no effect.
void GameFallSorting::onLeft() {
  if (!IsRunning() || startItemTime < 0) return;
  currN = std::max(0, currN - 1);
}

void GameFallSorting::onRight() {
  if (!IsRunning() || startItemTime < 0) return;
  currN = std::min(currN + 1, static_cast<int>(items.size()) - 1);
}

void GameFallSorting::Update_This() {
  if (!IsRunning() || startItemTime < 0) return;
  engine::Object* o = item(currItemIndex);
  if (!o) return;
  const engine::Vec3 own = itemsBasePoses[static_cast<size_t>(currItemIndex)];
  const engine::Vec3 column = itemsBasePoses[static_cast<size_t>(currN)];
  const double t = world().time() - startItemTime;
  // Falls evenly from the top to the item's own resting height, whichever column it is in. From
  // 400 to -200 in 4 seconds, it is at -200 + 600 * 0.75 = 250 after one second.
  const float y = own.y + (topPos.y - own.y) * (1 - static_cast<float>(t / currTime));
  o->setPosition({column.x, y, own.z});
  if (t >= currTime || y <= own.y) onBottom();
}

void GameFallSorting::onBottom() {
  engine::log::info("onBottom");
  placeToTop(currItemIndex);
  // Ends the fall before anything else is decided, so the same landing cannot be judged twice and
  // presses are ignored during the pause.
  startItemTime = -1;
  ++itemsCount;
  if (currN == currItemIndex) {
    playAudio(onCorrectAudio);
    SendMessage(onCorrectMessage);
    if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(itemsCount));
    const float x = itemsBasePoses[static_cast<size_t>(currN)].x;
    if (engine::Object* b = book.get()) {
      const engine::Vec3 p = b->position();
      b->setPosition({x, p.y, p.z});
      b->setActive(true);
      // Nothing waits for the reader: the next round starts after nextRoundDelay even if it is
      // still on its way.
      moveReaderTo(x, readerMoveTime);
    } else {
      SendMessage(onReadMessage);
    }
  } else {
    ++failCount;
    playAudio(onWrongAudio);
    // itemsCount is already raised, so the cross for the first item goes to position 0.
    if (ProgressBar* bar = progressBar.get()) bar->SetCross(itemsCount - 1);
  }
  // Checked before the item count, so a last item that is also the last allowed mistake loses the
  // level.
  if (failCount >= failCountMax) {
    GameFail();
    return;
  }
  if (itemsCount < countMax) {
    // The wait holds a handle instead of a plain pointer, so it does nothing if the game object is
    // gone when the delay ends.
    waitSeconds(nextRoundDelay, [h = engine::Handle<GameFallSorting>(this)] {
      if (GameFallSorting* g = h.get()) g->nextRound();
    });
    return;
  }
  GameWin(currStars(), "mistakes", failCount);
}

void GameFallSorting::moveReaderTo(float x, float dt) {
  SendMessage(onReaderMoveMessage);
  engine::Object* r = bookReader.get();
  // Without a reader the read message follows at once, so whatever listens for it is still told.
  if (!r) {
    SendMessage(onReadMessage);
    return;
  }
  const engine::Vec3 p = r->position();
  engine::AnimArgs args;
  args.time = dt;
  args.ease = engine::EaseType::linear;
  // The animation runs on the reader but reports to this object, by the method name registered at
  // the bottom.
  args.onComplete = "onMoveReaderComplete";
  args.onCompleteTarget = &object();
  engine::anim::moveTo(r, {x, p.y, p.z}, args);
}

void GameFallSorting::onMoveReaderComplete() { SendMessage(onReadMessage); }

int GameFallSorting::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameFallSorting, game::Game, "GameFallSorting") {
  using T = game::GameFallSorting;
  t.setting("itemsContainer", &T::itemsContainer);
  t.setting("topDY", &T::topDY);
  t.setting("onCorrectAudio", &T::onCorrectAudio);
  t.setting("onWrongAudio", &T::onWrongAudio);
  t.setting("onCorrectMessage", &T::onCorrectMessage);
  t.setting("onWringMessage", &T::onWringMessage);
  t.setting("onReaderMoveMessage", &T::onReaderMoveMessage);
  t.setting("onReadMessage", &T::onReadMessage);
  t.setting("onNextRoundMessage", &T::onNextRoundMessage);
  t.setting("timeMin", &T::timeMin);
  t.setting("timeMax", &T::timeMax);
  t.setting("countMax", &T::countMax);
  t.setting("failCountMax", &T::failCountMax);
  t.setting("nextRoundDelay", &T::nextRoundDelay);
  t.setting("bookName", &T::bookName);
  t.setting("readerName", &T::readerName);
  t.setting("readerMoveTime", &T::readerMoveTime);
  t.call("onMoveReaderComplete", &T::onMoveReaderComplete);
}
