/*
 * Runs a yes or no quiz on picture sums. nextRound announces a round, waits if a delay is set, and
 * nextRoundGo draws two groups and a proposed sum, then builds three sets from hidden templates.
 * onYes and onNo compare the answer with currCorrectState, and onCorrect or onWrong counts it and
 * either ends the game or schedules the next round after the sound. Answers count only while
 * roundStarted is true, and each answer clears it. Every answer, right or wrong, uses up one of
 * maxCount.
 */
#include "game/games/puzzles/GameMathSumm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/sprites/SpriteTextureMap2D.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"
#include "game/games/puzzles/PicturePuzzle.h"

namespace game {

namespace {
// Adds the extension only where it is missing: \"cat\" becomes \"cat.png\", and \"cat.png\" stays
// as it is.
std::string pictureName(const std::string& name) {
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0) return name;
  return name + ".png";
}
}  // namespace

void GameMathSumm::Init() {
  for (engine::Object* o : Lookups::sortedContainer(*this, placesContainer)) places.emplace_back(o);
  // Empty references are dropped before the count is checked, since the code below uses the
  // templates without testing them.
  std::erase_if(setProtos, [](const engine::ObjectRef& p) { return !p; });
  // These are the least a round can work with: places 0 to 2 are indexed directly, and the
  // smallest sum, 2, needs the second template.
  if (places.size() < 3 || setProtos.size() < 2 || maxValue < 2 || itemPicNames.empty()) {
    engine::log::warningOnce(object().name() + ": needs three places, two set templates or more, a largest sum of" +
                             " 2 or more and picture names: the game does not play");
    inert = true;
  }
  for (const auto& p : setProtos) p->setActive(false);
  progressBar = Lookups::progressBar(*this);
  if (ProgressBar* bar = progressBar.get()) bar->Init(maxCount, 0);
  StarDisplay::initFails(*this, maxFailCount);
  Menu::attachTapAction(&object(), "button-yes", engine::bindWeak(this, &GameMathSumm::onYes));
  Menu::attachTapAction(&object(), "button-no", engine::bindWeak(this, &GameMathSumm::onNo));
}

void GameMathSumm::StartGame() {
  Game::StartGame();
  // Answers are taken once the round's sets are on show, not before.
  if (!inert) nextRound();
}

void GameMathSumm::nextRound() {
  SendMessage(onNextRoundMessage);
  // With no delay the sets are built within this same call; otherwise the announcement goes out
  // first and the old sets stay on show during the wait.
  if (nextRoundDelay > 0) waitSeconds(nextRoundDelay, [this] { nextRoundGo(); });
  else nextRoundGo();
}

void GameMathSumm::nextRoundPrepare(double delay) {
  waitSeconds(delay, [this] { nextRound(); });
}

// Here n is a zero-based template index, so the template for three pictures is n = 2. Out of range
// it logs and returns null, which both createSet overloads pass on.
engine::Object* GameMathSumm::copyProto(engine::Object* place, int n) {
  if (!place || n < 0 || static_cast<size_t>(n) >= setProtos.size()) {
    engine::log::warning(object().name() + ": no set template for " + std::to_string(n + 1) + " pictures");
    return nullptr;
  }
  engine::Object* copy = world().clone(setProtos[static_cast<size_t>(n)].get(), place);
  copy->setPosition(place->position());
  copy->setRotation(place->rotation());
  // Init hid the templates, so the copy has to be switched on.
  copy->setActive(true);
  return copy;
}

// This overload takes a template index, unlike the one below, which takes a number of pictures.
// Callers therefore pass the group size less one.
engine::Object* GameMathSumm::createSet(engine::Object* place, const std::string& itemPicName, int /*correct*/, int n) {
  engine::Object* set = copyProto(place, n);
  if (!set) return nullptr;
  for (engine::Object* slot : set->children())
    if (auto* s = slot->getComponent<SpriteTextureMap2D>()) s->setPictureName(pictureName(itemPicName));
  return set;
}

engine::Object* GameMathSumm::createSet(engine::Object* place, const std::string& pic1, int count1,
                                        const std::string& pic2, int count2, int n) {
  engine::log::info("pic1=" + pic1 + " count1=" + std::to_string(count1) + " pic2=" + pic2 +
                    " count2=" + std::to_string(count2) + " n=" + std::to_string(n));
  engine::Object* set = copyProto(place, n - 1);
  if (!set) return nullptr;
  // Slots beyond the two groups get a third picture that differs from both. If no name is left
  // over, other stays empty and such slots keep the template's picture.
  const std::vector<std::string> rest = getStrs(itemPicNames, {pic1, pic2});
  const std::string other =
      rest.empty() ? std::string() : rest[static_cast<size_t>(world().random().below(static_cast<int>(rest.size())))];
  int i = 0;
  for (engine::Object* slot : set->children()) {
    auto* s = slot->getComponent<SpriteTextureMap2D>();
    // Slots are filled in child order. With count1 2 and count2 3, slots 0 and 1 show pic1, slots
    // 2 to 4 show pic2, and a slot 5 would show the other picture.
    const std::string& pic = i < count1 ? pic1 : i - count1 < count2 ? pic2 : other;
    if (s && !pic.empty()) s->setPictureName(pictureName(pic));
    ++i;
  }
  return set;
}

std::vector<std::string> GameMathSumm::getStrs(const std::vector<std::string>& strs,
                                               const std::vector<std::string>& strRemove) {
  std::vector<std::string> out;
  for (const std::string& s : strs)
    if (std::find(strRemove.begin(), strRemove.end(), s) == strRemove.end()) out.push_back(s);
  return out;
}

void GameMathSumm::nextRoundGo() {
  if (inert || HasEnded()) return;
  for (const auto& p : places)
    if (p && !p->children().empty()) Delete(p->children().front());
  const int templates = static_cast<int>(setProtos.size());
  // A sum can be no larger than the biggest template, whatever maxValue says.
  const int m = std::min(maxValue, templates);
  engine::log::info("n3max=" + std::to_string(m));
  engine::Random& rnd = world().random();
  // The draws count on rangeInt leaving out its upper bound. With m = 5 the sum S is 2 to 5; with
  // S = 5, A is 1 to 4, so B is at least 1 and both groups have a template.
  const int S = rnd.rangeInt(2, m + 1);
  const int A = rnd.rangeInt(1, S);
  const int B = S - A;
  const int names = static_cast<int>(itemPicNames.size());
  const std::string pic1 = itemPicNames[static_cast<size_t>(rnd.below(names))];
  const std::string pic2 = itemPicNames[static_cast<size_t>(rnd.below(names))];
  // Rounds a random fraction to 0 or 1, where 1 means that the third set shows the true sum.
  currCorrectState = static_cast<int>(std::nearbyint(rnd.value()));
  createSet(places[0].get(), pic1, 1, A - 1);
  createSet(places[1].get(), pic2, 1, B - 1);
  if (currCorrectState > 0) {
    createSet(places[2].get(), pic1, A, pic2, B, S);
    lastShown = S;
  } else {
    const int v = rnd.rangeInt(0, 7);
    // Builds a wrong sum close to the true one. For A = 2 and B = 3, dropping one picture gives 1
    // + 3 or 2 + 2, and adding one gives 3 + 3 or 2 + 4.
    int c1 = A, c2 = B, size = S;
    if (v == 1) { c1 = A - 1; size = S - 1; }
    else if (v == 2) { c2 = B - 1; size = S - 1; }
    else if (S < templates) {
      if (v == 4) c1 = A + 1;
      else c2 = B + 1;
      size = S + 1;
    } else if (pic1 != pic2) {
      // No larger template exists here, so the total stays and the mix changes: 2 + 3 becomes 3 +
      // 2 or 1 + 4. This shows only when the two pictures differ.
      if (v == 6) { c1 = A + 1; c2 = B - 1; }
      else { c1 = A - 1; c2 = B + 1; }
    } else {
      // With one picture for both groups a changed mix would look right, so a smaller set is
      // drawn, and its slots run out before both groups are placed.
      size = rnd.rangeInt(1, S);
    }
    createSet(places[2].get(), pic1, c1, pic2, c2, size);
    lastShown = size;
  }
  lastA = A;
  lastB = B;
  ++rounds;
  // The first round takes answers straight away. Later ones do so only if no start message is set;
  // otherwise CatchMessage_This opens them.
  if (messageToStartRound.empty() || rounds == 1) roundStarted = true;
  engine::log::info("nextRound n1=" + std::to_string(A) + " n2=" + std::to_string(B) + " n3=" + std::to_string(S) +
                    " correct=" + std::to_string(currCorrectState));
}

// currCorrectState is -1 from an answer until the next sets are drawn, so a start message arriving
// in that gap is ignored.
void GameMathSumm::CatchMessage_This(const std::string& message) {
  // The message opens a round whose sets are on show; it cannot open one early.
  if (!messageToStartRound.empty() && message == messageToStartRound && rounds > 0 && currCorrectState >= 0)
    roundStarted = true;
}

void GameMathSumm::onYes() {
  if (!IsRunning() || !roundStarted) return;
  if (currCorrectState > 0) onCorrect();
  else onWrong();
}

void GameMathSumm::onNo() {
  if (!IsRunning() || !roundStarted) return;
  if (currCorrectState <= 0) onCorrect();
  else onWrong();
}

void GameMathSumm::onCorrect() {
  // Both fields are reset before the message is sent, so a second tap, or a start message sent in
  // response, cannot reopen the answered round.
  roundStarted = false;
  currCorrectState = -1;
  playAudio(onCorrectAudio);
  SendMessage(onCorrectMessage);
  ++currCount;
  if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(currCount));
  if (currCount < maxCount) {
    // The next round waits for the length of the answer sound.
    nextRoundPrepare(PicturePuzzle::clipLength(world(), onCorrectAudio));
    return;
  }
  finished = true;
  GameWin(currStars(), "mistakes", failCount);
}

void GameMathSumm::onWrong() {
  roundStarted = false;
  currCorrectState = -1;
  playAudio(onWrongAudio);
  SendMessage(onWrongMessage);
  ++currCount;
  ++failCount;
  // The answer's own cell gets a cross; the count moves on with the next right answer.
  if (ProgressBar* bar = progressBar.get()) bar->SetCross(currCount - 1);
  StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
  if (interFace) interFace->SetStars(currStars());
  // Failing is tested before the count of answers, so a last answer that is also the last allowed
  // mistake loses the game.
  if (failCount >= maxFailCount) {
    finished = true;
    GameFail();
  } else if (currCount < maxCount) {
    nextRoundPrepare(PicturePuzzle::clipLength(world(), onWrongAudio));
  } else {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
  }
}

int GameMathSumm::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameMathSumm, game::Game, "GameMathSumm") {
  using T = game::GameMathSumm;
  t.setting("messageToStartRound", &T::messageToStartRound);
  t.setting("maxValue", &T::maxValue);
  t.setting("placesContainer", &T::placesContainer);
  t.setting("setProtos", &T::setProtos);
  t.setting("itemPicNames", &T::itemPicNames);
  t.setting("maxCount", &T::maxCount);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("onCorrectAudio", &T::onCorrectAudio);
  t.setting("onWrongAudio", &T::onWrongAudio);
  t.setting("onCorrectMessage", &T::onCorrectMessage);
  t.setting("onWrongMessage", &T::onWrongMessage);
  t.setting("onNextRoundMessage", &T::onNextRoundMessage);
  t.setting("nextRoundDelay", &T::nextRoundDelay);
}
