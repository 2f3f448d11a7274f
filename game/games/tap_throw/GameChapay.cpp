/*
 * Turns a drag on one of the player's pieces into a throw and keeps count of the pieces that leave
 * the board. onItemTouch picks the piece, Update_This follows the drag and throws on release, and
 * the piece callbacks report bumps, stops and exits. currItemIndex marks the piece being aimed and
 * throwItemIndex the one in motion; a new aim needs both at -1. The verdict waits until the thrown
 * piece has stopped or gone out. Lost pieces leave empty slots in their lists, so indexes and the
 * starting totals stay valid.
 */
#include "game/games/tap_throw/GameChapay.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/FlickAim.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/tap_throw/GameChapay_Item.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
bool unset(Vec2 p) { return p == TouchObject::NULL_VECTOR2; }
}  // namespace

// Both sides report bumps and exits, but only the player's pieces get a stop callback and a touch
// action, so rivals can neither be picked nor end a throw.
std::vector<engine::Handle<GameChapay_Item>> GameChapay::getItemsList(const std::string& containerName, bool mine) {
  std::vector<engine::Handle<GameChapay_Item>> out;
  for (engine::Object* piece : Lookups::sortedContainer(*this, containerName)) {
    auto* item = piece->addComponent<GameChapay_Item>();
    item->Init(engine::bindWeak(this, &GameChapay::onItemBump), engine::bindWeak(this, &GameChapay::onItemOut),
               mine ? std::function<void(int64_t)>(engine::bindWeak(this, &GameChapay::onItemStop)) : nullptr,
               maxMoveTime, borderTag);
    if (mine) item->onTouchActionExternId = engine::bindWeak(this, &GameChapay::onItemTouch);
    out.emplace_back(item);
  }
  return out;
}

engine::Object* GameChapay::initTrace(int n, float scaleMax, float scaleMin) {
  return FlickAim::makeTrace(object(), dotProto.get(), n, scaleMax, scaleMin);
}

void GameChapay::Init() {
  itemsMy = getItemsList(myItemsContainer, true);
  itemsEnemy = getItemsList(enemyItemsContainer, false);
  if (!dotProto.get()) engine::log::warningOnce(object().name() + ": no dot template for the aiming line");
  if (itemsMy.empty() || itemsEnemy.empty()) {
    // Nothing to flick or nothing to knock off: the game stays inert.
    engine::log::warningOnce(object().name() + ": the flick game needs pieces of both sides; it does nothing");
    // Init carries on so that the line and bars are still set up; onItemTouch and checkFinish test
    // the flag.
    inert_ = true;
  }
  trace = initTrace(kTraceDots, 1, 0.5f);
  showTrace(false);
  const int n = getItemsCount(itemsMy);
  StarDisplay::initFails(*this, n);
  progressBar = Lookups::bar(*this, progressBarName);
  progressFail = Lookups::bar(*this, progressFailName);
  if (ProgressBar* bar = progressBar.get()) bar->Init(static_cast<int>(itemsEnemy.size()), 0);
  if (ProgressBar* bar = progressFail.get())
    bar->Init(static_cast<int>(itemsMy.size()), static_cast<float>(itemsMy.size()));
}

// Counts the slots that still hold a piece, while size() keeps giving the number at the start.
int GameChapay::getItemsCount(const std::vector<engine::Handle<GameChapay_Item>>& items) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& h) { return h.get() != nullptr; }));
}

int GameChapay::getItemIndex(const std::vector<engine::Handle<GameChapay_Item>>& items, int64_t id) {
  for (size_t i = 0; i < items.size(); ++i)
    if (GameChapay_Item* item = items[i].get(); item && item->instanceId() == id) return static_cast<int>(i);
  return -1;
}

// The mistakes are the pieces lost: 5 at the start with 3 left makes 2.
int GameChapay::currStars() {
  const int t = static_cast<int>(itemsMy.size());
  return StarRules::byMistakes(t - getItemsCount(itemsMy), t);
}

// Ignored while another piece is aimed or a throw is still under way. An id not in the list leaves
// currItemIndex at -1, so no aim begins.
void GameChapay::onItemTouch(int64_t id) {
  if (!IsRunning() || inert_ || currItemIndex >= 0 || throwItemIndex >= 0) return;
  currItemIndex = getItemIndex(itemsMy, id);
  engine::log::info("Touch: " + std::to_string(currItemIndex));
}

void GameChapay::showTrace(bool on) {
  if (engine::Object* line = trace.get()) line->setActive(on);
}

// Both touch points must go back to the unset mark, or the next aim would measure its drag from
// the old starting point.
void GameChapay::endAim() {
  currItemIndex = -1;
  startTouchPos = TouchObject::NULL_VECTOR2;
  lastTouchPos = TouchObject::NULL_VECTOR2;
  showTrace(false);
}

void GameChapay::drawTrace(Vec2 dv) { FlickAim::drawTrace(trace.get(), dv, maxTraceLenght, maxDragDist); }

void GameChapay::Update_This() {
  if (!IsRunning() || currItemIndex < 0) return;
  // The aimed piece can vanish between frames, so its handle is looked up anew each time and the
  // aim is dropped if it is empty.
  GameChapay_Item* aimed = currItemIndex < static_cast<int>(itemsMy.size()) ? itemsMy[currItemIndex].get() : nullptr;
  if (!aimed) {
    endAim();
    return;
  }
  if (!unset(TouchObject::getTouchPointScreen())) {
    const Vec2 p = TouchObject::getTouchPoint();
    // The first frame with a touch fixes the point from which the drag is measured. The line is
    // placed at the piece itself, moved by -5 in z.
    if (unset(startTouchPos)) {
      startTouchPos = p;
      if (engine::Object* line = trace.get()) line->setPosition(aimed->object().position() + Vec3{0, 0, -5});
      showTrace(true);
    }
    // Tests the drag as of the previous frame, the same value the release will use, so the line
    // stays at zero length until a throw is possible.
    if (!unset(lastTouchPos) && (lastTouchPos - startTouchPos).length() > kLeastDrag) drawTrace(p - startTouchPos);
    else drawTrace({0, 0});
    lastTouchPos = p;
    return;
  }
  // The piece is picked but no touch point has been seen yet, so the aim stays open.
  if (unset(startTouchPos)) return;
  // On release there is no current point any more, so the last one stored while touching sets the
  // throw.
  const Vec2 d = unset(lastTouchPos) ? Vec2{} : lastTouchPos - startTouchPos;
  // The force grows with the drag up to maxDragDist and then stays at maxForce. With 10 and 300, a
  // drag of 150 gives 5, and drags of 300 or 600 both give 10.
  const Vec2 f = d * (maxForce / std::max(maxDragDist, d.length()));
  if (d.length() > kLeastDrag) {
    // Negated because the piece flies against the drag: pulling left throws it right.
    aimed->Throw({-f.x, -f.y, 0});
    throwItemIndex = currItemIndex;
  }
  endAim();
}

void GameChapay::onItemBump(int64_t /*id*/) {
  engine::log::info("bump");
  playAudio(onBumpAudio);
}

// The id is not read: a stop from any of the player's pieces ends the throw. Then comes the
// verdict that onItemOut put off while the throw lasted.
void GameChapay::onItemStop(int64_t /*id*/) {
  engine::log::info("stop");
  throwItemIndex = -1;
  checkFinish();
}

// Returns false if the id is not in this list or its piece is already cleared, so a repeated
// report removes nothing twice.
bool GameChapay::clearItem(std::vector<engine::Handle<GameChapay_Item>>& items, int64_t id,
                           const engine::SoundRef& audio) {
  const int i = getItemIndex(items, id);
  if (i < 0) return false;
  ObjBase::Delete(&items[i]->object());
  // Emptied at once, so the counts taken later in onItemOut no longer include this piece.
  items[i].reset();
  playAudio(audio);
  return true;
}

void GameChapay::onItemOut(int64_t id) {
  // Pieces pushed off before the start or after the end change no count.
  if (!IsRunning()) return;
  const int mine = getItemIndex(itemsMy, id);
  if (mine >= 0) {
    // Compared before clearItem empties the slot. With the thrown piece gone the throw is over,
    // and clearing the index lets the check below run and the next piece be picked.
    if (mine == throwItemIndex) throwItemIndex = -1;
    // The piece being aimed can be knocked off too: its aim ends with it.
    if (mine == currItemIndex) endAim();
    clearItem(itemsMy, id, onMyOutAudio);
  } else if (clearItem(itemsEnemy, id, onEnemyOutAudio)) {
    if (!onEnemyOutMessage.empty()) SendMessage(onEnemyOutMessage);
  }
  const int left = getItemsCount(itemsMy);
  const int total = static_cast<int>(itemsMy.size());
  StarDisplay::showTriesLeft(*this, total, total - left);
  if (interFace) interFace->SetStars(currStars());
  if (ProgressBar* bar = progressBar.get())
    bar->SetCount(static_cast<float>(itemsEnemy.size()) - static_cast<float>(getItemsCount(itemsEnemy)));
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(left));
  // While the thrown piece still slides the verdict waits for onItemStop. If the last rival is out
  // but the player's last piece then slides off as well, the level is lost.
  if (throwItemIndex < 0) checkFinish();
}

void GameChapay::checkFinish() {
  if (!IsRunning() || inert_) return;
  const int left = getItemsCount(itemsMy);
  // Tested first, so an empty own side fails even when no rival is left.
  if (left == 0) {
    GameFail();
  } else if (getItemsCount(itemsEnemy) > 0) {
    // Leaves without endAim, so a rival that slides off late does not break an aim already begun.
    return;
  } else {
    GameWin(currStars(), "mistakes", static_cast<int>(itemsMy.size()) - left);
  }
  endAim();
}

}  // namespace game

// The least drag of 40 and the 10 dots of the line are constants and not settings, so a
// maxDragDist of 40 or less would leave only full-force throws.
ENGINE_COMPONENT_NAMED(game::GameChapay, game::Game, "GameChapay") {
  using T = game::GameChapay;
  t.setting("myItemsContainer", &T::myItemsContainer);
  t.setting("enemyItemsContainer", &T::enemyItemsContainer);
  t.setting("borderTag", &T::borderTag);
  t.setting("dotProto", &T::dotProto);
  t.setting("maxForce", &T::maxForce);
  t.setting("maxDragDist", &T::maxDragDist);
  t.setting("maxTraceLenght", &T::maxTraceLenght);
  t.setting("maxMoveTime", &T::maxMoveTime);
  t.setting("onBumpAudio", &T::onBumpAudio);
  t.setting("onMyOutAudio", &T::onMyOutAudio);
  t.setting("onEnemyOutAudio", &T::onEnemyOutAudio);
  t.setting("onEnemyOutMessage", &T::onEnemyOutMessage);
  t.setting("progressBarName", &T::progressBarName);
  t.setting("progressFailName", &T::progressFailName);
}
