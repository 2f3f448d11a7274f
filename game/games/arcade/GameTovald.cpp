/*
 * Runs four hills that grow every frame against digs that are finished by a timer. Init() pairs
 * hills, indicators and heights by index, and the button handlers use the same indexes, so the
 * container order decides which button digs which hill. Update_This() raises the heights and
 * spends the budget until it sets filled or the mistakes run out. A button goes through
 * playAction(), which waits for the clip, then decreaseHill() and checkWin(). Digging goes on
 * after filled is set, since only then can flat hills win.
 */
#include "game/games/arcade/GameTovald.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "game/framework/menus/Menu.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

namespace {
// One hill for each of the indexes 0 to 3 that the button handlers pass.
constexpr size_t kHills = 4;
}

// Adds to the maxFailCount setting in place, so it must run just once, and before Init() sizes the
// fail bar from it. With r = 1, a limit of 3 becomes 6 and decreaseHeightRate becomes 2.
void GameTovald::correctParams() {
  const float r = simpleRate(3);
  decreaseHeightRate = 2 * r;
  maxFailCount = static_cast<int>(std::lrint(static_cast<float>(maxFailCount) + 3 * r));
}

void GameTovald::Init() {
  correctParams();
  const std::string me = object().name() + ": ";
  engine::Object* persObj = findWithNameDeep(persName);
  if (persObj) pers = persObj->getOrAddComponent<engine::ClipAnimation>();
  for (engine::Object* o : Lookups::sortedContainer(*this, indicatorsContainer))
    if (auto* bar = o->getComponent<ProgressBar>()) indicators.emplace_back(bar);
  for (engine::Object* o : Lookups::sortedContainer(*this, hillsContainer))
    if (auto* bar = o->getComponent<ProgressBar>()) hills.emplace_back(bar);
  // Heights are measured in indicator children: ten children under the first indicator make a full
  // hill 10 units high for all four.
  if (!indicators.empty()) maxHillsHeight = static_cast<int>(indicators.front()->object().children().size());
  if (!persObj || hills.size() != kHills || indicators.size() != kHills || maxHillsHeight <= 0) {
    engine::log::warningOnce(me + "needs the digger \"" + persName + "\" and four hills with four indicators" +
                             " of a positive height: the game does not play");
    // Returning here also leaves the buttons unattached; the flag stops Update_This() and
    // playAction().
    inert = true;
    return;
  }
  for (const auto& bar : indicators) bar->Init(maxHillsHeight, 0);
  for (const auto& bar : hills) {
    engine::log::info(bar->object().name() + " " + bar->object().name());
    bar->Init(maxHillsHeight, 0);
  }
  heighs.assign(hills.size(), 0.0f);
  progress = Lookups::progressBar(*this);
  progressFail = Lookups::failBar(*this);
  const int total = static_cast<int>(std::lrint(maxTotalValue));
  if (ProgressBar* bar = progress.get()) bar->Init(total, static_cast<float>(total));
  totalValue = maxTotalValue;
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  StarDisplay::initFails(*this, maxFailCount);
  if (!onActionAudios.empty()) rndAudio = Randomizer(static_cast<int>(onActionAudios.size()));
  Menu::attachTapAction(&object(), "button-left-down", engine::bindWeak(this, &GameTovald::onLeftDown));
  Menu::attachTapAction(&object(), "button-left-up", engine::bindWeak(this, &GameTovald::onLeftUp));
  Menu::attachTapAction(&object(), "button-right-up", engine::bindWeak(this, &GameTovald::onRightUp));
  Menu::attachTapAction(&object(), "button-right-down", engine::bindWeak(this, &GameTovald::onRightDown));
}

int GameTovald::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

// Digs deepen as stars are lost. With decreaseHeight 0.2 and a rate of 2, three stars give 0.2 of
// the full height, two give 0.4 and one gives 0.6; the clamp makes zero stars count like one.
float GameTovald::getDecreaseHeight() {
  const float s = std::max(0.0f, static_cast<float>(currStars() - 1) / 2);
  return decreaseHeight * ((1 - s) * decreaseHeightRate + 1);
}

void GameTovald::show(size_t i) {
  if (ProgressBar* bar = hills[i].get()) bar->SetCount(heighs[i]);
  if (ProgressBar* bar = indicators[i].get()) bar->SetCount(heighs[i]);
}

void GameTovald::Update_This() {
  // Nothing grows before the start or after the end.
  if (inert || filled || !IsRunning()) return;
  const float h = static_cast<float>(maxHillsHeight);
  const float dt = static_cast<float>(world().deltaTime());
  for (size_t i = 0; i < hills.size(); ++i) {
    // A full hill stops growing and spending, so it counts as one mistake until a dig lowers it
    // and it fills up again.
    if (heighs[i] >= h) continue;
    // Growth scales with the full height: at growSpeed 0.05 a flat hill fills in about 20 s
    // whatever its height, give or take the random factor.
    const float g = dt * growSpeed * h * world().random().range(0.8f, 1.2f);
    heighs[i] = std::min(h, heighs[i] + g);
    show(i);
    totalValue -= g;
    if (ProgressBar* bar = progress.get()) bar->SetCount(totalValue);
    if (i == 0) engine::log::debug(std::to_string(heighs[0]));
    if (heighs[i] >= h) {
      ++failCount;
      if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
      StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
      playAudio(onOverfillAudio);
      if (failCount >= maxFailCount) {
        finished = true;
        GameFail();
        // Leaving at once lets a loss win over a budget that runs out in the same frame.
        return;
      }
    }
  }
  if (totalValue <= 0) onFill();
}

void GameTovald::onFill() {
  filled = true;
  SendMessage(onFillMessage);
  // Hills already flat when the budget runs out win now: no dig will ask.
  checkWin();
}

// Presses during a running clip are dropped, not queued. The hill goes down only when the clip
// ends; without a clip state the length is 0 and the wait is for zero seconds.
void GameTovald::playAction(const engine::ClipRef& clip, bool flip, int hillIndex) {
  if (inert || busy || !IsRunning()) return;
  busy = true;
  engine::ClipAnimation* anime = pers.get();
  // The flip is a toggle, so it is made only when the wanted side differs from the current one.
  if (anime && flip != flipped) {
    ObjBase::flip(&anime->object());
    flipped = flip;
  }
  if (!onActionAudios.empty()) playAudio(onActionAudios[static_cast<size_t>(rndAudio.GetRandom())]);
  double length = 0;
  if (anime) {
    PlayAnimation(anime, clip);
    if (auto* st = anime->state(clip.name)) length = st->length();
  }
  waitSeconds(length, [this, hillIndex] {
    engine::log::info("stop action");
    busy = false;
    decreaseHill(hillIndex);
  });
}

// The running check is repeated because the game can end while the digging clip plays. A dig of
// 0.2 takes 2 units off a hill with a full height of 10, stopping at 0.
void GameTovald::decreaseHill(int i) {
  if (i < 0 || static_cast<size_t>(i) >= heighs.size() || !IsRunning()) return;
  const size_t k = static_cast<size_t>(i);
  heighs[k] = std::max(0.0f, heighs[k] - getDecreaseHeight() * static_cast<float>(maxHillsHeight));
  show(k);
  checkWin();
}

void GameTovald::checkWin() {
  if (!filled || !IsRunning()) return;
  float sum = 0;
  for (float v : heighs) sum += v;
  engine::log::info("count=" + std::to_string(sum));
  // The sum is rounded, so tiny remains count as flat: 0.4 in total wins, 0.6 does not.
  if (std::nearbyint(sum) <= 0) {
    finished = true;
    GameWin(currStars(), "mistakes", failCount);
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameTovald, game::Game, "GameTovald") {
  using T = game::GameTovald;
  t.setting("persName", &T::persName);
  t.setting("clipUp", &T::clipUp);
  t.setting("clipDown", &T::clipDown);
  t.setting("onActionAudios", &T::onActionAudios);
  t.setting("onOverfillAudio", &T::onOverfillAudio);
  t.setting("onFillMessage", &T::onFillMessage);
  t.setting("hillsContainer", &T::hillsContainer);
  t.setting("indicatorsContainer", &T::indicatorsContainer);
  t.setting("growSpeed", &T::growSpeed);
  t.setting("decreaseHeight", &T::decreaseHeight);
  t.setting("maxTotalValue", &T::maxTotalValue);
  t.setting("maxFailCount", &T::maxFailCount);
}
