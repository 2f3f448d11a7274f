/*
 * Lends a piece to the hand object and gives it back in two stages. Play stores the piece's parent
 * and world position before moving it under the hand, and onTouchAction restores both. Setting
 * toKill there lets Update_This run the callback on a later frame.
 */
#include "game/games/puzzles/GamePuzzle_Helper.h"

#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void GamePuzzle_Helper::Play(engine::Object* piece, std::function<void()> onKill) {
  // The callback is stored even when the piece is null, so a touch still ends the hand.
  onKillAction = std::move(onKill);
  puzzleSegment = piece;
  if (piece) {
    puzzleParent = piece->parent();
    puzzleSegmentPlace = piece->position();
    piece->setParent(&object(), true);
    engine::Vec3 p = piece->localPosition();
    p.z = -0.5f;
    piece->setLocalPosition(p);
    if (engine::Object* finger = findWithNameDeep("finger-pic"))
      finger->setPosition(piece->position() + engine::Vec3{0, 0, -0.5f});
  }
  if (auto* anime = object().getComponent<engine::ClipAnimation>()) {
    // By a copy of the name: play(name) overwrites the current clip's name with it.
    const std::string clip = anime->clip.name;
    if (!clip.empty()) anime->play(clip);
  }
}

void GamePuzzle_Helper::onTouchAction() {
  if (toKill) return;
  if (auto* anime = object().getComponent<engine::ClipAnimation>()) anime->stop();
  if (engine::Object* piece = puzzleSegment.get()) {
    piece->setParent(puzzleParent.get(), true);
    piece->setPosition(puzzleSegmentPlace);
  }
  toKill = true;
  killTime_ = world().time();
}

void GamePuzzle_Helper::Update_This() {
  // The touch's own frame runs this too, right after onTouchAction: wait for the next one.
  if (!toKill || world().time() <= killTime_) return;
  toKill = false;
  const engine::Handle<engine::Object> self(&object());
  // A copy is called, so the running function stays alive if the callback replaces onKillAction or
  // destroys this component. The handle then tells whether there is still an object to delete.
  if (auto action = onKillAction) action();
  if (self) Delete();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GamePuzzle_Helper, game::TouchObject, "GamePuzzle_Helper") {
  t.call("onTouchAction", &game::GamePuzzle_Helper::onTouchAction);
}
