/*
 * Delays a picture game's set-up until its pieces exist, then hands them over in number order; the
 * table at the end binds the shared settings to their names.
 */
#include "game/games/puzzles/PictureGame.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

void PictureGame::Init() {
  container_ = PicturePuzzle::findContainer(*this, itemsContainer);
  // The callback may run long after Init, so it keeps a handle and looks up game and container
  // again, doing nothing if either is gone. pic is set before onPiecesReady, so a game can use it
  // there.
  PicturePuzzle::whenPiecesReady(container_.get(), [self = engine::Handle<PictureGame>(this)] {
    PictureGame* g = self.get();
    engine::Object* box = g ? g->container_.get() : nullptr;
    if (!box) return;
    g->pic = PicturePuzzle::setUpResultPicture(*g, g->resultPictureName);
    g->onPiecesReady(*box, PicturePuzzle::sortedPieces(box));
  });
}

std::string PictureGame::levelId() {
  const RecordLevel* level = GetCurrLevel();
  return level ? level->id : std::string();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::PictureGame, game::Game, "PictureGame") {
  using G = game::PictureGame;
  t.setting("audioTap", &G::audioTap);
  t.setting("audioRelease", &G::audioRelease);
  t.setting("audioPuzzleComplete", &G::audioPuzzleComplete);
  t.setting("puzzleBorder", &G::puzzleBorder);
  t.setting("itemsContainer", &G::itemsContainer);
  t.setting("resultPictureName", &G::resultPictureName);
  t.setting("fadeTime", &G::fadeTime);
  t.setting("remixButtonName", &G::remixButtonName);
}
