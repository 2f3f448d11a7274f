/*
 * Runs a game that is won by rubbing a set of spots clean. Init puts a GameCleaner_Item on the
 * objects of one container and binds its completion to onClean, which counts the spots, moves the
 * bar and plays a random sound. The last spot starts a wait for that sound, and then the win.
 */
#include "game/games/puzzles/GameCleaner.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/puzzles/GameCleaner_Item.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

void GameCleaner::Init() {
  for (engine::Object* o : GetChilds(&object(), itemsContainerName)) {
    auto* spot = o->addComponent<GameCleaner_Item>();
    spot->onCompleteAction = engine::bindWeak(this, &GameCleaner::onClean);
    // Rubbing is tied to the running level through a weak handle, so a spot that outlives the game
    // simply refuses it.
    spot->canRub = [h = engine::Handle<GameCleaner>(this)] { return h && h->IsRunning(); };
    spot->finishAlpha = finishAlpha;
    spot->audioActions = actionSounds;
    spot->releaseChildrenHeight = releaseChildrenHeight;
    items.emplace_back(spot);
  }
  if (items.empty()) engine::log::warningOnce(object().name() + ": no spots in \"" + itemsContainerName + "\"");
  progressBar = Lookups::progressBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(static_cast<int>(items.size()), 0);
  // The randomizer is built for the length of onCleanSounds and its result is used as an index
  // there, so the list must not shrink afterwards.
  rndOnCleanSound = Randomizer(static_cast<int>(onCleanSounds.size()));
}

void GameCleaner::onClean() {
  // Spots rubbed before the start or after the end count nothing.
  if (!IsRunning() || count >= static_cast<int>(items.size())) return;
  ++count;
  // The bar's range is the number of spots, so with 4 spots the fourth one fills it.
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(count));
  engine::SoundRef clip;
  if (onCleanSounds.empty())
    engine::log::warningOnce(object().name() + ": the list \"onCleanSounds\" is empty; nothing plays");
  else
    clip = onCleanSounds[static_cast<size_t>(rndOnCleanSound.GetRandom())];
  playAudio(clip);
  if (count == static_cast<int>(items.size())) {
    // The end is marked at once, while GameWin waits for the length of the clip chosen above, so
    // the sound is not cut short.
    finished = true;
    waitSeconds(PicturePuzzle::clipLength(world(), clip), [this] { GameWin(); });
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameCleaner, game::Game, "GameCleaner") {
  using T = game::GameCleaner;
  t.setting("actionSounds", &T::actionSounds);
  t.setting("onCleanSounds", &T::onCleanSounds);
  t.setting("itemsContainerName", &T::itemsContainerName);
  t.setting("finishAlpha", &T::finishAlpha);
  t.setting("releaseChildrenHeight", &T::releaseChildrenHeight);
}
