/*
 * Runs a loop of choice rounds over a fixed set of scene objects, which are moved between cells
 * rather than created. Init collects cells and items and hooks the taps; StartGame opens the first
 * round. StartRound fills the cells, onTap judges the child of the tapped cell, and NextRound
 * waits before it either calls StartRound again or wins. roundOpen links these steps: StartRound
 * sets it last and the first accepted tap clears it.
 */
#include "game/games/tap_throw/GameSelectFrom.h"

#include <algorithm>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/Lookups.h"

namespace game {

using engine::Object;

namespace {
// Takes a snapshot, which matters because rounds later move items to other parents; the lists made
// here stay complete. An unset parent gives an empty list.
std::vector<engine::Handle<Object>> childrenOf(const engine::ObjectRef& parent) {
  std::vector<engine::Handle<Object>> out;
  if (Object* p = parent.get())
    for (Object* c : p->children()) out.emplace_back(c);
  return out;
}
}  // namespace

void GameSelectFrom::Init() {
  cells = childrenOf(cellsContainer);
  for (const auto& h : cells) {
    Object* cell = h.get();
    auto* touch = cell->getOrAddComponent<TouchObject>();
    touch->onTapActionExternId = engine::bindWeak(this, &GameSelectFrom::onTap);
    if (!cell->getComponent<engine::Collider>()) cell->addComponent<engine::BoxCollider>();
    // Cells stay invisible until StartRound fades them in.
    SetAlpha(cell, 0);
  }
  itemsCorrect = childrenOf(itemsCorrectContainer);
  itemsWrong = childrenOf(itemsWrongContainer);
  rndCorrect.emplace(static_cast<int>(itemsCorrect.size()));
  progress = Lookups::progressBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(maxCount, 0);
  const size_t n = cells.size();
  // A round needs one right item and a wrong one for every other cell: 4 cells need at least 3
  // wrong items.
  if (n == 0 || itemsCorrect.empty() || itemsWrong.size() + 1 < n) {
    engine::log::warningOnce(object().name() + ": select needs cells, right items and at least " +
                             std::to_string(n > 0 ? n - 1 : 0) + " wrong ones; it does nothing");
    inert_ = true;
  }
}

void GameSelectFrom::StartGame() {
  Game::StartGame();
  if (!inert_) StartRound();
}

void GameSelectFrom::clearCells() {
  for (const auto& h : cells)
    for (Object* child : std::vector<Object*>(h->children().begin(), h->children().end())) {
      child->setParent(&object(), false);
      child->setActive(false);
    }
}

// Draws without repeats by erasing each pick from a local pool, so one item can't land in two
// cells of a round. Emptied handles are skipped, and a short pool yields fewer than n.
std::vector<Object*> GameSelectFrom::getRandomList(const std::vector<engine::Handle<Object>>& objects, int n) {
  std::vector<Object*> pool;
  for (const auto& h : objects)
    if (h) pool.push_back(h.get());
  std::vector<Object*> out;
  auto& random = world().random();
  for (int k = 0; k < n && !pool.empty(); ++k) {
    const int i = random.below(static_cast<int>(pool.size()));
    out.push_back(pool[static_cast<size_t>(i)]);
    pool.erase(pool.begin() + i);
  }
  return out;
}

void GameSelectFrom::StartRound() {
  clearCells();
  const int n = static_cast<int>(cells.size());
  Randomizer cellBag(n);
  const std::vector<Object*> wrong = getRandomList(itemsWrong, n - 1);
  engine::AnimArgs fade;
  fade.time = kFadeInTime;
  // Each pass does two unrelated things: it puts item i in a randomly drawn cell, and it fades in
  // cell i. Pass 0 places the right item and later ones the wrong items, so with 4 cells pass 3
  // takes wrong[2].
  for (int i = 0; i < n; ++i) {
    Object* item = i == 0 ? itemsCorrect[static_cast<size_t>(rndCorrect->GetRandom())].get()
                          : wrong[static_cast<size_t>(i - 1)];
    Object* cell = cells[static_cast<size_t>(cellBag.getRandom())].get();
    if (item && cell) {
      // Undoes what earlier rounds left behind: clearCells switched the item off, and a chosen one
      // was also moved upwards.
      item->setActive(true);
      SetAlpha(item, 1);
      item->setParent(cell, false);
      item->setLocalPosition({0, 0, -1});
    }
    Object* shown = cells[static_cast<size_t>(i)].get();
    SetAlpha(shown, 0);
    engine::anim::fadeTo(shown, 1, fade);
  }
  roundOpen = true;
}

// Compares by identity, not by name or content; -1 means the object isn't in the list, which onTap
// reads as a wrong choice.
int GameSelectFrom::getIndex(const std::vector<engine::Handle<Object>>& objects, const Object* o) {
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].get() == o) return static_cast<int>(i);
  return -1;
}

void GameSelectFrom::onTap(int64_t id) {
  // One choice a round, and none before the start or after the end.
  if (!IsRunning() || !roundOpen) return;
  auto it = std::find_if(cells.begin(), cells.end(),
                         [&](const auto& h) { return h && static_cast<int64_t>(h->id()) == id; });
  // A tap on something other than a cell, or on a cell without an item, leaves the round open.
  if (it == cells.end() || (*it)->children().empty()) return;
  // Closed before any effect starts, so a second tap during the fade or the sound can't change the
  // count.
  roundOpen = false;
  Object* chosen = (*it)->children().front();
  const bool right = getIndex(itemsCorrect, chosen) >= 0;
  // A wrong choice takes 3 to 2, but leaves 0 at 0.
  count = right ? count + 1 : std::max(0, count - 1);
  const std::string& message = right ? onCorrectMessage : onWrongMessage;
  const engine::SoundRef& sound = right ? onCorrectAudio : onWrongAudio;
  if (!message.empty()) SendMessage(message);
  engine::AnimArgs a;
  a.time = kChoiceTime;
  engine::anim::moveTo(chosen, chosen->position() + engine::Vec3{0, kFlyUp, 0}, a);
  // Fades only cells that hold an item; their contents stay parented until clearCells runs in the
  // next round.
  for (const auto& h : cells)
    if (h && !h->children().empty()) engine::anim::fadeTo(h.get(), 0, a);
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(count));
  playAudio(sound);
  NextRound(clipLength(sound));
}

// Gives the pause before the next round. Both an unset sound and one whose clip isn't found fall
// back to kChoiceTime, so the game still moves on.
double GameSelectFrom::clipLength(const engine::SoundRef& clip) {
  if (clip.empty()) return kChoiceTime;
  auto c = world().service<engine::Audio>().clip(clip.name);
  return c ? c->length() : kChoiceTime;
}

void GameSelectFrom::NextRound(double delay) {
  waitSeconds(delay, [this] {
    // Asked again after the wait, because the game may have stopped in the meantime.
    if (!IsRunning()) return;
    if (count < maxCount) {
      StartRound();
    } else {
      StopGame();
      GameWin();
    }
  });
}

}  // namespace game

// kFadeInTime, kChoiceTime and kFlyUp aren't registered: they are constants, and changing them
// means a rebuild.
ENGINE_COMPONENT_NAMED(game::GameSelectFrom, game::Game, "GameSelectFrom") {
  using T = game::GameSelectFrom;
  t.setting("onCorrectAudio", &T::onCorrectAudio);
  t.setting("onWrongAudio", &T::onWrongAudio);
  t.setting("onCorrectMessage", &T::onCorrectMessage);
  t.setting("onWrongMessage", &T::onWrongMessage);
  t.setting("cellsContainer", &T::cellsContainer);
  t.setting("itemsCorrectContainer", &T::itemsCorrectContainer);
  t.setting("itemsWrongContainer", &T::itemsWrongContainer);
  t.setting("maxCount", &T::maxCount);
}
