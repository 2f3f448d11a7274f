/*
 * Runs a swap puzzle on pieces that each have a home. InitPuzzle makes the pieces draggable,
 * records their homes in itemsStartPos at the same index as in items, and shuffles them. A release
 * swaps two pieces' base positions, and the picture is judged by these, not by where the pieces
 * are drawn, so a piece still gliding already counts. A whole picture goes through checkFinish,
 * GameWinPuzzle and OnTapFinish, which may read the words aloud before Win reports the stored
 * result.
 */
#include "game/games/puzzles/GamePuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectDrag.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/framework/sprites/ObjectText.h"
#include "game/games/puzzles/GamePuzzle_Info.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

// For the log only; snprintf cuts a text that is too long for the buffer instead of writing past
// it.
std::string text(Vec2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", v.x, v.y);
  return buf;
}

std::string text(engine::Color c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace

// ---- Creation -------------------------------------------------------------------

void GamePuzzle::Simplify() { timeCopper = timeCopper * (1 + 0.5f * std::floor(simpleRate(2))); }

void GamePuzzle::onPiecesReady(Object& /*container*/, const std::vector<Object*>& /*pieces*/) { InitPuzzle(); }

void GamePuzzle::InitPuzzle() {
  Object* box = container_.get();
  if (!box) return;
  const RecordLevel* level = GetCurrLevel();
  PicturePuzzle::correctParams(box, level ? level->id : std::string());
  PicturePuzzle::setUpFinishButton(buttonFinish.get(), engine::bindWeak(this, &GamePuzzle::OnTapFinish));

  // Both lists are filled in the same loop and must keep the same length and order, as the code
  // below pairs them by index.
  items.clear();
  itemsStartPos.clear();
  for (Object* piece : PicturePuzzle::sortedPieces(box)) {
    auto* drag = piece->addComponent<ObjectDrag>();
    drag->onTouchActionExternId = engine::bindPiece(this, &GamePuzzle::onItemTouch, drag);
    drag->onReleaseAction = engine::bindPiece(this, &GamePuzzle::onItemRelease, drag);
    if (!piece->getComponent<engine::BoxCollider>()) {
      ObjBase::RedrawSprite(piece);
      piece->addComponent<engine::BoxCollider>()->fitToBounds();
    }
    items.emplace_back(drag);
    // The home has to be taken before remixItems moves the piece; afterwards the right place would
    // be lost.
    itemsStartPos.push_back(piece->localPosition());
    PicturePuzzle::addPuzzleBorder(piece, puzzleBorder.get());
  }
  PicturePuzzle::bindRemixButton(*this, remixButtonName, engine::bindWeak(this, &GamePuzzle::restartGame));
  // Every start shuffles anew; the stored arrangement is written, never read back.
  remixItems();
  // Set up here, where the pieces exist (a generator makes them after Init).
  if (ProgressBar* bar = progress.get())
    bar->Init(static_cast<int>(items.size()), static_cast<float>(ItemsOnPlaceCount()));
  checkFinish();
  for (int k = 0; k < static_cast<int>(items.size()); ++k) OnReleaseReactionIndex(k, false);
  if (TouchObject* read = buttonRead.get())
    read->onTapActionExtern = engine::bindWeak(this, &GamePuzzle::OnRead);
}

void GamePuzzle::StartGame() {
  Game::StartGame();
  // A picture whole before the start (one piece) is judged now, at 0 s.
  if (finish) {
    GameWinPuzzle();
    return;
  }
  startHelper();
}

void GamePuzzle::onClose() {
  // The pending wait holds a plain this, so it is cancelled on closing.
  if (iePlayFinishAudio) cancelWait(iePlayFinishAudio);
  iePlayFinishAudio = 0;
}

// ---- Arrangement ----------------------------------------------------------------

std::vector<Object*> GamePuzzle::pieceObjects() const {
  // Pieces that are gone are left out, so an index into this list need not match one into items or
  // itemsStartPos.
  std::vector<Object*> out;
  for (const auto& h : items)
    if (ObjectDrag* d = h.get()) out.push_back(&d->object());
  return out;
}

// Shuffles by swapping places, so every slot stays occupied by one piece. Tries again up to
// kShuffleTries times while the result is the whole picture.
void GamePuzzle::remixItems() {
  const int n = static_cast<int>(items.size());
  auto& random = world().random();
  auto swapPlaces = [this](int i, int j) {
    Object* a = items[i] ? &items[i]->object() : nullptr;
    Object* b = items[j] ? &items[j]->object() : nullptr;
    if (!a || !b) return;
    const Vec3 pa = a->localPosition();
    a->setLocalPosition(b->localPosition());
    b->setLocalPosition(pa);
  };
  for (int attempt = 0; attempt < kShuffleTries; ++attempt) {
    for (int i = 0; i < n; ++i) {
      if (items[i]) PicturePuzzle::setColliders(&items[i]->object(), true);
      swapPlaces(i, random.rangeInt(0, n));
    }
    // isSolved reads the base positions, so they must follow the pieces before it is asked.
    for (auto& h : items)
      if (ObjectDrag* d = h.get()) d->setBasePosition(d->object().localPosition());
    // A shuffle that leaves the picture whole would win the level before it starts.
    if (n <= 1 || !isSolved()) break;
  }
  // All tries came out whole: swapping the first two pieces breaks the picture. A single piece
  // cannot be misplaced and stays as it is.
  if (n > 1 && isSolved()) {
    swapPlaces(0, 1);
    for (auto& h : items)
      if (ObjectDrag* d = h.get()) d->setBasePosition(d->object().localPosition());
  }
  saveArrangement();
}

bool GamePuzzle::isSolved() { return ItemsOnPlaceCount() >= static_cast<int>(items.size()); }

int GamePuzzle::ItemsOnPlaceCount() {
  int count = 0;
  // Only x and y count, so a difference in depth does not put a piece off its home.
  for (size_t i = 0; i < items.size(); ++i)
    if (ObjectDrag* d = items[i].get(); d && PicturePuzzle::distance2D(d->getBasePosition(), itemsStartPos[i]) <= kHomeDistance)
      ++count;
  return count;
}

// Gives for each piece, in the order of items, the slot it lies on: with the first two of three
// pieces swapped, the result is 1, 0, 2. A piece that is gone or lies on no slot is stored as 0.
std::vector<int32_t> GamePuzzle::getSordIndexes() {
  std::vector<int32_t> out;
  for (const auto& h : items) {
    int32_t slot = 0;
    if (ObjectDrag* d = h.get())
      for (size_t k = 0; k < itemsStartPos.size(); ++k)
        if (PicturePuzzle::distance2D(d->getBasePosition(), itemsStartPos[k]) < kHomeDistance) slot = static_cast<int32_t>(k);
    out.push_back(slot);
  }
  return out;
}

void GamePuzzle::saveArrangement() {
  if (IsDemoLevel()) return;
  ACCOUNT::SetPuzzle(getSordIndexes());
  ACCOUNT::Save();
}

// ---- Finish ---------------------------------------------------------------------

void GamePuzzle::setProgressCount(int count) {
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
}

// Also moves the progress bar, so asking has a visible effect; isSolved makes the same test
// without it.
bool GamePuzzle::isFinish() {
  const int count = ItemsOnPlaceCount();
  setProgressCount(count);
  return count >= static_cast<int>(items.size());
}

bool GamePuzzle::checkFinish() {
  // Once finish is set the ending is not started a second time; the caller just gets true.
  if (!isFinish() || finish) return finish;
  // Faded out with their pieces, the words would be lit at full strength over
  // the whole picture only once the fade is over: the first ones never light,
  // and the picture's own words would show beside them. The words stay
  // instead, and the whole picture shows the pieces without them.
  wordsOffThePieces();
  if (PicturePuzzle::finishWhole(*this, pieceObjects(), container_.get(), pic.get(), fadeTime, onFinishMessage, finish))
    GameWinPuzzle();
  return finish;
}

void GamePuzzle::wordsOffThePieces() {
  Object* box = container_.get();
  for (size_t k = 0; k < items.size() && k < itemsStartPos.size(); ++k) {
    ObjectDrag* d = items[k].get();
    auto* info = d ? d->object().getComponent<GamePuzzle_Info>() : nullptr;
    ObjectText* word = info ? info->worldText.get() : nullptr;
    // Only a word hanging directly on its piece is moved, so a word already taken off is left
    // alone.
    if (!word || word->object().parent() != &d->object()) continue;
    // A piece may still glide home: its word goes where the piece comes to rest.
    const Vec3 offset = word->object().position() - d->object().position();
    const Vec3 home = box ? box->transformPoint(itemsStartPos[k]) : itemsStartPos[k];
    // Off its piece it is still drawn over it, also while the piece settles.
    Vec3 rest = home + offset;
    // Smaller z is nearer the viewer. With home at 0, the piece at -1 and an offset of -0.2, the
    // word rests at -1.3, in front of the piece now and after it settles.
    rest.z = std::min(home.z, d->object().position().z) + offset.z - 0.1f;
    word->object().setParent(&object(), true);
    word->object().setPosition(rest);
  }
}

void GamePuzzle::wordsOnThePieces() {
  for (Object* piece : pieceObjects()) {
    auto* info = piece->getComponent<GamePuzzle_Info>();
    ObjectText* word = info ? info->worldText.get() : nullptr;
    // A word whose parent is the game's object is one that wordsOffThePieces took off; others stay
    // where they are.
    if (word && word->object().parent() == &object()) word->object().setParent(piece, true);
  }
}

void GamePuzzle::GameWinPuzzle() {
  // Judged only while the level runs: before the start StartGame judges it,
  // after an ending nothing changes.
  if (!IsRunning()) return;
  StopGame();
  // Time and stars are fixed here, so waiting for the button or the reading of the words does not
  // cost the player anything. Win passes on these stored values.
  timePuzzle = static_cast<float>(elapsedTime());
  starsPuzzle = currStars();
  if (TouchObject* read = buttonRead.get()) read->object().setActive(false);
  Object* button = buttonFinish.get();
  // Without a button nobody could tap, so the ending goes on at once.
  if (!button) {
    OnTapFinish(0);
    return;
  }
  started = false;
  PicturePuzzle::showFinishButton(button);
  playAudio(audioPuzzleComplete);
}

void GamePuzzle::OnTapFinish(int64_t /*id*/) {
  PicturePuzzle::hideFinishButton(buttonFinish.get());
  // With nothing to hear the level is won directly; otherwise Win runs after the last word.
  if (GetTotalInfoAudioLength() > 0)
    ReadTheWords(0, engine::bindWeak(this, &GamePuzzle::Win));
  else
    Win();
}

void GamePuzzle::Win() {
  GameWin(starsPuzzle, timePuzzle);
}

// ---- Play -------------------------------------------------------------------------

void GamePuzzle::onItemTouch(ObjectDrag& drag) {
  // One piece at a time: a second touch is ignored until onItemRelease sets the id back to 0.
  if (currentItemId != 0) return;
  // A piece still gliding to its place cannot be taken: no drag would follow to release it.
  if (drag.IsBack()) return;
  currentItemId = drag.instanceId();
  // The other pieces lose their colliders while this one is dragged, and get them back on release
  // unless the picture is finished.
  LockItems(currentItemId);
  Object& piece = drag.object();
  Vec3 p = piece.position();
  // Lifts the piece towards the viewer, over the ones it is dragged across.
  p.z -= kLift;
  piece.setPosition(p);
  auto* info = piece.getComponent<GamePuzzle_Info>();
  if (info && !info->audio.empty())
    playAudio(info->audio);
  else
    playAudio(audioTap);
}

// Looks for two pieces that lie closer than half a piece on both axes, which is the dropped piece
// and the one under it. With pieces of 100 by 80, a drop 40 across and 30 down from another swaps
// them; 60 across does not. The first live piece gives the size for all, and at most one pair is
// swapped.
void GamePuzzle::onItemRelease(ObjectDrag& /*piece*/) {
  currentItemId = 0;
  const std::vector<Object*> pieces = pieceObjects();
  if (pieces.empty()) return;
  const Vec2 size = GetSize(pieces.front());
  engine::log::info("onItemRelease size=" + text(size));
  const int n = static_cast<int>(items.size());
  bool swapped = false;
  for (int i = 0; i < n && !swapped; ++i) {
    ObjectDrag* a = items[i].get();
    if (!a) continue;
    for (int j = i + 1; j < n; ++j) {
      ObjectDrag* b = items[j].get();
      if (!b) continue;
      const Vec3 pa = a->object().localPosition(), pb = b->object().localPosition();
      if (std::abs(pa.x - pb.x) < size.x / 2 && std::abs(pa.y - pb.y) < size.y / 2) {
        // Both places are read before either piece is sent off, so the first move cannot change
        // the target of the second.
        const Vec3 baseA = a->getBasePosition(), baseB = b->getBasePosition();
        a->goToBasePosition(baseB);
        b->goToBasePosition(baseA);
        swapped = true;
        break;
      }
    }
  }
  // Any piece may have changed place, so all words are coloured again, by base position and thus
  // before the glide ends.
  for (int k = 0; k < n; ++k) OnReleaseReactionIndex(k, true);
  // A finished picture keeps its pieces locked.
  if (!checkFinish()) UnLockItems(0);
  // Finishing can win the level and remove this component; nothing of it may be used after that.
  if (removed()) return;
  saveArrangement();
}

Vec2 GamePuzzle::GetSize(Object* piece) {
  auto* box = piece ? piece->getComponent<engine::BoxCollider>() : nullptr;
  // Without a box collider the size is zero. No distance is below half of that, so such a size
  // never leads to a swap or a correct colour.
  return box ? Vec2{box->size.x, box->size.y} : Vec2{0, 0};
}

void GamePuzzle::OnReleaseReactionIndex(int index, bool playSound) {
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  if (playSound) playAudio(audioRelease);
  ObjectDrag* d = items[index].get();
  if (!d) return;
  auto* info = d->object().getComponent<GamePuzzle_Info>();
  if (!info || !info->hasText()) return;
  const Vec2 size = items.front() ? GetSize(&items.front()->object()) : GetSize(&d->object());
  const Vec3 home = itemsStartPos[index], at = d->getBasePosition();
  // This wider tolerance, half a piece, decides only the colour of the word; winning depends on
  // kHomeDistance in ItemsOnPlaceCount.
  const bool correct = std::abs(home.x - at.x) < size.x / 2 && std::abs(home.y - at.y) < size.y / 2;
  const engine::Color color = correct ? info->colorCorrect() : info->colorIncorrect;
  info->SetTextColor(color);
  engine::log::info(info->word() + " correct=" + (correct ? "True" : "False") + " color=" + text(color) +
                    " correct=" + text(info->colorCorrect()));
}

// A spareId of 0 stands for no piece, so all of them are locked; UnLockItems treats it the same
// way.
void GamePuzzle::LockItems(int64_t spareId) {
  for (const auto& h : items)
    if (ObjectDrag* d = h.get(); d && d->instanceId() != spareId) PicturePuzzle::setColliders(&d->object(), false);
}

void GamePuzzle::UnLockItems(int64_t spareId) {
  for (const auto& h : items)
    if (ObjectDrag* d = h.get(); d && d->instanceId() != spareId) PicturePuzzle::setColliders(&d->object(), true);
}

// ---- Words ------------------------------------------------------------------------

ObjectDrag* GamePuzzle::GetItem(Vec2 pos) {
  // Picks the piece drawn nearest to a world position, with no limit on the distance, so null
  // comes back only when no piece is left.
  ObjectDrag* best = nullptr;
  float bestDistance = 0;
  for (const auto& h : items) {
    ObjectDrag* d = h.get();
    if (!d) continue;
    const Vec3 p = d->object().position();
    const float dist = std::hypot(p.x - pos.x, p.y - pos.y);
    if (!best || dist < bestDistance) {
      best = d;
      bestDistance = dist;
    }
  }
  return best;
}

double GamePuzzle::GetTotalInfoAudioLength() {
  double total = 0;
  for (Object* piece : pieceObjects())
    if (auto* info = piece->getComponent<GamePuzzle_Info>()) total += PicturePuzzle::clipLength(world(), info->audio);
  return total;
}

// Reads in the order of the slots, taking the piece that now lies on each, so a mixed picture is
// read as it is laid out. Each call plays one clip and leaves the rest to IEPlayFinishAudio. If
// the second of three has no audio, the calls start at 0, 1 and 3: the second call skips to the
// last word, and the third finds nothing and runs onComplete.
void GamePuzzle::ReadTheWords(int start, std::function<void()> onComplete) {
  Object* box = container_.get();
  for (int k = std::max(0, start); k < static_cast<int>(itemsStartPos.size()); ++k) {
    // Homes are kept in the container's space; the pieces are compared in the world's.
    const Vec3 home = box ? box->transformPoint(itemsStartPos[k]) : itemsStartPos[k];
    ObjectDrag* d = GetItem({home.x, home.y});
    auto* info = d ? d->object().getComponent<GamePuzzle_Info>() : nullptr;
    if (!info || info->audio.empty()) continue;
    if (info->hasText()) info->SetTextColor(info->colorReady);
    playAudio(info->audio);
    IEPlayFinishAudio(k + 1, PicturePuzzle::clipLength(world(), info->audio), std::move(onComplete));
    return;
  }
  if (onComplete) onComplete();
}

void GamePuzzle::IEPlayFinishAudio(int next, double delay, std::function<void()> onComplete) {
  iePlayFinishAudio = waitSeconds(delay, [this, next, onComplete = std::move(onComplete)]() mutable {
    // Cleared before the next word, because ReadTheWords may store a new wait here; clearing it
    // afterwards would lose that one and onClose could not cancel it.
    iePlayFinishAudio = 0;
    ReadTheWords(next, std::move(onComplete));
  });
}

void GamePuzzle::OnRead() {
  if (TouchObject* read = buttonRead.get()) read->object().setActive(false);
  // The pieces are locked and the button is hidden while the words are read, so the layout cannot
  // change and a second reading cannot start on top.
  LockItems(0);
  ReadTheWords(0, engine::bindWeak(this, &GamePuzzle::OnReadComplete));
}

void GamePuzzle::OnReadComplete() {
  if (TouchObject* read = buttonRead.get()) read->object().setActive(true);
  UnLockItems(0);
  // Reading left the words in colorReady; this puts back the colours for right and wrong places.
  for (int k = 0; k < static_cast<int>(items.size()); ++k) OnReleaseReactionIndex(k, false);
}

// ---- Re-shuffle and help ------------------------------------------------------------

void GamePuzzle::restartGame() {
  // Back on their pieces before these move.
  if (finish) wordsOnThePieces();
  remixItems();
  for (const auto& h : items)
    if (ObjectDrag* d = h.get()) d->setBasePosition(d->object().localPosition());
  // Only the bar is updated here: the new arrangement is not judged until the next release.
  setProgressCount(ItemsOnPlaceCount());
  // After a finished picture the pieces must be faded back in, and finish cleared so that
  // checkFinish can end the puzzle again.
  if (finish) {
    PicturePuzzle::fadeUndo(container_.get(), pic.get(), fadeTime);
    finish = false;
  }
}

void GamePuzzle::startHelper() {
  PicturePuzzle::startHelper(*this, pieceObjects(), engine::bindWeak(this, &GamePuzzle::endHelper));
}

void GamePuzzle::endHelper() {
  const std::vector<Object*> pieces = pieceObjects();
  PicturePuzzle::releasePieces(pieces);
  // If the picture became whole in the meantime, the pieces must not be draggable once the helper
  // lets them go.
  if (finish)
    for (Object* piece : pieces) PicturePuzzle::setColliders(piece, false);
}

}  // namespace game

// The two calls are registered by name in addition to the direct bindings InitPuzzle makes to
// their buttons.
ENGINE_COMPONENT_NAMED(game::GamePuzzle, game::PictureGame, "GamePuzzle") {
  using G = game::GamePuzzle;
  t.setting("progress", &G::progress);
  t.setting("buttonRead", &G::buttonRead);
  t.setting("buttonFinish", &G::buttonFinish);
  t.call("restartGame", &G::restartGame);
  t.call("OnRead", &G::OnRead);
}
