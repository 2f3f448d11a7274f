#include "game/games/puzzles/GamePuzzle_Info.h"

#include "engine/core/TypeRegistry.h"

namespace game {

engine::Color GamePuzzle_Info::colorCorrect() {
  const engine::Color none{0, 0, 0, 0};
  if (_colorCorrect == none && text) _colorCorrect = text->color();
  return _colorCorrect;
}

void GamePuzzle_Info::SetTextColor(engine::Color c) {
  colorCorrect();
  if (auto* t = text.get()) t->setColor(c);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzle_Info, engine::Component, "GamePuzzle_Info") {
  t.setting("audio", &game::GamePuzzle_Info::audio);
  t.setting("text", &game::GamePuzzle_Info::text);
  t.setting("colorIncorrect", &game::GamePuzzle_Info::colorIncorrect);
  t.setting("colorReady", &game::GamePuzzle_Info::colorReady);
  t.setting("colorCorrect", &game::GamePuzzle_Info::_colorCorrect);
}
