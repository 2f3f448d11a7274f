/*
 * Takes a line of jumpers to a rope one after another, with currJumperIndex as the state that
 * every step works from. StartJumper hides the buttons and focuses the current jumper, and
 * StartJumperComplete shows them again. The buttons then pass walks and jumps to that jumper until
 * OnCatchRope makes it climb and NextJumper moves on to the next one or wins the game.
 */
#include "game/games/arcade/GameCatchRope.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/arcade/GameCatchRope_Jumper.h"

namespace game {

// Gives nullptr once the index has passed the last jumper, so callers must check the result.
GameCatchRope_Jumper* GameCatchRope::jumper() const {
  if (currJumperIndex < 0 || currJumperIndex >= static_cast<int>(jumpers.size())) return nullptr;
  return jumpers[currJumperIndex].get();
}

void GameCatchRope::Init() {
  if (TouchObject* b = buttonLeft.get()) Menu::AttachTouchAction(&b->object(), engine::bindWeak(this, &GameCatchRope::OnLeft));
  if (TouchObject* b = buttonRight.get())
    Menu::AttachTouchAction(&b->object(), engine::bindWeak(this, &GameCatchRope::OnRight));
  if (TouchObject* b = buttonJump.get()) Menu::attachTapAction(&b->object(), engine::bindWeak(this, &GameCatchRope::OnJump));
  ButtonsEnable(false);
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(jumpers.size()), 0);
  bool allThere = !jumpers.empty();
  for (const auto& j : jumpers) allThere = allThere && j.get();
  if (!rope.get() || !allThere) {
    engine::log::warningOnce(object().name() + ": GameCatchRope needs its rope and its jumpers; nothing to play");
    // StartGame then skips StartJumper, so the buttons hidden above are not brought back.
    inert_ = true;
  }
  Game::Init();
}

void GameCatchRope::StartGame() {
  if (!inert_) StartJumper();
  Game::StartGame();
}

void GameCatchRope::StartJumper() {
  ButtonsEnable(false);
  if (GameCatchRope_Jumper* j = jumper()) j->Focus(engine::bindWeak(this, &GameCatchRope::StartJumperComplete));
}

void GameCatchRope::StartJumperComplete() {
  // If the game is no longer running when the focus ends, the buttons stay hidden.
  if (IsRunning()) ButtonsEnable(true);
}

void GameCatchRope::ButtonsEnable(bool enable) {
  for (TouchObject* b : {buttonLeft.get(), buttonRight.get(), buttonJump.get()})
    if (b) b->object().setActive(enable);
}

void GameCatchRope::OnLeft() {
  if (!IsRunning()) return;
  if (GameCatchRope_Jumper* j = jumper()) j->Walk(-1);
}

void GameCatchRope::OnRight() {
  if (!IsRunning()) return;
  if (GameCatchRope_Jumper* j = jumper()) j->Walk(1);
}

void GameCatchRope::OnJump() {
  if (!IsRunning()) return;
  GameCatchRope_Jumper* j = jumper();
  if (!j) return;
  j->Jump(rope.get());
  // The handler is given at the jump, so it goes to the jumper whose turn it is. Without a catch
  // the index does not change and the same jumper can try again.
  j->onCatchRope = engine::bindWeak(this, &GameCatchRope::OnCatchRope);
}

void GameCatchRope::OnCatchRope(engine::Vec3 point) {
  GameCatchRope_Jumper* j = jumper();
  engine::Object* r = rope.get();
  if (!j || !r || !IsRunning()) return;
  // The climb takes x and y from the catch but z from the rope, which puts the jumper at the
  // rope's depth. It must be started before NextJumper, which changes who the current jumper is;
  // the next turn does not wait for the climb to end.
  j->Climb(r, {point.x, point.y, r->position().z}, ropeLength);
  NextJumper();
}

void GameCatchRope::NextJumper() {
  ++currJumperIndex;
  // After the increment the index equals the number of jumpers done: when the first of three
  // catches the rope, the bar shows 1.
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(currJumperIndex));
  if (currJumperIndex < static_cast<int>(jumpers.size())) {
    StartJumper();
    return;
  }
  finished = true;
  ButtonsEnable(false);
  GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCatchRope, game::Game, "GameCatchRope") {
  using T = game::GameCatchRope;
  t.setting("progress", &T::progress);
  t.setting("jumpers", &T::jumpers);
  t.setting("rope", &T::rope);
  t.setting("ropeLength", &T::ropeLength);
  t.setting("buttonLeft", &T::buttonLeft);
  t.setting("buttonRight", &T::buttonRight);
  t.setting("buttonJump", &T::buttonJump);
}
