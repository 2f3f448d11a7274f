/*
 * Runs a level in which a set of action items must all be completed. Items report focus through
 * callbacks, which leave only the focused item touchable, while the frame update checks for
 * completion and brings up the help pointer after a delay. Completion stops play and shows the
 * finish button; the win comes only from its tap.
 */
#include "game/games/tap_throw/GameActionSet.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/behaviours/ObjectActionItem.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

namespace {
constexpr int64_t kAll = -1;
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

int GameActionSet::CompleteCount() const {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& h) { return h && h->isComplete; }));
}

bool GameActionSet::IsFocused() const {
  return std::any_of(items.begin(), items.end(), [](const auto& h) { return h && h->isFocused; });
}

// True from the second fail in a row on; one fail is not enough, and without a level it is false.
bool GameActionSet::SimpleMode() {
  const RecordLevel* level = GetCurrLevel();
  return level && ACCOUNT::GetFailsInRow(level->id) > 1;
}

void GameActionSet::Init() {
  engine::log::info(std::string("SimpleMode=") + boolText(SimpleMode()));
  ShowHelper(false);
  if (ProgressBar* bar = progress.get()) bar->Init(MaxCount(), 0);
  if (TouchObject* button = buttonFinish.get()) {
    button->object().setActive(false);
    button->onTapActionExtern = engine::bindWeak(this, &GameActionSet::Finish);
  } else {
    engine::log::warningOnce(object().name() + ": no finish button; the machine can be set but not finished");
  }
  if (items.empty()) engine::log::warningOnce(object().name() + ": no action items; nothing to do");
  for (const auto& h : items) {
    if (!h) continue;
    h->onFocusStart = engine::bindWeak(this, &GameActionSet::OnFocusStart);
    h->onFocusComplete = engine::bindWeak(this, &GameActionSet::OnFocusComplete);
  }
}

void GameActionSet::StartGame() {
  // The first help waits a full helpDelay from the start: with a delay of 10, a game started at
  // time 30 shows it at 40 at the earliest.
  nextHelpTime = world().time() + helpDelay;
  Game::StartGame();
}

// A locked item stays untouchable in both modes. Passing kAll opens all the unlocked ones again.
void GameActionSet::enableColliders(int64_t onlyId) {
  for (const auto& h : items) {
    if (!h) continue;
    if (auto* c = h->object().getComponent<engine::Collider>())
      c->setEnabled(!h->IsLocked() && (onlyId == kAll || h->instanceId() == onlyId));
  }
}

void GameActionSet::OnFocusStart(int64_t id) {
  ShowHelper(false);
  enableColliders(id);
}

void GameActionSet::OnFocusComplete(int64_t id, bool isFocused) { enableColliders(isFocused ? id : kAll); }

void GameActionSet::ShowHelper(bool show) {
  engine::log::info(std::string("ShowHelper: ") + boolText(show));
  engine::Object* pointer = helpPointer.get();
  if (!pointer) return;
  if (show) {
    for (const auto& h : items)
      if (h && !h->isComplete) {
        const engine::Vec3 p = h->object().position();
        // Only x and y follow the first incomplete item; the pointer keeps its own z, so its depth
        // against the items does not change.
        pointer->setPosition({p.x, p.y, pointer->position().z});
        break;
      }
  }
  pointer->setActive(show);
}

void GameActionSet::Update_This() {
  if (!started) return;
  CheckFinish();
  // Help is held back while the player still has more than one star.
  if (finished || HasEnded() || currStars() > 1) return;
  engine::Object* pointer = helpPointer.get();
  const bool hidden = !pointer || !pointer->activeSelf();
  // The timer is not reset when focus hides the pointer. Shown at 40 with a delay of 10, then
  // hidden by a focus at 55, it returns as soon as that focus ends.
  if (world().time() >= nextHelpTime && hidden && !IsFocused()) {
    nextHelpTime = world().time() + helpDelay;
    ShowHelper(true);
  }
}

void GameActionSet::CheckFinish() {
  if (finished || HasEnded()) return;
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(CompleteCount()));
  // The last item may be complete while still focused, so the finish waits until the focus is
  // over. An empty list does not count as completed.
  if (items.empty() || CompleteCount() < MaxCount() || IsFocused()) return;
  StopGame();
  // Locking the items after the stop keeps the finished set as it is while the button waits for
  // its tap.
  for (const auto& h : items)
    if (h) h->Lock();
  if (TouchObject* button = buttonFinish.get()) button->object().setActive(true);
  playAudio(onCompleteAudio);
  if (!onCompleteMessage.empty()) SendMessage(onCompleteMessage);
}

void GameActionSet::Finish() {
  // The button shows only once the machine is set; a second press wins nothing more.
  if (!finished || HasEnded()) return;
  if (TouchObject* button = buttonFinish.get()) button->object().setActive(false);
  GameWin();
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameActionSet, game::Game, "GameActionSet") {
  using T = game::GameActionSet;
  t.setting("onCompleteMessage", &T::onCompleteMessage);
  t.setting("onCompleteAudio", &T::onCompleteAudio);
  t.setting("progress", &T::progress);
  t.setting("items", &T::items);
  t.setting("buttonFinish", &T::buttonFinish);
  t.setting("helpPointer", &T::helpPointer);
}
