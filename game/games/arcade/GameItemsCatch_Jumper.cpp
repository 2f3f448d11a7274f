/*
 * Moves its object in single animated steps and keeps the facing that goes with them. Taps and
 * arrow keys end in goTo, which refuses a target outside the range and a step while another runs.
 * The move animation calls goToComplete by name when it ends, and that clears moving_, the lock
 * that lets the next step begin.
 */
#include "game/games/arcade/GameItemsCatch_Jumper.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/menus/Menu.h"

namespace game {

void GameItemsCatch_Jumper::OnFirstFrame() {
  if (!onActionAudios.empty()) rndAudio = Randomizer(static_cast<int>(onActionAudios.size()));
  anime = object().getComponent<engine::ClipAnimation>();
  engine::Object* top = object().root();
  Menu::attachTapAction(top, buttonLeft, engine::bindWeak(this, &GameItemsCatch_Jumper::onLeft));
  Menu::attachTapAction(top, buttonRight, engine::bindWeak(this, &GameItemsCatch_Jumper::onRight));
}

void GameItemsCatch_Jumper::OnFrame() {
  auto& input = world().service<engine::Input>();
  if (input.keyPressed(engine::Key::Left)) onLeft();
  if (input.keyPressed(engine::Key::Right)) onRight();
}

void GameItemsCatch_Jumper::onLeft() {
  // flipped_ remembers the turn to the left, so a second step the same way does not flip the
  // object back.
  if (toFlip && !flipped_) {
    flip();
    flipped_ = true;
  }
  goTo(object().localPosition() - dv);
}

void GameItemsCatch_Jumper::onRight() {
  if (toFlip && flipped_) {
    flip();
    flipped_ = false;
  }
  goTo(object().localPosition() + dv);
}

void GameItemsCatch_Jumper::goTo(engine::Vec3 pos) {
  if (moving_) return;
  // The target itself is tested, edges included, and a step too long is refused rather than
  // shortened: with x from -512 to 512 and a dv of 100, a step from 450 does not happen.
  if (range.width != 0 && (pos.x < range.x || pos.x > range.x + range.width)) return;
  if (range.height != 0 && (pos.y < range.y || pos.y > range.y + range.height)) return;
  moving_ = true;
  engine::AnimArgs move;
  move.time = time;
  move.ease = engine::EaseType::linear;
  move.local = true;  // the step's target is in the parent's coordinates, as the range is
  move.onComplete = "goToComplete";
  engine::anim::moveTo(&object(), pos, move);
  if (engine::ClipAnimation* a = anime.get(); a && !a->currentClip().empty()) {
    // The clip is fitted to the step: a clip of 2 seconds plays at speed 2 in a step of 1 second.
    // A time of 0 would divide by zero, so it plays at speed 1.
    if (auto* state = a->current()) state->speed = time > 0 ? static_cast<float>(state->length() / time) : 1;
    a->play();
  }
  if (!onActionAudios.empty()) playAudio(onActionAudios[static_cast<size_t>(rndAudio.GetRandom())]);
}

void GameItemsCatch_Jumper::goToComplete() {
  moving_ = false;
  if (!flipOnX) return;
  const float x = object().position().x;
  // At exactly x = 0 neither test holds, and the facing stays as it was.
  if ((x > 0 && !flipped_) || (x < 0 && flipped_)) {
    flip();
    flipped_ = !flipped_;
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameItemsCatch_Jumper, game::ObjBase, "GameItemsCatch_Jumper") {
  using T = game::GameItemsCatch_Jumper;
  t.setting("onActionAudios", &T::onActionAudios);
  t.setting("dv", &T::dv);
  t.setting("range", &T::range);
  t.setting("time", &T::time);
  t.setting("toFlip", &T::toFlip);
  t.setting("flipOnX", &T::flipOnX);
  t.setting("buttonLeft", &T::buttonLeft);
  t.setting("buttonRight", &T::buttonRight);
  t.call("goToComplete", &T::goToComplete);
}
