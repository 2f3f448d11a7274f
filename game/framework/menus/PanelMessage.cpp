/*
 * Puts a message into the canvas text, opens the panel through the base class and closes it on the
 * first frame that finds a global touch.
 */
#include "game/framework/menus/PanelMessage.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

void PanelMessage::OnFrame() {
  if (isOn && TouchObject::isGlobalTouch()) Hide(nullptr);
}

void PanelMessage::Show(const std::string& message) {
  // A missing text is only logged; the panel still opens.
  if (engine::CanvasText* t = text.get())
    t->text = message;
  else
    engine::log::warning("PanelMessage \"" + object().name() + "\": no text to show \"" + message + "\" in");
  Show();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::PanelMessage, game::Panel, "PanelMessage") {
  t.setting("text", &game::PanelMessage::text);
}
