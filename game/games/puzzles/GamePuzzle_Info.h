#pragma once
// The word a jigsaw piece carries: its spoken clip and its on-screen text,
// coloured correct while the piece lies on its home, incorrect elsewhere and
// ready while it is read aloud. The correct colour is the text's own colour
// from the scene unless colorCorrect is set to another colour than (0, 0, 0, 0).
// The text is a canvas text (drawn over the screen) or a bitmap text on a scene
// object (worldText, e.g. on the piece itself, so that the word rides it).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/render/Canvas.h"
#include "game/framework/sprites/ObjectText.h"

namespace game {

class GamePuzzle_Info : public engine::Component {
 public:
  engine::SoundRef audio;
  engine::Handle<engine::CanvasText> text;
  engine::Handle<ObjectText> worldText;
  engine::Color colorIncorrect{1, 0, 0, 1};
  engine::Color colorReady{0, 1, 0, 1};
  engine::Color _colorCorrect{0, 0, 0, 0};

  // Takes the text's own colour the first time while unset.
  engine::Color colorCorrect();
  void SetTextColor(engine::Color c);
  // A canvas text or a world text is set.
  bool hasText() const { return text || worldText; }
  // The word the text shows (the canvas text's when both are set).
  std::string word() const;
};

}  // namespace game
