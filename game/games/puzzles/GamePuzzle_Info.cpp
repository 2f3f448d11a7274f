/*
 * Reads and recolours a piece's word, trying the canvas text before the world text wherever just
 * one of them can answer.
 */
#include "game/games/puzzles/GamePuzzle_Info.h"

#include "engine/core/TypeRegistry.h"

namespace game {

engine::Color GamePuzzle_Info::colorCorrect() {
  const engine::Color none{0, 0, 0, 0};
  if (_colorCorrect == none) {
    if (text) _colorCorrect = text->color();
    else if (worldText) _colorCorrect = worldText->color();
  }
  return _colorCorrect;
}

void GamePuzzle_Info::SetTextColor(engine::Color c) {
  // Called for its side effect: the text's own colour has to be stored before setColor overwrites
  // it, or a later colorCorrect would take the new colour for the correct one.
  colorCorrect();
  if (auto* t = text.get()) t->setColor(c);
  if (auto* t = worldText.get()) t->setColor(c);
}

std::string GamePuzzle_Info::word() const {
  if (auto* t = text.get()) return t->text;
  if (auto* t = worldText.get()) return t->currentText();
  return {};
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzle_Info, engine::Component, "GamePuzzle_Info") {
  t.setting("audio", &game::GamePuzzle_Info::audio);
  t.setting("text", &game::GamePuzzle_Info::text);
  t.setting("worldText", &game::GamePuzzle_Info::worldText);
  t.setting("colorIncorrect", &game::GamePuzzle_Info::colorIncorrect);
  t.setting("colorReady", &game::GamePuzzle_Info::colorReady);
  t.setting("colorCorrect", &game::GamePuzzle_Info::_colorCorrect);
}
