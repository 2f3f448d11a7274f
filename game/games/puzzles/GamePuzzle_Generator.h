#pragma once
// Cuts a picture into a grid of pieces when the scene starts. It sits on the
// piece container; the source is an object that shows the whole picture as
// an atlas sprite (SpriteTextureMap2D). Piece (i, j) is column i from the
// left and row j from the bottom, named "item-i-j"; the pieces lie together
// as the whole picture centred on the container, in creation order column by
// column, bottom row first.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class GamePuzzle_Generator : public engine::Component {
 public:
  // Settings.
  engine::ObjectRef source;          // the object showing the picture to cut
  engine::Vec2 size{0, 0};           // one piece, in picture pixels
  int x_count = 0;                   // columns
  int y_count = 0;                   // rows
  bool isReady = false;              // the pieces have been made
  std::function<void()> onComplete;  // once the pieces exist

  void OnFirstFrame() override;
  bool IsReady() const { return isReady; }
  // A piece showing the picture's rectangle of `pieceSize` at `place`
  // (picture pixels from the picture's centre, y up) on a new object; null
  // when the source shows no picture.
  engine::MeshRenderer* CreateItem(engine::Vec2 pieceSize, engine::Vec2 place);
};

}  // namespace game
