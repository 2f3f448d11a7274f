/*
 * Drives a bear who takes honey from cells while bees attack on a timer. persMode is the gate:
 * moves and takes start only from IDLE, and each ends through onIdle, called by a timer or by the
 * finished move. The attacks run beside this as a chain of waits in which startBees arms its own
 * next call, while Update_This measures the distance of the current bee. The count of honey taken
 * feeds rate(), which shortens both the flights and the pauses.
 */
#include "game/games/arcade/GameHarvestHoney.h"

#include <cmath>
#include <limits>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/ObjectJump.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/ClipLengths.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

using engine::Object;
using engine::Vec3;

void GameHarvestHoney::Init() {
  Object* hill = findWithNameDeep(mountainName);
  Object* pers = findWithNameDeep(persName);
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  for (Object* c : Lookups::sortedContainer(*this, honeyContainer)) honeyCells.emplace_back(c);
  if (Object* box = findWithNameDeep(beesContainer))
    for (Object* b : box->children()) bees.emplace_back(b);
  // Only the first missing part is named. Bees are not required: without them startBees returns
  // and no attack comes.
  std::string missing;
  if (!hill) missing = "mountain \"" + mountainName + "\"";
  else if (!pers) missing = "bear \"" + persName + "\"";
  else if (honeyCells.empty()) missing = "honey cells under \"" + honeyContainer + "\"";
  else if (!progress || !progressFail) missing = "bars \"PROGRESS\" and \"PROGRESS-FAIL\"";
  // Returning here leaves the buttons unattached, and inert_ stops the keyboard paths, which reach
  // onDN without them.
  if (!missing.empty()) {
    engine::log::warningOnce(object().name() + ": no " + missing + "; the honey stays");
    inert_ = true;
    return;
  }
  mountain = hill;
  mountainBasePos = hill->position();
  // Each direct child of a cell is one piece, the same count that piecesLeft uses, so maxCount is
  // reached when the cells are empty.
  for (const auto& c : honeyCells) maxCount += static_cast<int>(c->children().size());
  progress->Init(maxCount, 0);
  engine::log::info("maxCount=" + std::to_string(maxCount));
  persObj = pers;
  Game::setAnimation(pers, clipPersIdle, 0);

  Menu::AttachTouchAction(&object(), "button-up", engine::bindWeak(this, &GameHarvestHoney::onUp));
  Menu::AttachTouchAction(&object(), "button-down", engine::bindWeak(this, &GameHarvestHoney::onDown));
  Menu::AttachTouchAction(&object(), "button-take", engine::bindWeak(this, &GameHarvestHoney::onHarvest));
  // This bar starts full and counts down: with 5 allowed, two stings leave it at 3.
  progressFail->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
}

void GameHarvestHoney::StartGame() {
  Game::StartGame();
  if (inert_) return;
  // The wait below launches the attack; this field only records the moment. No honey is taken yet,
  // so both delays are beeAttackDelayMax.
  nextAttackTime = world().time() + getBeesDelay();
  waitSeconds(getBeesDelay(), [this] { startBees(); });
}

// Runs from 0 to 1 as honey is taken; the 1 for an empty mountain avoids a division by zero. At
// one half, the default flight is 3 - 1 * 0.5 = 2.5 s and the pause 3 - 2 * 0.5 = 2 s.
float GameHarvestHoney::rate() const { return maxCount > 0 ? static_cast<float>(count) / static_cast<float>(maxCount) : 1.0f; }
float GameHarvestHoney::attackTime() const { return beeAttackTimeMax - (beeAttackTimeMax - beeAttackTimeMin) * rate(); }
float GameHarvestHoney::getBeesDelay() const { return beeAttackDelayMax - (beeAttackDelayMax - beeAttackDelayMin) * rate(); }

// A result above 0 also proves that the index is in range and the cell exists; onHarvestComplete
// relies on this when it uses the cell unchecked.
int GameHarvestHoney::piecesLeft(int cell) const {
  if (cell < 0 || cell >= static_cast<int>(honeyCells.size())) return 0;
  Object* c = honeyCells[static_cast<size_t>(cell)].get();
  return c ? static_cast<int>(c->children().size()) : 0;
}

void GameHarvestHoney::play(const engine::ClipRef& clip, float speed) {
  if (Object* p = persObj.get()) Game::setAnimation(p, clip, speed);
}

// ---- Bees --------------------------------------------------------------------------

void GameHarvestHoney::startBees() {
  Object* pers = persObj.get();
  if (!IsRunning() || !pers || bees.empty()) return;
  const float y = pers->position().y;
  float best = std::numeric_limits<float>::max();
  int index = -1;
  for (size_t i = 0; i < bees.size(); ++i) {
    Object* b = bees[i].get();
    if (!b) continue;
    const float d = std::fabs(b->position().y - y);
    // The strict comparison keeps the earlier bee when two are equally near in height.
    if (d < best) {
      best = d;
      index = static_cast<int>(i);
    }
  }
  const float flight = attackTime();
  const float pause = getBeesDelay();
  if (index >= 0) {
    currBeeIndex = index;
    Object* bee = bees[static_cast<size_t>(index)].get();
    engine::log::info("start bees: " + bee->name());
    auto* jump = bee->getOrAddComponent<ObjectJump2D>();
    jump->jumpTime = flight;
    // The flight is horizontal, so the bee keeps its own height and a bee far above or below the
    // bear passes him without a sting.
    jump->jumpVector = Vec3{pers->position().x - bee->position().x, 0, 0};
    jump->StartJump();
    if (auto* anime = bee->getComponent<engine::ClipAnimation>(); anime && anime->current()) {
      const double len = anime->current()->length();
      // Stretches one pass of the clip over the flight: a 1 s clip on a 2.5 s flight plays at
      // speed 0.4.
      if (len > 0) anime->current()->speed = static_cast<float>(len / flight);
      anime->play();
    }
  }
  // Flight and pause are added, so a new attack starts only after the current one is over: 6 s
  // apart at the start and 3 s near the end by default.
  nextAttackTime = world().time() + flight + pause;
  waitSeconds(flight + pause, [this] { startBees(); });
}

void GameHarvestHoney::Update_This() {
  if (inert_ || !IsRunning() || currBeeIndex < 0 || persMode == PersMode::UNDERATTACK) return;
  // After a sting no other counts for the shortest possible attack cycle, 2 + 1 = 3 s by default.
  // Without this, a bee still close to the bear could sting again as soon as he is idle.
  if (lastAttackTime >= 0 && world().time() - lastAttackTime <= beeAttackTimeMin + beeAttackDelayMin) return;
  Object* bee = bees[static_cast<size_t>(currBeeIndex)].get();
  Object* pers = persObj.get();
  if (!bee || !pers) return;
  // Only x and y count, so a difference in depth does not prevent a sting.
  const Vec3 d = bee->position() - pers->position();
  if (std::hypot(d.x, d.y) < minAttackDist) onUnderAttack();
}

void GameHarvestHoney::onUnderAttack() {
  lastAttackTime = world().time();
  persMode = PersMode::UNDERATTACK;
  play(clipPersUnderAttack);
  playAudio(onUnderAttackAudio);
  ++failCount;
  if (ProgressBar* b = progressFail.get()) b->SetCount(static_cast<float>(maxFailCount - failCount));
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  const double len = ClipLengths::clip(persObj.get(), clipPersUnderAttack);
  // A sting that does not lose costs the bear the length of the clip, during which persMode blocks
  // moves and takes.
  if (failCount < maxFailCount) {
    waitSeconds(len, [this] { onIdle(); });
    return;
  }
  // The sting that loses: no further attack, and no honey is taken meanwhile.
  finished = true;
  started = false;
  waitSeconds(len, [this] { GameFail(); });
}

// ---- The bear ------------------------------------------------------------------------

void GameHarvestHoney::onDN(int dn) {
  if (inert_ || persMode != PersMode::IDLE || !IsRunning()) return;
  const int next = currCellIndex + dn;
  // The row does not wrap: a step past either end is ignored and leaves the mode IDLE.
  if (next < 0 || next >= static_cast<int>(honeyCells.size())) return;
  Object* hill = mountain.get();
  Object* cell = honeyCells[static_cast<size_t>(next)].get();
  Object* first = honeyCells.front().get();
  if (!hill || !cell || !first) return;
  persMode = PersMode::GO;
  // Set before the slide ends; GO keeps onHarvest from using the new cell until onIdle arrives.
  currCellIndex = next;
  const float b = cell->localPosition().y - first->localPosition().y;
  const double len = ClipLengths::clip(persObj.get(), clipPersGoUp);
  engine::AnimArgs a;
  // A clip without a length would make the move instant, so half a second is used instead.
  a.time = len > 0 ? len : 0.5;
  a.ease = engine::EaseType::linear;
  a.onComplete = "onIdle";
  a.onCompleteTarget = engine::ObjectRef(&object());
  // The bear stays and the mountain moves. The target is taken from the base position, so steps
  // add no drift: a cell 200 below the first gives b = -200 and lifts the mountain 200 above its
  // base.
  engine::anim::moveTo(hill, mountainBasePos - Vec3{0, b, 0}, a);
  playAudio(onGoAudio);
  play(clipPersGoUp, b > 0 ? -1.0f : 1.0f);
}

void GameHarvestHoney::onIdle() {
  // A return to idle armed by an earlier take or move may arrive after the losing sting; the bear
  // then stays in his stung clip until GameFail.
  if (persMode == PersMode::UNDERATTACK && HasEnded()) return;
  persMode = PersMode::IDLE;
  play(clipPersIdle);
}

void GameHarvestHoney::onHarvest() {
  if (inert_ || persMode != PersMode::IDLE || !IsRunning() || piecesLeft(currCellIndex) == 0) return;
  persMode = PersMode::HARVEST;
  play(clipPersHarvest);
  playAudio(onHarvestAudio);
  const double len = ClipLengths::clip(persObj.get(), clipPersHarvest);
  // The piece disappears halfway through the clip: for a 1.2 s clip at 0.6 s, with the bear idle
  // again at 1.2 s.
  waitSeconds(len / 2, [this] { onHarvestComplete(); });
  // A sting meanwhile does not cancel the take, nor its own return to idle.
  waitSeconds(len, [this] { onIdle(); });
}

void GameHarvestHoney::onHarvestComplete() {
  // Checked again because the game may have ended during the wait.
  if (!IsRunning() || piecesLeft(currCellIndex) == 0) return;
  Object* cell = honeyCells[static_cast<size_t>(currCellIndex)].get();
  Delete(cell->children().back());
  ++count;
  if (ProgressBar* b = progress.get()) b->SetCount(static_cast<float>(count));
  if (count >= maxCount) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
  }
}

int GameHarvestHoney::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHarvestHoney, game::Game, "GameHarvestHoney") {
  using T = game::GameHarvestHoney;
  t.setting("persName", &T::persName);
  t.setting("clipPersIdle", &T::clipPersIdle);
  t.setting("clipPersGoUp", &T::clipPersGoUp);
  t.setting("clipPersHarvest", &T::clipPersHarvest);
  t.setting("clipPersUnderAttack", &T::clipPersUnderAttack);
  t.setting("onGoAudio", &T::onGoAudio);
  t.setting("onHarvestAudio", &T::onHarvestAudio);
  t.setting("onUnderAttackAudio", &T::onUnderAttackAudio);
  t.setting("mountainName", &T::mountainName);
  t.setting("honeyContainer", &T::honeyContainer);
  t.setting("beesContainer", &T::beesContainer);
  t.setting("beeAttackTimeMax", &T::beeAttackTimeMax);
  t.setting("beeAttackTimeMin", &T::beeAttackTimeMin);
  t.setting("beeAttackDelayMax", &T::beeAttackDelayMax);
  t.setting("beeAttackDelayMin", &T::beeAttackDelayMin);
  t.setting("beeAttackAudio", &T::beeAttackAudio);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("minAttackDist", &T::minAttackDist);
  // onDN gives this method to the move by its name as text, so the two strings must stay equal.
  t.call("onIdle", &T::onIdle);
}
