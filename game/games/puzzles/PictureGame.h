#pragma once
// The layer under the picture-piece games (the swap jigsaw, the rotating and
// sliding tiles, the memory pictures): the settings they share, and their
// common set-up. Init finds the piece container, waits for its generator when
// it has one, finds the whole picture (made transparent), then hands the game
// its pieces through onPiecesReady. A game overrides onPiecesReady, not Init.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/Game.h"

namespace game {

class PictureGame : public Game {
 public:
  // ---- Settings shared by the picture games ----
  engine::SoundRef audioTap;
  engine::SoundRef audioRelease;
  engine::SoundRef audioPuzzleComplete;
  engine::ObjectRef puzzleBorder;         // copied onto every piece
  std::string itemsContainer = "PUZZLE";  // the object below the game whose children are the pieces
  std::string resultPictureName;          // the whole picture, faded in at the finish
  float fadeTime = 1;
  std::string remixButtonName;            // the re-shuffle button, for the games that have one

  // ---- State ----
  engine::Handle<engine::Object> pic;  // the whole picture; empty without one

  void Init() override;
  engine::Object* container() const { return container_.get(); }

 protected:
  // The container's pieces exist (`pieces` in the order of the numbers in
  // their names); called once, at Init or when the generator is done. Not
  // called when the container is missing (logged).
  virtual void onPiecesReady(engine::Object& /*container*/, const std::vector<engine::Object*>& /*pieces*/) {}
  // The current level's id; empty without a level.
  static std::string levelId();

  engine::Handle<engine::Object> container_;
};

}  // namespace game
