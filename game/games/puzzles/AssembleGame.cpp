/*
 * Gives the assemble games their star rule, their clips and their delayed endings. The timed
 * GameWin() and GameFail() share endingScheduled_, so whichever is called first decides the
 * result. playOk() and playNo() return the length of the clip, which a game can pass on as the
 * delay so that the ending waits for the sound.
 */
#include "game/games/puzzles/AssembleGame.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/games/common/StarRules.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

bool AssembleGame::IsTimer() {
  const RecordLevel* level = GetCurrLevel();
  return level && level->timeCooper > 0;
}

int AssembleGame::currStars() {
  if (IsTimer()) return Game::currStars();
  return StarRules::byMistakes(failCount, failCountMax);
}

void AssembleGame::makeBags() {
  okBag_ = std::make_unique<Randomizer>(static_cast<int>(onOkAudios.size()));
  noBag_ = std::make_unique<Randomizer>(static_cast<int>(onNoAudios.size()));
}

double AssembleGame::playFrom(std::unique_ptr<Randomizer>& bag, const std::vector<engine::SoundRef>& clips,
                              double fallback) {
  if (clips.empty()) return fallback;
  // makeBags() renews both bags, so the other one starts afresh as well.
  if (!bag) makeBags();
  const int pick = bag->GetRandom();
  // A bag keeps the size its list had in makeBags(); a list changed later could be shorter.
  if (pick < 0 || pick >= static_cast<int>(clips.size())) return fallback;
  const engine::SoundRef& clip = clips[static_cast<size_t>(pick)];
  playAudio(clip);
  const double length = PicturePuzzle::clipLength(world(), clip);
  return length > 0 ? length : fallback;
}

double AssembleGame::playOk(double fallback) { return playFrom(okBag_, onOkAudios, fallback); }
double AssembleGame::playNo(double fallback) { return playFrom(noBag_, onNoAudios, fallback); }

void AssembleGame::missing(const std::string& what) {
  if (!inert_)
    engine::log::error(object().name() + ": " + what + " is missing; the game cannot be played");
  inert_ = true;
}

void AssembleGame::GameWin(double delay) {
  if (endingScheduled_ || HasEnded()) return;
  endingScheduled_ = true;
  // The game may be gone when the wait is over, so the callback holds a handle instead of a bare
  // pointer. The stars are worked out then, not now.
  waitSeconds(delay, [self = engine::Handle<AssembleGame>(this)] {
    AssembleGame* g = self.get();
    if (!g) return;
    if (IsTimer())
      g->Game::GameWin();
    else
      g->Game::GameWin(g->currStars(), "mistakes", g->failCount);
  });
}

void AssembleGame::GameFail(double delay) {
  if (endingScheduled_ || HasEnded()) return;
  endingScheduled_ = true;
  auto fail = [self = engine::Handle<AssembleGame>(this)] {
    if (AssembleGame* g = self.get()) g->Game::GameFail();
  };
  // Callers pass playNo(-1) as the delay, so a negative value means that no clip length was found.
  if (delay < 0)
    waitFrames(1, fail);
  else
    waitSeconds(delay, fail);
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::AssembleGame, game::Game, "AssembleGame") {
  using G = game::AssembleGame;
  t.setting("onOkAudios", &G::onOkAudios);
  t.setting("onNoAudios", &G::onNoAudios);
  t.setting("onOkMessage", &G::onOkMessage);
  t.setting("onNoMessage", &G::onNoMessage);
  t.setting("failCountMax", &G::failCountMax);
  t.setting("precision", &G::precision);
}
