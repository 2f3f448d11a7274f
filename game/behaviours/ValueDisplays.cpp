/*
 * Pushes account values into bitmap and canvas texts. The first frame draws the string the scene
 * supplied; from then on Update_This compares a newly built string with stringValue and redraws
 * only on a difference. A subclass therefore only has to supply getStringValue.
 */
#include "game/behaviours/ValueDisplays.h"

#include "engine/core/TypeRegistry.h"
#include "game/data/ACCOUNT.h"
#include "game/data/RecordLocalization.h"
#include "game/framework/sprites/ObjectText.h"

namespace game {

void ControlText::OnFirstFrame() { Redraw(); }

void ControlText::Redraw() { SetText("txt", stringValue); }

void ControlText::Update_This() {
  std::string value = getStringValue();
  if (value == stringValue) return;
  stringValue = std::move(value);
  Redraw();
}

void ControlText::SetText(const std::string& name, const std::string& text) {
  // A plain ControlText depends on this: its getStringValue is empty, so the first update clears
  // stringValue, yet the text drawn on the first frame stays on screen.
  if (text.empty()) return;
  for (engine::Object* o : findWithNameDeepSet(name)) {
    auto* t = o->getComponent<ObjectText>();
    if (!t) continue;
    t->setTextAll(text);
    t->redraw();
  }
}

std::string ControlScore::getStringValue() {
  // Without a text for "score" the plain word is used, so a score of 120 reads "score: 120".
  const std::string label = RecordLocalization::getStringLoc("score").getString().value_or("score");
  return label + ": " + std::to_string(ACCOUNT::GetScore());
}

std::string ControlStars::getStringValue() { return std::to_string(ACCOUNT::GetStars()); }

void DisplayVersion::OnFirstFrame() {
  if (engine::CanvasText* t = textVersion.get()) t->text = ACCOUNT::version();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::ControlText, game::TouchObject, "ControlText") {
  t.setting("stringValue", &game::ControlText::stringValue);
  t.call("Redraw", &game::ControlText::Redraw);
}
ENGINE_COMPONENT_NAMED(game::ControlScore, game::ControlText, "ControlScore") {}
ENGINE_COMPONENT_NAMED(game::ControlStars, game::ControlText, "ControlStars") {}
ENGINE_COMPONENT_NAMED(game::DisplayVersion, engine::Component, "DisplayVersion") {
  t.setting("textVersion", &game::DisplayVersion::textVersion);
}
