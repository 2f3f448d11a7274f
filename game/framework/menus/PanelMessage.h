#pragma once
// A panel with one canvas text: it shows a short message and hides itself as
// soon as anything touches the screen.
#include <string>

#include "engine/core/Handle.h"
#include "engine/render/Canvas.h"
#include "game/framework/menus/Panel.h"

namespace game {

class PanelMessage : public Panel {
 public:
  // Setting: the canvas text that shows the message.
  engine::Handle<engine::CanvasText> text;

  void OnFrame() override;

  // The text shows `message`, then the panel shows.
  void Show(const std::string& message);
  using Panel::Show;
};

}  // namespace game
