/*
 * Checks taps on shuffled buttons against the order of their list. Init binds the buttons'
 * callbacks weakly to OnButton and swaps only their positions, so an index in the list stays the
 * step number. A tap goes from onTapAction through onTap to OnButton, which compares that index
 * with curr_n and then raises either curr_n or failCount. These two counters decide the end: a
 * failure at once, or a win after finishDelay.
 */
#include "game/games/tap_throw/GameActions.h"

#include <utility>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/StarRules.h"

namespace game {

void GameActionsButton::onTapAction() {
  // The callback is copied before the call, so it stays alive even if onTap is replaced while it
  // runs; an unset one is skipped.
  if (auto cb = onTap) cb(instanceId(), animator.get(), actionTrigger);
}

void GameActions::Init() {
  for (const auto& h : buttons)
    if (h) h->onTap = engine::bindWeak(this, &GameActions::OnButton);
  if (buttons.empty()) engine::log::warningOnce(object().name() + ": no buttons to tap; nothing to do");
  // Shuffle the places; the order to tap stays the list's.
  const int n = static_cast<int>(buttons.size());
  auto& random = world().random();
  for (int i = 0; i < n; ++i) {
    const int j = random.rangeInt(0, n);
    GameActionsButton* a = buttons[static_cast<size_t>(i)].get();
    GameActionsButton* b = buttons[static_cast<size_t>(j)].get();
    // An empty handle on either side skips this swap, and the loop goes on with the other buttons.
    if (!a || !b) continue;
    const engine::Vec3 pa = a->object().localPosition();
    a->object().setLocalPosition(b->object().localPosition());
    b->object().setLocalPosition(pa);
  }
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  if (interFace) {
    interFace->InitStars(3, 2, 1, 0);
    interFace->SetProgressCircle(3, maxFailCount, std::to_string(maxFailCount));
  }
}

// Gives the step number of the button with this id, or -1 when no filled handle matches, in which
// case OnButton drops the tap.
int GameActions::GetIndex(int64_t id) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] && buttons[i]->instanceId() == id) return static_cast<int>(i);
  return -1;
}

void GameActions::OnButton(int64_t id, engine::Animator* animator, const std::string& trigger) {
  if (!IsRunning()) return;
  const int k = GetIndex(id);
  if (k < 0) return;
  GameActionsButton& button = *buttons[static_cast<size_t>(k)];
  // curr_n is the index of the next right button: once 0 and 1 are done it is 2, so a tap on index
  // 3 costs a try.
  if (k == curr_n) {
    button.playAudio(button.audioSuccess);
    engine::AnimArgs a;
    a.time = 1;
    engine::anim::scaleTo(&button.object(), {0, 0, 0}, a);
    if (animator && !trigger.empty()) animator->setTrigger(trigger);
    ++curr_n;
  } else {
    button.playAudio(button.audioWrong);
    ++failCount;
    if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
    if (interFace) {
      const int left = maxFailCount - failCount;
      interFace->SetProgressCircle(3, left, std::to_string(left));
    }
  }
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  } else if (curr_n >= static_cast<int>(buttons.size())) {
    finished = true;
    // Stars and mistakes are read when the delay is over, not when it is set up.
    waitSeconds(finishDelay, [this] { GameWin(currStars(), "mistakes", failCount); });
  }
}

int GameActions::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameActionsButton, game::TouchObject, "GameActionsButton") {
  using T = game::GameActionsButton;
  t.setting("animator", &T::animator);
  t.setting("actionTrigger", &T::actionTrigger);
  t.setting("audioSuccess", &T::audioSuccess);
  t.setting("audioWrong", &T::audioWrong);
}

ENGINE_COMPONENT_NAMED(game::GameActions, game::Game, "GameActions") {
  using T = game::GameActions;
  t.setting("buttons", &T::buttons);
  t.setting("progressFail", &T::progressFail);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("finishDelay", &T::finishDelay);
}
