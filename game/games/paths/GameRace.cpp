/*
 * Runs a race against time in which obstacles and bonuses travel towards a racer. Init adjusts the
 * settings and fills the displays; StartGame then finds the racer and sets playable_, without
 * which Update_This does nothing. Update_This spawns items on timers, and each item calls
 * onObstacleCome with its id when it arrives, where isCollided decides between hit and miss.
 * Obstacles and bonuses share the `obstacles` list and are told apart only by their tag. Running
 * out of lives fails the race, and lasting for raceTime wins it.
 */
#include "game/games/paths/GameRace.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ValueAnimations.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/games/common/Lookups.h"
#include "game/games/paths/GameRace_Item.h"

namespace game {

namespace {
constexpr const char* kBonusTag = "BONUS";
}  // namespace

double GameRace::now() const { return world().time(); }

double GameRace::soundLength(const engine::SoundRef& clip) {
  // An unnamed or unknown clip counts as 0 seconds, so a wait based on it adds no delay.
  if (clip.empty()) return 0;
  auto c = world().service<engine::Audio>().clip(clip.name);
  return c ? c->length() : 0;
}

// Changes the settings in place, so a second call would apply the factors again. At r = 1 a
// raceTime of 60 becomes 45 and raceSpeed is halved. Two or more fails in a row add two lives, and
// each fail raises the star limit for bonuses up to 3, where every star count qualifies.
void GameRace::correctParams() {
  const float r = simpleRate(3);
  const RecordLevel* level = GetCurrLevel();
  const int f = level ? ACCOUNT::GetFailsInRow(level->id) : 0;
  raceTime *= 1 - 0.25f * r;
  raceSpeed *= 1 - 0.5f * r;
  if (f > 1) lifeCountMax += 2;
  minStarsForBonus = std::min(3, f + minStarsForBonus);
  engine::log::info("raceTime=" + std::to_string(raceTime) + " raceSpeed=" + std::to_string(raceSpeed));
}

void GameRace::Init() {
  // Must come first: the lives and both bars below are set from the corrected values.
  correctParams();
  lifeCount = lifeCountMax;
  lifeProgress = Lookups::bar(*this, lifeProgressName);
  timeProgress = Lookups::bar(*this, timeProgressName);
  if (ProgressBar* bar = lifeProgress.get()) bar->Init(lifeCount, static_cast<float>(lifeCount));
  // The life bar starts full and the time bar empty; the time bar's whole is raceTime cut to whole
  // seconds.
  if (ProgressBar* bar = timeProgress.get()) bar->Init(static_cast<int>(raceTime), 0);
  if (HeadsUpDisplay* hud = interFace.get()) {
    // These bounds repeat the ones in currStars, so a change to one needs the same change in the
    // other.
    hud->InitStars(static_cast<float>(lifeCountMax), static_cast<float>(lifeCountMax - 1), 1, 0);
    hud->SetProgressCircle(lifeCountMax, lifeCount);
  }
}

void GameRace::StartGame() {
  Game::StartGame();
  engine::Object* r = racerName.empty() ? nullptr : findWithNameDeep(racerName);
  obstacles.clear();
  const auto missing = [&](const std::string& what) {
    // Without a racer no item could ever hit or miss: the race stays inert.
    engine::log::warningOnce(object().name() + ": no " + what + "; the race does not run");
  };
  if (!r) return missing("racer \"" + racerName + "\"");
  if (!r->getComponent<engine::SphereCollider>()) return missing("sphere collider on the racer \"" + racerName + "\"");
  // One live template is enough, since pick passes over the empty entries.
  const bool anyObstacle = std::any_of(obstaclesProtos.begin(), obstaclesProtos.end(), [](const auto& p) { return p.get(); });
  if (!anyObstacle) return missing("obstacle templates");
  racer = r;
  // Set only after every check has passed; each early return above leaves the race idle.
  playable_ = true;
}

int GameRace::currStars() {
  // With lifeCountMax 5, 5 lives give three stars, 4 give two, 3 down to 1 give one, and 0 gives
  // none.
  if (lifeCount >= lifeCountMax) return 3;
  if (lifeCount == lifeCountMax - 1) return 2;
  return lifeCount > 0 ? 1 : 0;
}

void GameRace::Update_This() {
  if (!playable_ || !IsRunning()) return;
  const double elapsed = now() - startTime;
  if (ProgressBar* bar = timeProgress.get()) bar->SetCount(static_cast<float>(std::nearbyint(elapsed)));
  if (elapsed >= raceTime) {
    started = false;
    GameWin(currStars(), "mistakes", lifeCountMax - lifeCount);
    stopObstacles();
    SendMessage(onFinishMessage);
    return;
  }
  // An obstacle and a bonus never appear in the same frame: when both are due the obstacle goes
  // first and the bonus waits for a later frame.
  if (now() - lastObstTime > obstaclePeriod) {
    generateObstacle();
    lastObstTime = now();
  } else if (now() >= nextBonusTime) {
    // Bonuses go only to a player whose stars have dropped to the limit. The next time is set even
    // when none is given, so the check repeats once per period.
    if (currStars() <= minStarsForBonus) generateBonus();
    // A bonusPeriod of 10 gives gaps of about 9 to 11 seconds.
    nextBonusTime = now() + bonusPeriod * world().random().range(0.9f, 1.1f);
  }
}

// ---- Spawning ------------------------------------------------------------------------

namespace {
engine::Object* pick(engine::Random& rnd, const std::vector<engine::ObjectRef>& protos) {
  // Empty references are dropped before the draw, so every live template has the same chance and
  // an empty one cannot be picked.
  std::vector<engine::Object*> live;
  for (const auto& p : protos)
    if (engine::Object* o = p.get()) live.push_back(o);
  if (live.empty()) return nullptr;
  return live[static_cast<size_t>(rnd.below(static_cast<int>(live.size())))];
}
}  // namespace

engine::Object* GameRace::generateObstacle() {
  engine::Object* item = generateItem(pick(world().random(), obstaclesProtos), -obstacleStartShift, obstacleStartShift);
  if (item) obstacles.emplace_back(item);
  return item;
}

engine::Object* GameRace::generateBonus() {
  engine::Object* proto = pick(world().random(), bonusesProto);
  if (!proto) return nullptr;
  // Bonuses start within a third of the obstacles' spread: a shift of 300 puts them between -100
  // and 100 of the start position.
  engine::Object* item = generateItem(proto, -obstacleStartShift / 3, obstacleStartShift / 3);
  // An item has to be listed, because onObstacleCome ignores ids it cannot find here.
  if (item) obstacles.emplace_back(item);
  return item;
}

// Clones the template under the game's object and gives the copy a GameRace_Item that carries the
// speed, the racer and the starting look. The callback set here is how the item reports its
// arrival. The sideways shift is drawn in x only, and a null template gives null.
engine::Object* GameRace::generateItem(engine::Object* proto, float dxFrom, float dxTo) {
  if (!proto) return nullptr;
  engine::Object* copy = world().clone(proto, &object());
  copy->setActive(true);
  copy->setPosition(obstacleStartPos + engine::Vec3{world().random().range(dxFrom, dxTo), 0, 0});
  auto* item = copy->addComponent<GameRace_Item>();
  item->setSpeed(raceSpeed);
  item->racer = racer;
  item->onCompleteAction = engine::bindWeak(this, &GameRace::onObstacleCome);
  item->scaleStart = obstacleScaleStart;
  item->alphaStart = obstacleAlphaStart;
  item->alphaRiseRate = obstacleAlphaRiseRate;
  return copy;
}

// ---- Hits -----------------------------------------------------------------------------

int GameRace::getObstacleIndex(int64_t id) const {
  for (size_t i = 0; i < obstacles.size(); ++i)
    if (engine::Object* o = obstacles[i].get())
      if (static_cast<int64_t>(o->id()) == id) return static_cast<int>(i);
  return -1;
}

// Handles an item's arrival. A hit changes the lives and deletes the item; a miss only takes it
// off the list.
void GameRace::onObstacleCome(int64_t id) {
  if (!IsRunning()) return;
  const int index = getObstacleIndex(id);
  if (index < 0) return;
  engine::Object* item = obstacles[static_cast<size_t>(index)].get();
  if (isCollided(item)) {
    if (item->tag() == kBonusTag) {
      // A bonus at full lives still plays its sound but adds nothing.
      lifeCount = std::min(lifeCount + 1, lifeCountMax);
      playAudio(bonusAudio);
    } else {
      lifeCount -= 1;
      SendMessage(onFailMessage);
      playAudio(crashAudio);
    }
    if (HeadsUpDisplay* hud = interFace.get()) hud->SetProgressCircle(lifeCountMax, lifeCount);
    engine::log::info("crash: life=" + std::to_string(lifeCount));
    if (lifeCount <= 0) {
      // The base failure comes only after the crash sound, so the race is ended and the items are
      // stopped here, without waiting for it.
      GameFail(soundLength(crashAudio));
      started = false;
      stopObstacles();
      SendMessage(onFinishMessage);
    } else if (ProgressBar* bar = lifeProgress.get()) {
      bar->SetCount(static_cast<float>(lifeCount));
    }
    // Collects the item and all its descendants, so that animations on its children are stopped
    // too before it is deleted. The list grows while it is walked, hence the index instead of an
    // iterator.
    std::vector<engine::Object*> tree{item};
    for (size_t i = 0; i < tree.size(); ++i) {
      engine::anim::stop(tree[i]);
      for (engine::Object* c : tree[i]->children()) tree.push_back(c);
    }
    Delete(item);
  }
  // The index is still valid, as nothing above adds to or removes from the list.
  obstacles.erase(obstacles.begin() + index);
}

// Tests for a hit as seen from the camera, not by distance in the world: a sphere of the racer's
// radius is cast along the camera's ray through the racer's place on screen. The item counts as
// hit only if it is the object the cast reports, so something else met first makes it a miss. No
// camera, item or racer collider means no hit.
bool GameRace::isCollided(engine::Object* obj) {
  engine::Object* r = racer.get();
  engine::Camera* cam = engine::Camera::main(world());
  auto* sphere = r ? r->getComponent<engine::SphereCollider>() : nullptr;
  if (!cam || !obj || !sphere) return false;
  const engine::Vec3 p = r->position() + sphere->center;
  const engine::Vec3 screen = cam->worldToScreen(p);
  const engine::Ray ray = cam->screenPointToRay({screen.x, screen.y});
  // The racer's own collider lies on the ray and would be hit itself, so it is off during the cast
  // and must be on again before any return.
  sphere->setEnabled(false);
  engine::RaycastHit hit;
  const bool any = world().service<engine::PhysicsWorld>().sphereCast(ray, sphere->radius, hit);
  sphere->setEnabled(true);
  return any && hit.object && hit.object->id() == obj->id();
}

void GameRace::stopObstacles() {
  for (const auto& h : obstacles)
    if (engine::Object* o = h.get()) engine::anim::stop(o);
}

// Puts off the base class's GameFail; the caller has to halt the race itself for the time between.
void GameRace::GameFail(double delay) {
  waitSeconds(delay, [this] { Game::GameFail(); });
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameRace, game::Game, "GameRace") {
  using T = game::GameRace;
  t.setting("racerName", &T::racerName);
  t.setting("bonusesProto", &T::bonusesProto);
  t.setting("bonusPeriod", &T::bonusPeriod);
  t.setting("obstaclesProtos", &T::obstaclesProtos);
  t.setting("obstacleAlphaStart", &T::obstacleAlphaStart);
  t.setting("obstacleAlphaRiseRate", &T::obstacleAlphaRiseRate);
  t.setting("obstacleScaleStart", &T::obstacleScaleStart);
  t.setting("obstacleStartShift", &T::obstacleStartShift);
  t.setting("raceSpeed", &T::raceSpeed);
  t.setting("obstaclePeriod", &T::obstaclePeriod);
  t.setting("obstacleStartPos", &T::obstacleStartPos);
  t.setting("raceTime", &T::raceTime);
  t.setting("lifeCountMax", &T::lifeCountMax);
  t.setting("lifeProgressName", &T::lifeProgressName);
  t.setting("timeProgressName", &T::timeProgressName);
  t.setting("bonusAudio", &T::bonusAudio);
  t.setting("crashAudio", &T::crashAudio);
}
