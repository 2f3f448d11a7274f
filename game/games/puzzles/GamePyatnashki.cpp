/*
 * Runs a sliding puzzle on pieces that are handed to onPiecesReady. Home positions are recorded
 * first, then the matrix shuffles the tiles, and checkMatrix gives each tile its direction toward
 * the gap. A drag goes through onItemTap, onItemRelease and onItemBack, which either finishes the
 * game or opens the board for the next move. The matrix holds the cells and each tile's anchor
 * holds its resting place, so a move has to change both. The entries of items and itemsStartPos
 * match by index.
 */
#include "game/games/puzzles/GamePyatnashki.h"

#include <cmath>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/ObjectDragAxis.h"
#include "game/framework/TouchObject.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// ---- Creation -------------------------------------------------------------------

void GamePyatnashki::Init() {
  // Without a name the handle keeps whatever it already held.
  if (!buttonFinishName.empty()) buttonFinish = findWithNameDeep(buttonFinishName);
  PicturePuzzle::setUpFinishButton(buttonFinish.get(), engine::bindWeak(this, &GamePyatnashki::onTapFinish));
  PictureGame::Init();
}

void GamePyatnashki::onPiecesReady(Object& /*container*/, const std::vector<Object*>& pieces) {
  items.clear();
  itemsStartPos.clear();
  for (Object* tile : pieces) {
    auto* drag = tile->addComponent<ObjectDragAxis>();
    drag->onTouchActionExternId = engine::bindPiece(this, &GamePyatnashki::onItemTap, drag);
    drag->onReleaseAction = engine::bindPiece(this, &GamePyatnashki::onItemRelease, drag);
    drag->backTime = kBackTime;
    if (!tile->getComponent<engine::BoxCollider>()) {
      ObjBase::RedrawSprite(tile);
      tile->addComponent<engine::BoxCollider>()->fitToBounds();
    }
    items.emplace_back(drag);
    // Taken before the shuffle, while the picture is still whole: this is the home that
    // arrangementSolved and isFinish measure against.
    itemsStartPos.push_back(tile->localPosition());
    PicturePuzzle::addPuzzleBorder(tile, puzzleBorder.get());
  }
  // One tile goes to make the gap, so a single tile would leave nothing to slide. Returning here
  // leaves the matrix unset, and checkMatrix then does nothing.
  if (items.size() < 2) {
    engine::log::error(object().name() + ": a sliding puzzle needs at least two tiles, \"" + itemsContainer +
                       "\" has " + std::to_string(items.size()));
    return;
  }
  initMatrix();

  // The last tile leaves its cell empty.
  if (ObjectDragAxis* last = items.back().get()) ObjBase::Delete(&last->object());
  // Both lists lose their last entry together, which keeps each remaining tile paired with its own
  // home.
  items.pop_back();
  itemsStartPos.pop_back();
  // Done after the shuffle, because isFinish and onItemRelease work from the anchors, which have
  // to match the shuffled places.
  for (const auto& h : items)
    if (ObjectDragAxis* d = h.get()) d->resetBasePosition();
}

void GamePyatnashki::initMatrix() {
  std::vector<Object*> objs = tileObjects();
  // The last tile is kept out of the matrix, so its cell counts as empty. It stays in items until
  // onPiecesReady deletes it.
  if (!objs.empty()) objs.pop_back();
  matrix = std::make_unique<MatrixObjs>(objs, &world().random());
  matrix->Remix();
  // A walk that ends where it began would leave nothing to do.
  for (int tries = 1; tries < kShuffleTries && arrangementSolved(); ++tries) {
    engine::log::info(object().name() + ": the shuffle left the picture whole; shuffling again");
    matrix->Remix();
  }
  checkMatrix();
}

bool GamePyatnashki::arrangementSolved() const {
  // The tile to be taken away stays on its home: only the others count.
  const size_t n = items.size() > 0 ? items.size() - 1 : 0;
  for (size_t i = 0; i < n; ++i) {
    ObjectDragAxis* d = items[i].get();
    if (d && PicturePuzzle::distance2D(d->object().localPosition(), itemsStartPos[i]) > kHomeDistance) return false;
  }
  return true;
}

void GamePyatnashki::StartGame() {
  Game::StartGame();
  startHelper();
}

std::vector<Object*> GamePyatnashki::tileObjects() const {
  std::vector<Object*> out;
  for (const auto& h : items)
    if (ObjectDragAxis* d = h.get()) out.push_back(&d->object());
  return out;
}

// ---- Play -------------------------------------------------------------------------

void GamePyatnashki::checkMatrix() {
  if (!matrix) return;
  for (const auto& h : items) {
    ObjectDragAxis* d = h.get();
    if (!d) continue;
    // The offset from the tile to the empty cell, or zero when the tile is not next to it. A zero
    // offset also switches the tile's colliders off, so it cannot be picked up.
    const Vec2 free = matrix->GetFreeDir(&d->object());
    d->dragTo = {free.x, free.y, 0};
    d->SetDragTo({d->dragTo});
    PicturePuzzle::setColliders(&d->object(), free.x != 0 || free.y != 0);
  }
}

void GamePyatnashki::onItemTap(ObjectDragAxis& tile) {
  // The first tile taken keeps the board until onItemBack clears the id, so taps on others during
  // its drag or glide are ignored.
  if (currentItemId != 0) return;
  currentItemId = tile.instanceId();
  playAudio(audioTap);
}

void GamePyatnashki::onItemRelease(ObjectDragAxis& released) {
  ObjectDragAxis* held = nullptr;
  for (const auto& h : items) {
    ObjectDragAxis* d = h.get();
    if (!d) continue;
    PicturePuzzle::setColliders(&d->object(), false);
    if (d->instanceId() == currentItemId) {
      held = d;
      break;
    }
  }
  // A tile taken while another was still gliding home never became the held
  // one; without this it would come to rest with nobody to wake the board.
  if (!held) held = &released;

  const Vec3 anchor = held->getBasePos();
  const Vec3 to = held->dragTo;
  // The limit is half of the offset to the gap. With dragTo (0, 100, 0), a tile pulled 60 from its
  // anchor moves on, while one pulled 50 or less returns.
  if (matrix && Vec3::distance(held->object().localPosition(), anchor) > 0.5f * to.length()) {
    const Vec2 p = matrix->GetPos(&held->object());
    const Vec3 n = Vec3{to.x, to.y, 0}.normalized();
    // Rounded: a normalised axis may fall a hair short of a whole cell.
    const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    matrix->SetObject(px, py, nullptr);
    // Rows in the matrix count downwards while y points up, hence the minus. A tile in cell (2, 1)
    // dragged up has n = (0, 1) and goes to cell (2, 0).
    matrix->SetObject(px + static_cast<int>(std::lround(n.x)), py - static_cast<int>(std::lround(n.y)),
                      &held->object());
    // Moving the anchor is what turns the glide below into a move to the new cell; with the old
    // anchor the tile slides back.
    held->setBasePos(anchor + to);
  }
  held->GoToBasePosition();
  held->onBackAction = engine::bindWeak(this, &GamePyatnashki::onItemBack);
  playAudio(audioRelease);
}

void GamePyatnashki::onItemBack(int64_t /*id*/) {
  currentItemId = 0;
  // The free directions are worked out again only now, when the tile rests in its cell and the gap
  // may have changed place. A finished board is not opened again.
  if (!checkFinish()) checkMatrix();
}

// ---- Finish -----------------------------------------------------------------------

bool GamePyatnashki::isFinish() {
  // Anchors are compared, not the drawn positions. A distance of exactly kHomeDistance still
  // counts as home, and a tile that no longer exists does not hold up the finish.
  for (size_t i = 0; i < items.size(); ++i) {
    ObjectDragAxis* d = items[i].get();
    if (d && PicturePuzzle::distance2D(d->getBasePos(), itemsStartPos[i]) > kHomeDistance) return false;
  }
  return true;
}

bool GamePyatnashki::checkFinish() {
  engine::log::info("-- finish --");
  // The order matters: finishWhole is reached only with every tile home and the finish not yet
  // recorded, so its fade does not start again on a later check.
  if (isFinish() && !finish &&
      PicturePuzzle::finishWhole(*this, tileObjects(), container_.get(), pic.get(), fadeTime, onFinishMessage, finish))
    GameWinPuzzle();
  return finish;
}

void GamePyatnashki::GameWinPuzzle() {
  PicturePuzzle::winOrOfferFinish(*this, buttonFinish.get(), audioPuzzleComplete, starsPuzzle, timePuzzle);
}

void GamePyatnashki::onTapFinish(int64_t /*id*/) {
  PicturePuzzle::winOnFinishTap(*this, buttonFinish.get(), starsPuzzle, timePuzzle);
}

// ---- Help hand ----------------------------------------------------------------------

void GamePyatnashki::startHelper() {
  PicturePuzzle::startHelper(*this, tileObjects(), engine::bindWeak(this, &GamePyatnashki::endHelper));
}

void GamePyatnashki::endHelper() {
  // Every tile, also those that cannot move: the board is read again when one comes to rest.
  PicturePuzzle::releasePieces(tileObjects());
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePyatnashki, game::PictureGame, "GamePyatnashki") {
  using G = game::GamePyatnashki;
  t.setting("buttonFinishName", &G::buttonFinishName);
}
