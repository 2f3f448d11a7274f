/*
 * Runs a puzzle in which picture tiles are turned in place until all of them stand upright. Once
 * the pieces exist, each tile gets a tap action and a collider, the rotations are shuffled and the
 * progress bar is set up from the result. A tap freezes the colliders and starts a turn; its end,
 * reported by name, unfreezes them and runs the finish test. That test reads the live rotations,
 * so no solved flags have to be kept per tile. The finish flag blocks a second win until a
 * re-shuffle clears it.
 */
#include "game/games/puzzles/GamePuzzleRotate.h"

#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/framework/ProgressBar.h"
#include "game/framework/TouchObject.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

using engine::Object;
using engine::Vec3;

// ---- Creation -------------------------------------------------------------------

void GamePuzzleRotate::Simplify() {
  // x1 with no fail in a row, x1.5 with one, x2 with two or more.
  timeCopper = timeCopper * (1 + simpleRate(2));
}

void GamePuzzleRotate::Init() {
  // The pointer starts hidden; StartGame brings it out through startHelper.
  endHelper();
  PictureGame::Init();
}

void GamePuzzleRotate::onPiecesReady(Object& /*container*/, const std::vector<Object*>& /*pieces*/) { InitPuzzle(); }

void GamePuzzleRotate::InitPuzzle() {
  Object* box = container_.get();
  if (!box) return;
  const RecordLevel* level = GetCurrLevel();
  PicturePuzzle::correctParams(box, level ? level->id : std::string());
  PicturePuzzle::setUpFinishButton(buttonFinish.get(), engine::bindWeak(this, &GamePuzzleRotate::onTapFinish));

  items.clear();
  itemsStartRots.clear();
  // The tiles keep their hierarchy order.
  for (Object* tile : ObjBase::GetChildsList(box)) {
    auto* touch = tile->getOrAddComponent<TouchObject>();
    touch->onTapActionExternId = engine::bindPiece(this, &GamePuzzleRotate::onItemTap, touch);
    // An authored collider is kept; a tile without one gets a box, fitted after its sprite is
    // redrawn.
    if (!tile->getComponent<engine::BoxCollider>()) {
      ObjBase::RedrawSprite(tile);
      tile->addComponent<engine::BoxCollider>()->fitToBounds();
    }
    items.emplace_back(touch);
    itemsStartRots.push_back(tile->localEulerAngles());
    PicturePuzzle::addPuzzleBorder(tile, puzzleBorder.get());
  }
  PicturePuzzle::bindRemixButton(*this, remixButtonName, engine::bindWeak(this, &GamePuzzleRotate::restartGame));
  // The shuffle must come before the bar's set-up: the home count is then taken from the turned
  // tiles and the bar starts at 0.
  remixItems();
  // Set up here, where the tiles exist (a generator makes them after Init).
  if (ProgressBar* bar = progress.get())
    bar->Init(static_cast<int>(items.size()), static_cast<float>(ItemsOnPlaceCount()));
}

void GamePuzzleRotate::StartGame() {
  Game::StartGame();
  startHelper();
}

// ---- Tiles ------------------------------------------------------------------------

std::vector<Object*> GamePuzzleRotate::tileObjects() const {
  std::vector<Object*> out;
  // Built afresh from the handles on each call, so a deleted tile drops out of both the count and
  // the total that isFinish compares.
  for (const auto& h : items)
    if (TouchObject* t = h.get()) out.push_back(&t->object());
  return out;
}

void GamePuzzleRotate::remixItems() {
  auto& random = world().random();
  // A quarter or a half turn away from upright: never at home.
  for (Object* tile : tileObjects())
    tile->setLocalRotation(engine::Quat::axisAngle({0, 0, 1}, 90.0f * static_cast<float>(random.rangeInt(1, 3))));
}

bool GamePuzzleRotate::ItemOnPlace(Object* tile) const {
  if (!tile) return false;
  // A full turn counts as home: w is not looked at.
  const engine::Quat q = tile->localRotation();
  // For a turn by t about z, q.z is sin(t / 2): about 0.707 for a quarter turn and 1 for a half
  // turn, both far outside. The tolerance of about 0.01745 allows some 2 degrees either way.
  return std::fabs(q.x) <= kHomeTolerance && std::fabs(q.y) <= kHomeTolerance && std::fabs(q.z) <= kHomeTolerance;
}

int GamePuzzleRotate::ItemsOnPlaceCount() const {
  int count = 0;
  for (Object* tile : tileObjects())
    if (ItemOnPlace(tile)) ++count;
  return count;
}

void GamePuzzleRotate::FreezeAll(bool freeze) {
  for (Object* tile : tileObjects()) PicturePuzzle::setColliders(tile, !freeze);
}

void GamePuzzleRotate::onItemTap(TouchObject& tile) {
  endHelper();
  // The tiles stay locked until OnItemRotateComplete, so no tap can start a second turn during
  // this one.
  FreezeAll(true);
  engine::AnimArgs a;
  a.time = rotateTime;
  a.ease = engine::EaseType::linear;
  // Found by name, so it must match the call registered at the end of the file; without that call
  // the colliders would stay off.
  a.onComplete = "OnItemRotateComplete";
  a.onCompleteTarget = &object();
  // The amount is in full turns: 0.25 is 90 degrees. A tile shuffled to 180 needs two taps to
  // reach 360, one at 90 needs three.
  engine::anim::rotateBy(&tile.object(), {0, 0, 0.25f}, a);
  playAudio(audioTap);
}

void GamePuzzleRotate::OnItemRotateComplete() {
  // Unfreezing comes before the finish test, so it cannot undo what the finish does to the tiles.
  FreezeAll(false);
  checkFinish();
}

// ---- Finish -----------------------------------------------------------------------

bool GamePuzzleRotate::isFinish() {
  const int count = ItemsOnPlaceCount();
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
  return count >= static_cast<int>(tileObjects().size());
}

bool GamePuzzleRotate::checkFinish() {
  // isFinish stands first because it also refreshes the progress bar; finishWhole stands last,
  // reached only with all tiles home and finish still unset.
  if (isFinish() && !finish &&
      PicturePuzzle::finishWhole(*this, tileObjects(), container_.get(), pic.get(), fadeTime, onFinishMessage, finish))
    GameWinPuzzle();
  return finish;
}

void GamePuzzleRotate::GameWinPuzzle() {
  PicturePuzzle::winOrOfferFinish(*this, buttonFinish.get(), audioPuzzleComplete, starsPuzzle, timePuzzle);
}

void GamePuzzleRotate::onTapFinish(int64_t /*id*/) {
  PicturePuzzle::winOnFinishTap(*this, buttonFinish.get(), starsPuzzle, timePuzzle);
  endHelper();
}

// ---- Re-shuffle and pointer ---------------------------------------------------------

void GamePuzzleRotate::restartGame() {
  remixItems();
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(ItemsOnPlaceCount()));
  if (finish) {
    PicturePuzzle::fadeUndo(container_.get(), pic.get(), fadeTime);
    // Left set, this would make checkFinish refuse the next win.
    finish = false;
    // The finish switched the tiles off; the new shuffle is to be played.
    FreezeAll(false);
  }
}

void GamePuzzleRotate::startHelper() {
  Object* pointer = helperPointer.get();
  if (!pointer) return;
  for (Object* tile : tileObjects()) {
    // Each tile off home takes the pointer over, so it ends on the last such tile in tile order,
    // keeping its own z.
    if (ItemOnPlace(tile)) continue;
    const Vec3 at = tile->position();
    pointer->setPosition({at.x, at.y, pointer->position().z});
    pointer->setActive(true);
  }
}

void GamePuzzleRotate::endHelper() {
  if (Object* pointer = helperPointer.get()) pointer->setActive(false);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzleRotate, game::PictureGame, "GamePuzzleRotate") {
  using G = game::GamePuzzleRotate;
  t.setting("progress", &G::progress);
  t.setting("buttonFinish", &G::buttonFinish);
  t.setting("helperPointer", &G::helperPointer);
  t.call("OnItemRotateComplete", &G::OnItemRotateComplete);
  t.call("restartGame", &G::restartGame);
}
