/*
 * Plays a carrying game in rounds: StartRound shows one random figure on the walker, the buttons
 * or keys move the walker along the places, and onOk compares the figure's name with the slots of
 * the current place. A match reveals the slot and, after a pause, leads to the next round or the
 * win; a mismatch costs a try. currIndex is the walker's place and currItemIndex the figure in
 * hand. The flags isMoving and leaving hold back input during a walk and after a correct answer,
 * and inert stops play when the scene lacks what Init needs.
 */
#include "game/games/puzzles/GameIceFigures.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

engine::Object* GameIceFigures::walkerObject() const {
  engine::ClipAnimation* w = walker.get();
  return w ? &w->object() : nullptr;
}

void GameIceFigures::Init() {
  Menu::attachTapAction(&object(), "button-left", engine::bindWeak(this, &GameIceFigures::onLeft));
  Menu::attachTapAction(&object(), "button-right", engine::bindWeak(this, &GameIceFigures::onRight));
  Menu::attachTapAction(&object(), "button-ok", engine::bindWeak(this, &GameIceFigures::onOk));
  engine::Object* w = findWithNameDeep(walkerName);
  if (w) walker = w->getOrAddComponent<engine::ClipAnimation>();
  // The figures are looked up under the walker itself and hidden until a round shows one. Without
  // a walker the list stays empty, which makes the game inert below.
  for (engine::Object* f : w ? GetChilds(w, itemContainerName) : std::vector<engine::Object*>{}) {
    f->setActive(false);
    items.emplace_back(f);
  }
  rndItems = Randomizer(static_cast<int>(items.size()));
  rndWalkerAudio = Randomizer(static_cast<int>(walkerGoAudio.size()));
  progress = Lookups::progressBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(items.size()), 0);
  progressFail = Lookups::failBar(*this);
  // The mistakes bar starts full and runs down, while the progress bar above starts at 0 and
  // fills.
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  for (const std::string& name : targetNames) {
    engine::Object* place = findWithNameDeep(name);
    if (!place) {
      engine::log::warningOnce(object().name() + ": no place \"" + name + "\"");
      // A missing place is skipped, so targets closes up and its indices may differ from those in
      // targetNames.
      continue;
    }
    // Slots are hidden until onOk reveals the one that matches the figure.
    for (engine::Object* slot : place->children()) slot->setActive(false);
    targets.emplace_back(place);
  }
  // The walker is taken to start at the last place: with four places currIndex is 3, and a move
  // right does nothing until one to the left is made.
  currIndex = static_cast<int>(targets.size()) - 1;
  if (!w || items.empty() || targets.empty()) {
    engine::log::warningOnce(object().name() + ": needs the character \"" + walkerName + "\" with its figures in \"" +
                             itemContainerName + "\" and its places: the game does not play");
    inert = true;
  }
}

void GameIceFigures::StartGame() {
  Game::StartGame();
  if (!inert) StartRound();
}

// Puts away the previous figure before showing the next. currItemIndex is -1 before the first
// round, so nothing is hidden then. Clearing leaving at the end lets OK count again.
void GameIceFigures::StartRound() {
  if (!IsRunning()) return;
  if (currItemIndex >= 0) items[static_cast<size_t>(currItemIndex)]->setActive(false);
  currItemIndex = rndItems.GetRandom();
  engine::Object* f = items[static_cast<size_t>(currItemIndex)].get();
  f->setActive(true);
  leaving = false;
}

void GameIceFigures::onLeft() {
  if (!isMoving) moveToIndex(currIndex - 1);
}

void GameIceFigures::onRight() {
  if (!isMoving) moveToIndex(currIndex + 1);
}

void GameIceFigures::moveToIndex(int index) {
  if (inert || !IsRunning()) return;
  // Steps beyond either end are ignored, so the row does not wrap round.
  if (index < 0 || index == currIndex || index >= static_cast<int>(targets.size())) return;
  engine::Object* w = walkerObject();
  engine::Object* place = targets[static_cast<size_t>(index)].get();
  if (!w || !place) return;
  // The index changes when the walk begins, so from here on it names the destination.
  currIndex = index;
  const float tx = place->position().x, wx = w->position().x;
  // walkerFlipped remembers the facing so that flip runs only on a change of direction. It is
  // false for a walk to the left and true for one to the right: going from x 0 to 100 flips once,
  // and going on to 200 does not flip again.
  if (wx >= tx && walkerFlipped) {
    walkerFlipped = false;
    flip(w);
  } else if (tx > wx && !walkerFlipped) {
    walkerFlipped = true;
    flip(w);
  }
  walker->play();
  if (!walkerGoAudio.empty()) playAudio(walkerGoAudio[static_cast<size_t>(rndWalkerAudio.GetRandom())]);
  // Stays set until the animation calls onMoveComplete by name; until then onLeft and onRight
  // start no new walk.
  isMoving = true;
  engine::AnimArgs a;
  a.time = walkerMoveTime;
  a.ease = engine::EaseType::linear;
  a.onComplete = "onMoveComplete";
  a.onCompleteTarget = &object();
  engine::anim::moveTo(w, {tx, w->position().y, w->position().z}, a);
}

void GameIceFigures::onMoveComplete() {
  isMoving = false;
  if (engine::ClipAnimation* w = walker.get()) w->stop();
}

void GameIceFigures::onOk() {
  // Before the first figure is shown there is nothing to place.
  if (inert || !IsRunning() || leaving || currItemIndex < 0) return;
  engine::Object* figure = items[static_cast<size_t>(currItemIndex)].get();
  engine::Object* place = targets[static_cast<size_t>(currIndex)].get();
  bool matched = false;
  // A place may hold slots for several figures. The loop does not stop at the first hit, so all
  // slots bearing the figure's name are revealed.
  for (engine::Object* slot : place ? place->children() : std::vector<engine::Object*>{}) {
    if (slot->name() != figure->name()) continue;
    matched = true;
    slot->setActive(true);
    // The slot is made transparent first so that it fades in instead of popping up.
    SetAlpha(slot, 0);
    engine::AnimArgs a;
    engine::anim::fadeTo(slot, 1, a);
  }
  engine::log::info(matched ? "true" : "false");
  if (matched) {
    engine::AnimArgs a;
    engine::anim::moveTo(figure, figure->position() + engine::Vec3{0, 200, 0}, a);
    engine::anim::fadeTo(figure, 0, a);
    ++currCount;
    if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(currCount));
    playAudio(onCorrectAudio);
    // Blocks OK during the two seconds before the next round, so the same figure cannot be counted
    // twice.
    leaving = true;
    if (currCount < static_cast<int>(items.size())) {
      waitSeconds(2, [this] { StartRound(); });
    } else {
      // The end is marked at once, though GameWin waits two seconds for the fades. The stars are
      // worked out when the wait is over; leaving is still set, so failCount has not moved.
      finished = true;
      waitSeconds(2, [this] { GameWin(currStars(), "mistakes", failCount); });
    }
    return;
  }
  playAudio(onWrongAudio);
  ++failCount;
  // Shows the tries left: with maxFailCount 3, the first mistake sets the bar to 2 and the third
  // sets it to 0 and fails the game. Before that the figure stays in hand for another attempt.
  if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  }
}

int GameIceFigures::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameIceFigures, game::Game, "GameIceFigures") {
  using T = game::GameIceFigures;
  t.setting("walkerName", &T::walkerName);
  t.setting("walkerMoveTime", &T::walkerMoveTime);
  t.setting("itemContainerName", &T::itemContainerName);
  t.setting("targetNames", &T::targetNames);
  t.setting("walkerGoAudio", &T::walkerGoAudio);
  t.setting("onCorrectAudio", &T::onCorrectAudio);
  t.setting("onWrongAudio", &T::onWrongAudio);
  t.setting("maxFailCount", &T::maxFailCount);
  // The walk animation finds this method by the registered name, which must match the string in
  // moveToIndex.
  t.call("onMoveComplete", &T::onMoveComplete);
}
