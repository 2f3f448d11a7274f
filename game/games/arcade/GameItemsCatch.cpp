/*
 * Launches clones of item templates at random intervals and scores each as caught or lost.
 * Collisions and finished flights just queue an item in itemsCatched or itemsLost; Update_This
 * then passes both queues through judge, which deletes the item and makes sure it counts once. The
 * set launched_ holds the ids still to be judged and is what tells the game's own items from other
 * objects. The more items are caught, the shorter the delays and flights become.
 */
#include "game/games/arcade/GameItemsCatch.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/anim/ValueAnimations.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/behaviours/CollisionTriggers.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

namespace {

std::string valueLine(const char* name, float v) {
  std::ostringstream out;
  out << name << v;
  return out.str();
}

}  // namespace

// Narrows the random ranges by raising their lower ends towards the upper ones: a rate of 0 leaves
// them alone, a rate of 1 halves the spread, so 2 to 6 becomes 4 to 6. It overwrites the settings
// and must run before Init hands failCountMax to the bar and the star display.
void GameItemsCatch::correctParams() {
  const float r = simpleRate(3);
  flyTimeMin = flyTimeMax - (flyTimeMax - flyTimeMin) * (1 - r / 2);
  delayMin = delayMax - (delayMax - delayMin) * (1 - r / 2);
  failCountMax += static_cast<int>(std::floor(simpleRateStars()));
}

void GameItemsCatch::Init() {
  correctParams();
  engine::Object* catcher = findWithNameDeep(catcherName);
  if (catcher) catcher->getOrAddComponent<ObjectCollider>()->onCollision = engine::bindWeak(this, &GameItemsCatch::onCollide);
  itemProtos.clear();
  for (engine::Object* proto : GetChildsList(&object(), itemsContainerName)) {
    // Templates stay hidden and serve as launch points too: launchItem activates each clone and
    // starts it at its template's position.
    proto->setActive(false);
    itemProtos.emplace_back(proto);
  }
  rndItem = Randomizer(static_cast<int>(itemProtos.size()));
  progressBar = Lookups::bar(*this, progressBarName);
  progressFail = Lookups::bar(*this, progressFailName);
  if (ProgressBar* bar = progressBar.get()) bar->Init(countMax, 0);
  if (ProgressBar* bar = progressFail.get()) bar->Init(failCountMax, static_cast<float>(failCountMax));
  StarDisplay::initFails(*this, failCountMax);
  itemsCatched.clear();
  itemsLost.clear();
  rndCatchAudio = Randomizer(static_cast<int>(onCatchAudios.size()));
  rndLostAudio = Randomizer(static_cast<int>(onLostAudios.size()));
  if (!catcher || itemProtos.empty()) {
    engine::log::error(object().name() + ": the catching game needs \"" + catcherName + "\" and item templates under \"" +
                       itemsContainerName + "\"; the game does nothing");
    inert_ = true;
  }
}

void GameItemsCatch::StartGame() {
  Game::StartGame();
  // The first item comes after a full delay. Update_This launches nothing while nextLaunchTime is
  // negative.
  if (!inert_) nextLaunchTime = world().time() + getDelay();
}

float GameItemsCatch::getRated(float tFrom, float tTo, float rate) {
  const float q = (tTo - tFrom) / 4;
  const float low = tTo - q + rate * (tFrom - tTo + q);
  return world().random().range(low, low + q);
}

float GameItemsCatch::getDelay() {
  // The factor 1.2 brings the fastest pace in before the end: with countMax = 12 it is reached at
  // 10 catches, and min holds it there.
  const float p = std::min(1.0f, static_cast<float>(count) * 1.2f / static_cast<float>(countMax));
  const float v = getRated(delayMin, delayMax, p);
  engine::log::info(valueLine("delay=", v));
  return v;
}

float GameItemsCatch::getFlyTime() {
  const float p = std::min(1.0f, static_cast<float>(count) * 1.2f / static_cast<float>(countMax));
  const float v = getRated(flyTimeMin, flyTimeMax, p);
  engine::log::info(valueLine("flyTime=", v));
  return v;
}

void GameItemsCatch::launchItem() {
  engine::Object* proto = itemProtos[static_cast<size_t>(rndItem.GetRandom())].get();
  if (!proto) return;
  engine::Object* item = world().clone(proto, &object());
  item->setActive(true);
  const engine::Vec3 start = proto->position();
  item->setPosition(start);
  launched_.insert(item->id());
  flying.emplace_back(item);
  // An axis value of -1 with no flyDist mirrors the start: from x = 300 the target is 300 - 600 =
  // -300. With 0 the item simply moves by flyDist.
  const engine::Vec3 target{start.x + flyDist.x + 2 * start.x * flyAxis.x, start.y + flyDist.y + 2 * start.y * flyAxis.y,
                            start.z};
  engine::AnimArgs fly;
  fly.time = getFlyTime();
  fly.ease = engine::EaseType::linear;
  fly.onComplete = "onFlyComplete";
  fly.onCompleteArg = item;
  fly.onCompleteTarget = &object();
  engine::anim::moveTo(item, target, fly);
}

void GameItemsCatch::onFlyComplete(engine::Object* item) {
  if (!item) return;
  // Queued rather than deleted here, so a catch reported in the same frame can still win over the
  // loss.
  itemsLost.emplace_back(item);
  engine::anim::stop(item);
}

void GameItemsCatch::onCollide(engine::Object* other) {
  if (!other) return;
  engine::log::info(other->name());
  // Only what the game launched is taken; the catcher may touch anything else.
  if (!finished && launched_.count(other->id())) itemsCatched.emplace_back(other);
}

// Returns true just for the first report of an item. Erasing its id is the test: a repeated report
// finds no id, and an item already deleted arrives as null, so neither is counted. The item leaves
// the flying list before it is deleted.
bool GameItemsCatch::judge(engine::Object* item) {
  if (!item || !launched_.erase(item->id())) return false;
  flying.erase(std::remove_if(flying.begin(), flying.end(), [&](const engine::ObjectRef& h) { return h.get() == item; }),
               flying.end());
  ObjBase::Delete(item);
  return true;
}

void GameItemsCatch::Update_This() {
  if (inert_) return;
  // Each item is judged once: a catch first, and a second report of it is dropped.
  int caught = 0;
  for (const engine::ObjectRef& h : itemsCatched) caught += judge(h.get()) ? 1 : 0;
  itemsCatched.clear();
  if (caught > 0 && IsRunning()) {
    count += caught;
    if (ProgressBar* bar = progressBar.get()) bar->SetCount(static_cast<float>(count));
    // Several catches can land in one frame, so count may step past countMax: 9 of 10 plus 2 gives
    // 11 and still wins.
    if (count < countMax) {
      if (!onCatchAudios.empty()) playAudio(onCatchAudios[static_cast<size_t>(rndCatchAudio.GetRandom())]);
      SendMessage(onCatchMessage);
    } else {
      finished = true;
      GameWin(currStars(), "missed", failCount);
    }
  }
  // Losses come after the catches, so a win in this frame leaves them uncounted.
  int lost = 0;
  for (const engine::ObjectRef& h : itemsLost) lost += judge(h.get()) ? 1 : 0;
  itemsLost.clear();
  // Losses after the end are cleared away without a count.
  if (lost > 0 && IsRunning()) {
    failCount += lost;
    if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(failCountMax - failCount));
    StarDisplay::showTriesLeft(*this, failCountMax, failCount);
    if (failCount < failCountMax) {
      if (!onLostAudios.empty()) playAudio(onLostAudios[static_cast<size_t>(rndLostAudio.GetRandom())]);
      SendMessage(onLostMessage);
    } else {
      finished = true;
      GameFail();
    }
  }
  // Comes last, so nothing is launched in the frame that ends the game. The next delay runs from
  // the actual launch, and a long frame therefore brings one item, not a burst.
  if (IsRunning() && nextLaunchTime >= 0 && world().time() >= nextLaunchTime) {
    launchItem();
    nextLaunchTime = world().time() + getDelay();
  }
}

// Measured against the failCountMax that correctParams has already raised.
int GameItemsCatch::currStars() { return StarRules::byMistakes(failCount, failCountMax); }

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameItemsCatch, game::Game, "GameItemsCatch") {
  using T = game::GameItemsCatch;
  t.setting("catcherName", &T::catcherName);
  t.setting("itemsContainerName", &T::itemsContainerName);
  t.setting("flyAxis", &T::flyAxis);
  t.setting("flyDist", &T::flyDist);
  t.setting("flyTimeMin", &T::flyTimeMin);
  t.setting("flyTimeMax", &T::flyTimeMax);
  t.setting("delayMin", &T::delayMin);
  t.setting("delayMax", &T::delayMax);
  t.setting("onCatchAudios", &T::onCatchAudios);
  t.setting("onLostAudios", &T::onLostAudios);
  t.setting("onCatchMessage", &T::onCatchMessage);
  t.setting("onLostMessage", &T::onLostMessage);
  t.setting("progressBarName", &T::progressBarName);
  t.setting("progressFailName", &T::progressFailName);
  t.setting("countMax", &T::countMax);
  t.setting("failCountMax", &T::failCountMax);
  // Must match the onComplete string in launchItem, as this call is how an uncaught item gets into
  // itemsLost.
  t.call("onFlyComplete", &T::onFlyComplete);
}
