/*
 * Runs a show-then-ask memory game whose phases advance on the pieces' flip callbacks. StartRound
 * draws indices from the pool and marks those pieces active; RestartRound flips them open, and the
 * counts made in onItemOpen and onItemClose decide when the showing ends and taps are let in.
 * roundShowing and roundStarted tell the callbacks whether a finished flip belongs to a showing,
 * is an answer, or is a straggler to turn back. One counter, itemsOpenCount, serves the openings,
 * the closings and the answers in turn, so it is back at zero before each phase begins to count.
 */
#include "game/games/puzzles/GamePuzzleFind.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/games/puzzles/GamePuzzleFind_Item.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

using engine::Object;

// ---- Set-up ------------------------------------------------------------------------

void GamePuzzleFind::Init() {
  PicturePuzzle::setUpFinishButton(buttonFinish.get(), engine::bindWeak(this, &GamePuzzleFind::onTapFinish));
  StarDisplay::initFails(*this, failCountMax);
  PictureGame::Init();
}

void GamePuzzleFind::onPiecesReady(Object& /*container*/, const std::vector<Object*>& /*pieces*/) { initItems(); }

// Pool entries are positions in items, so both lists are filled in the same order, and a found
// piece later leaves an empty slot instead of shifting the rest.
void GamePuzzleFind::initItems() {
  if (!puzzleBack.get())
    engine::log::error(object().name() + ": no back side (puzzleBack) to cover the pieces; the pictures stay visible");
  items.clear();
  itemsIndexList.clear();
  const std::vector<Object*> pieces = PicturePuzzle::sortedPieces(container_.get());
  for (size_t i = 0; i < pieces.size(); ++i) {
    auto* item = pieces[i]->addComponent<GamePuzzleFind_Item>();
    item->audioAction = audioTap;
    item->Init(
        puzzleBorder.get(), puzzleBack.get(),
        engine::bindPiece(this, &GamePuzzleFind::onItemOpen, item),
        engine::bindPiece(this, &GamePuzzleFind::onItemClose, item));
    item->active = false;
    // No round is asked yet: a flip now would spoil the first showing.
    PicturePuzzle::setColliders(pieces[i], false);
    items.emplace_back(item);
    itemsIndexList.push_back(static_cast<int>(i));
  }
}

void GamePuzzleFind::StartGame() {
  Game::StartGame();
  StartRound();
}

// ---- Rounds ------------------------------------------------------------------------

std::vector<GamePuzzleFind_Item*> GamePuzzleFind::liveItems() {
  std::vector<GamePuzzleFind_Item*> out;
  for (const auto& h : items)
    if (GamePuzzleFind_Item* item = h.get()) out.push_back(item);
  return out;
}

std::vector<GamePuzzleFind_Item*> GamePuzzleFind::activeItems() {
  std::vector<GamePuzzleFind_Item*> out;
  for (GamePuzzleFind_Item* item : liveItems())
    if (item->active) out.push_back(item);
  return out;
}

void GamePuzzleFind::setAllColliders(bool on) {
  for (GamePuzzleFind_Item* item : liveItems()) PicturePuzzle::setColliders(&item->object(), on);
}

// Removes the pieces of the finished round, which are still marked active; on the first call there
// are none. Then draws the next ones without repeats by erasing each drawn index from the pool.
// With 8 pieces and itemsOpenNumber 3 the rounds take 3, 3 and 2.
void GamePuzzleFind::StartRound() {
  for (auto& h : items) {
    GamePuzzleFind_Item* item = h.get();
    if (item && item->active) {
      ObjBase::Delete(&item->object());
      h.reset();
    }
  }
  // The last round takes what is left when the pieces do not divide into full rounds.
  roundCount = std::min(std::max(itemsOpenNumber, 0), static_cast<int>(itemsIndexList.size()));
  if (roundCount == 0) {
    engine::log::warning(object().name() + ": no pieces left for a round");
    return;
  }
  auto& random = world().random();
  for (int n = 0; n < roundCount; ++n) {
    // k is a position in the shrinking pool, not a piece index. The pool cannot run empty in this
    // loop because roundCount is capped by its size.
    const int k = random.rangeInt(0, static_cast<int>(itemsIndexList.size()));
    const int index = itemsIndexList[k];
    if (index >= 0 && index < static_cast<int>(items.size()))
      if (GamePuzzleFind_Item* item = items[index].get()) item->active = true;
    itemsIndexList.erase(itemsIndexList.begin() + k);
  }
  RestartRound();
}

// Shows the current set from the beginning, both for a new round and after a mistake. The counter
// is cleared, so pieces found before the mistake must be found again.
void GamePuzzleFind::RestartRound() {
  roundStarted = false;
  roundShowing = true;
  itemsOpenCount = 0;
  int alreadyOpen = 0;
  for (GamePuzzleFind_Item* item : liveItems()) {
    PicturePuzzle::setColliders(&item->object(), false);
    if (!item->active) continue;
    if (item->isOpen)
      ++alreadyOpen;  // opened before; no flip will report it
    else
      item->OpenItem();
  }
  // Counted after the loop so that the closing cannot be ordered while pieces are still being
  // visited.
  for (int k = 0; k < alreadyOpen; ++k) countShown();
}

void GamePuzzleFind::countShown() {
  if (++itemsOpenCount < roundCount) return;
  itemsOpenCount = 0;
  for (GamePuzzleFind_Item* shown : activeItems()) shown->closeItem(showTime);
}

void GamePuzzleFind::StartRound(double delay) {
  waitSeconds(delay, engine::bindWeak(this, &GamePuzzleFind::StartRound));
}

void GamePuzzleFind::RestartRound(double delay) {
  waitSeconds(delay, engine::bindWeak(this, &GamePuzzleFind::RestartRound));
}

// Arrives when an opening flip has ended, not at the tap, so the phase may have changed in between
// and is looked up afresh here.
void GamePuzzleFind::onItemOpen(GamePuzzleFind_Item& opened) {
  if (!started) return;
  GamePuzzleFind_Item* item = &opened;
  if (roundShowing) {
    if (item->active)
      countShown();
    else
      item->CloseItem();  // a stray flip from before the showing
    return;
  }
  // Between rounds and in the pause after a mistake nothing is asked: a flip
  // begun just before ends unanswered and closes again, so that the piece can
  // open for a later round.
  if (!roundStarted) {
    item->CloseItem();
    return;
  }
  PicturePuzzle::setColliders(&item->object(), false);
  if (!item->active) {
    playAudio(audioWrong);
    SendMessage(onWrongMessage);
    // A handler of the message may have removed this game, and then no more of its state may be
    // touched.
    if (removed()) return;
    ++failCount;
    StarDisplay::showTriesLeft(*this, failCountMax, failCount);
    roundStarted = false;
    setAllColliders(false);
    // With failCountMax 3 the first and second mistakes replay the round and the third fails the
    // level.
    if (failCount >= failCountMax) {
      GameFail();
      return;
    }
    for (GamePuzzleFind_Item* open : liveItems())
      if (open->isOpen) open->CloseItem();
    RestartRound(failDelay);
    return;
  }
  if (++itemsOpenCount < roundCount) return;
  itemsOpenCount = 0;
  roundStarted = false;
  setAllColliders(false);
  engine::AnimArgs fade;
  fade.time = kFoundFadeTime;
  // Found pieces stay active while they fade: by that mark the next StartRound picks them for
  // deletion, after kNextRoundDelay (2 s), which outlasts the fade (0.5 s).
  for (GamePuzzleFind_Item* found : activeItems()) engine::anim::fadeTo(&found->object(), 0, fade);
  playAudio(audioCorrect);
  if (itemsIndexList.empty())
    GameWinPuzzle();
  else
    StartRound(kNextRoundDelay);
}

// Counts closings during a showing. When the last active piece is covered, roundShowing falls and
// taps are let in. Closings that follow a mistake are ignored while roundShowing is still false.
void GamePuzzleFind::onItemClose(GamePuzzleFind_Item& item) {
  if (!started || !roundShowing || !item.active) return;
  if (++itemsOpenCount < roundCount) return;
  itemsOpenCount = 0;
  roundShowing = false;
  roundStarted = true;
  setAllColliders(true);
}

int GamePuzzleFind::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

// ---- Finish ------------------------------------------------------------------------

void GamePuzzleFind::GameWinPuzzle() {
  Object* button = buttonFinish.get();
  if (!button) {
    onTapFinish(0);
    return;
  }
  started = false;
  PicturePuzzle::showFinishButton(button);
  SendMessage(onFinishMessage);
}

void GamePuzzleFind::onTapFinish(int64_t /*id*/) {
  PicturePuzzle::hideFinishButton(buttonFinish.get());
  GameWin(currStars(), "mistakes", failCount);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzleFind, game::PictureGame, "GamePuzzleFind") {
  using G = game::GamePuzzleFind;
  t.setting("audioCorrect", &G::audioCorrect);
  t.setting("audioWrong", &G::audioWrong);
  t.setting("onWrongMessage", &G::onWrongMessage);
  t.setting("puzzleBack", &G::puzzleBack);
  t.setting("itemsOpenNumber", &G::itemsOpenNumber);
  t.setting("showTime", &G::showTime);
  t.setting("failCountMax", &G::failCountMax);
  t.setting("failDelay", &G::failDelay);
  t.setting("buttonFinish", &G::buttonFinish);
}
