/*
 * Runs a conveyor of cloned plants whose position, scale and alpha are all computed from their
 * age, the world time minus the entry time. Init fills the row with plants of staggered ages, and
 * StartGame shifts their entry times so that the wait before the start does not count. From then
 * on Update_This calls MoveItems, which places the plants, grows and expires the weeds, removes
 * plants at the end of the way and lets a new one in. A tap on a weed reaches OnObstacleTap, which
 * plays the attack and deletes the weed after a delay. Misses gather in failCount, which sets both
 * the failure and the stars.
 */
#include "game/games/tap_throw/GameArcPlants.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/touch/TouchObject.h"
#include "game/games/common/StarDisplay.h"
#include "game/games/common/StarRules.h"

namespace game {

double GameArcPlants::now() const { return world().time(); }

// Linear in the age: with moveTime 5 an age of 2.5 gives r = 0.5, the middle of the way. r is not
// clamped, so an age past moveTime lands beyond posTo; MoveItems removes such a plant in the same
// pass.
engine::Vec3 GameArcPlants::GetPos(double dt) const {
  const float r = static_cast<float>(dt / moveTime);
  return posFrom + (posTo - posFrom) * r;
}

engine::Vec3 GameArcPlants::GetScale(double dt) const {
  const float r = static_cast<float>(dt / moveTime);
  return scaleFrom + (scaleTo - scaleFrom) * r;
}

float GameArcPlants::GetAlpha(double dt) const {
  const float r = static_cast<float>(dt / moveTime);
  return r < 0.5f ? 1.0f : std::max(0.0f, 2 - 2 * r);
}

// Blends from the longest to the shortest gap as the level goes on. With gameTime 90 and gaps of 5
// and 2, 45 seconds in gives p = 0.5 and 5 + 0.5 * (2 - 5) = 3.5 seconds. A gameTime of zero or
// less skips the division and uses the shortest gap.
float GameArcPlants::ObstacleDelay(double e) const {
  const float p = gameTime > 0 ? std::clamp(static_cast<float>(e / gameTime), 0.0f, 1.0f) : 1.0f;
  return obstacleDelayMax + p * (obstacleDelayMin - obstacleDelayMax);
}

void GameArcPlants::SetTrigger(const std::string& trigger) {
  for (auto& h : persons)
    if (engine::Animator* a = h.get()) a->setTrigger(trigger);
}

std::vector<engine::Object*> GameArcPlants::GetChilds(engine::Object* obj, const std::string& tag) {
  std::vector<engine::Object*> out;
  if (!obj) return out;
  if (obj->tag() == tag) out.push_back(obj);
  for (engine::Object* child : obj->children()) {
    std::vector<engine::Object*> below = GetChilds(child, tag);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

std::vector<engine::Object*> GameArcPlants::obstacles() const {
  std::vector<engine::Object*> out;
  for (const Item& it : items)
    for (engine::Object* o : GetChilds(it.object.get(), kObstacleTag)) out.push_back(o);
  return out;
}

// Takes the templates in turn, wrapping to the first after the last. protoN moves on before the
// template is checked, so an empty entry costs one call and does not block the calls after it.
engine::Object* GameArcPlants::CreateItem(bool hasObstacle) {
  if (protos.empty()) return nullptr;
  if (protoN >= static_cast<int>(protos.size())) protoN = 0;
  engine::Object* proto = protos[protoN++].get();
  if (!proto) return nullptr;
  engine::Object* item = world().clone(proto, proto->parent());
  if (!item) return nullptr;
  item->setLocalScale(scaleFrom);
  item->setLocalPosition(posFrom);
  // Init switched the templates off, so the copy has to be switched on.
  item->setActive(true);
  std::vector<engine::Object*> places = GetChilds(item, kObstacleTag);
  // At most one tagged place survives as a weed. A keep of -1 matches no index, so the loop below
  // then deletes them all and the plant enters clean.
  const int keep = hasObstacle && !places.empty() ? world().random().below(static_cast<int>(places.size())) : -1;
  for (int i = 0; i < static_cast<int>(places.size()); ++i) {
    if (i != keep) {
      Delete(places[i]);
      continue;
    }
    engine::Object* weed = places[i];
    auto* touch = weed->addComponent<TouchObject>();
    // The callback holds handles instead of raw pointers and looks both up at the tap, because the
    // game or the weed may be gone by then.
    touch->onTapActionExtern = [h = engine::Handle<GameArcPlants>(this), t = engine::Handle<TouchObject>(touch)] {
      if (GameArcPlants* game = h.get())
        if (TouchObject* o = t.get()) game->OnObstacleTap(*o);
    };
    if (!weed->getComponent<engine::Collider>()) weed->addComponent<engine::BoxCollider>();
    // The weed starts at zero size; MoveItems scales it up from the plant's age.
    weed->setLocalScale({0, 0, 0});
  }
  return item;
}

void GameArcPlants::InitItems() {
  const double t = now();
  for (int i = 0; i < itemsCount; ++i) {
    // Spreads the ages evenly over the way: with moveTime 5 and 10 plants they are 0, 0.5, 1 and
    // so on up to 4.5. The first plant made is thus the newest, and the last one is the next to
    // leave.
    const double dt = static_cast<double>(moveTime) * i / itemsCount;
    engine::Object* item = CreateItem(false);
    if (!item) break;
    item->setLocalPosition(GetPos(dt));
    item->setLocalScale(GetScale(dt));
    SetAlpha(item, GetAlpha(dt));
    items.push_back({item, t - dt});
  }
  initTime = t;
}

void GameArcPlants::Init() {
  for (auto& h : protos)
    if (engine::Object* p = h.get()) p->setActive(false);
  if (protos.empty()) engine::log::warningOnce(object().name() + ": no plant templates; the row stays empty");
  StarDisplay::initFails(*this, maxFailCount);
  if (ProgressBar* bar = progressFail.get()) bar->Init(maxFailCount, static_cast<float>(maxFailCount));
  if (ProgressBar* bar = progress.get()) bar->Init(gameTime, 0);
  SetTrigger("idle");
  InitItems();
}

void GameArcPlants::StartGame() {
  // Moves the entry times by the time spent waiting, so the ages stay as Init set them. With
  // initTime 10, an entry of 8 and a start at 13, the entry becomes 11 and the age is still 2;
  // without this the row would jump ahead.
  const double shift = now() - initTime;
  for (Item& it : items) it.entry += shift;
  SetTrigger("walk");
  Game::StartGame();
}

int GameArcPlants::currStars() { return StarRules::byMistakes(failCount, maxFailCount); }

void GameArcPlants::Update_This() {
  if (!IsRunning()) return;
  MoveItems();
  // MoveItems may have just failed the level, so the state is asked again before the time can win
  // it.
  if (!IsRunning()) return;
  const double e = elapsedTime();
  if (ProgressBar* bar = progress.get()) bar->SetCount(static_cast<float>(e));
  if (e >= gameTime) {
    GameWin(currStars(), "missed", failCount);
    SetTrigger("idle");
    finished = true;
  }
}

void GameArcPlants::MoveItems() {
  const double t = now();
  bool anyLeft = false;
  for (Item& it : items) {
    engine::Object* item = it.object.get();
    if (!item) continue;
    const double dt = t - it.entry;
    if (dt >= moveTime) anyLeft = true;
    item->setLocalPosition(GetPos(dt));
    item->setLocalScale(GetScale(dt));
    SetAlpha(item, GetAlpha(dt));
    // GetChilds returns a list of its own, so deleting a weed inside this loop does not disturb
    // the walk.
    for (engine::Object* weed : GetChilds(item, kObstacleTag)) {
      // With obstacleGrowTime 2 a weed is at half size at age 1 and at full size from age 2 on.
      // The age is the plant's, which fits since a weed enters together with its plant.
      const float s = std::min(1.0f, static_cast<float>(dt / obstacleGrowTime));
      weed->setLocalScale({s, s, s});
      // Once the level has ended, the weeds still due in this pass keep their size update but cost
      // no more tries.
      if (dt <= obstacleCatchTime || HasEnded()) continue;
      Delete(weed);
      ++failCount;
      StarDisplay::showTriesLeft(*this, maxFailCount, failCount);
      if (ProgressBar* bar = progressFail.get()) bar->SetCount(static_cast<float>(maxFailCount - failCount));
      if (!failAudio.empty()) playAudio(failAudio[world().random().below(static_cast<int>(failAudio.size()))]);
      SetTrigger("fail");
      if (failCount >= maxFailCount) {
        GameFail();
        SetTrigger("idle");
        finished = true;
      }
    }
  }
  // A new plant enters only in a pass where one reached the end, which keeps the row filled.
  // Removal waits for a second loop so that items is not changed while the first one walks it.
  if (!anyLeft) return;
  std::vector<Item> kept;
  for (Item& it : items) {
    engine::Object* item = it.object.get();
    if (item && t - it.entry < moveTime) {
      kept.push_back(it);
      continue;
    }
    if (item) Delete(item);
  }
  items = std::move(kept);
  // The first plant after the start brings the first caterpillar.
  const bool obstacle = lastObstTime < 0 || t - lastObstTime >= ObstacleDelay(elapsedTime());
  // Restarts the gap that ObstacleDelay measures; a plant that enters without a weed leaves it
  // running.
  if (obstacle) lastObstTime = t;
  if (engine::Object* item = CreateItem(obstacle)) items.push_back({item, t});
}

void GameArcPlants::OnObstacleTap(TouchObject& obstacle) {
  // Taps before the start or after the end change nothing.
  if (!IsRunning() || persons.empty() || !persons[0]) return;
  if (!catchAudio.empty()) playAudio(catchAudio[world().random().below(static_cast<int>(catchAudio.size()))]);
  // The direction is taken from the first person, though the trigger goes to all of them. A weed
  // above and to the left gives "up-left"; a difference of exactly zero counts as down or left.
  const engine::Vec3 v = obstacle.object().position() - persons[0]->object().position();
  const std::string trigger = std::string(v.y > 0 ? "up" : "down") + "-" + (v.x > 0 ? "right" : "left");
  engine::log::info(trigger);
  SetTrigger(trigger);
  // The weed stays for attackTime so the attack can be seen. It is looked up again afterwards,
  // since it or its plant may have been removed meanwhile.
  waitSeconds(attackTime, [h = engine::ObjectRef(&obstacle.object())] {
    if (engine::Object* o = h.get()) ObjBase::Delete(o);
  });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameArcPlants, game::Game, "GameArcPlants") {
  using T = game::GameArcPlants;
  t.setting("persons", &T::persons);
  t.setting("attackTime", &T::attackTime);
  t.setting("progress", &T::progress);
  t.setting("progressFail", &T::progressFail);
  t.setting("gameTime", &T::gameTime);
  t.setting("protos", &T::protos);
  t.setting("posFrom", &T::posFrom);
  t.setting("posTo", &T::posTo);
  t.setting("scaleFrom", &T::scaleFrom);
  t.setting("scaleTo", &T::scaleTo);
  t.setting("moveTime", &T::moveTime);
  t.count("itemsCount", &T::itemsCount, engine::kMostCopies);
  t.setting("obstacleGrowTime", &T::obstacleGrowTime);
  t.setting("obstacleCatchTime", &T::obstacleCatchTime);
  t.setting("obstacleDelayMax", &T::obstacleDelayMax);
  t.setting("obstacleDelayMin", &T::obstacleDelayMin);
  t.setting("maxFailCount", &T::maxFailCount);
  t.setting("catchAudio", &T::catchAudio);
  t.setting("failAudio", &T::failAudio);
}
