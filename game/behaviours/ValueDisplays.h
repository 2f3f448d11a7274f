#pragma once
// Account values shown without game code. ControlText writes its value into
// every bitmap text named "txt" below it and rewrites it whenever the value
// changes (checked in each frame its touchable hook runs); ControlScore shows
// the score with its label, ControlStars the total of the best stars.
// DisplayVersion writes the app's version into a canvas text once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Canvas.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ControlText : public TouchObject {
 public:
  std::string stringValue;  // the text now shown

  // The text to show; none here.
  virtual std::string getStringValue() { return {}; }

  void OnFirstFrame() override;
  void Update_This() override;
  void Redraw();
  // Every "name" below the object gets `text` in both languages and is redrawn;
  // nothing for an empty text or when there is no such object.
  void SetText(const std::string& name, const std::string& text);
};

class ControlScore : public ControlText {
 public:
  // "score" in the current language, ": " and the account's score.
  std::string getStringValue() override;
};

class ControlStars : public ControlText {
 public:
  std::string getStringValue() override;
};

class DisplayVersion : public engine::Component {
 public:
  engine::Handle<engine::CanvasText> textVersion;

  void OnFirstFrame() override;
};

}  // namespace game
