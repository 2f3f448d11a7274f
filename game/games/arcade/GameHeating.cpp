/*
 * Warms a house through gauges that the player holds in a working zone with switches. Init pairs
 * heaters, switches and gauges by their index in three sorted containers and derives each gauge's
 * speed from the level's gold time. A tap goes through onSwitch to the gauge, which moves by
 * itself every frame; Update_This then reads the gauges, adds heat and sets the pulses.
 */
#include "game/games/arcade/GameHeating.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/Random.h"
#include "game/behaviours/ObjectButtonSprite.h"
#include "game/data/ACCOUNT.h"
#include "game/framework/progress/ProgressBar.h"
#include "game/framework/screens/ObjectScale.h"
#include "game/games/arcade/GameHeatingDevice.h"
#include "game/games/common/Lookups.h"

namespace game {

// After two or more failures in a row heatCount drops from 5 to 3, which slows the gauges through
// the divisor in Init, so this must run before it.
void GameHeating::correctParams() {
  const RecordLevel* level = GetCurrLevel();
  if (level && ACCOUNT::GetFailsInRow(level->id) > 1) heatCount = std::max(1, heatCount - 2);
}

void GameHeating::Init() {
  correctParams();
  // Heating with all gauges in the zone takes this long, so a gold time of 60 leaves 50 s of
  // heating and 10 s to spare.
  heatTime = timeGold - 10;
  if (heatTime < kMinHeatTime) {
    // Too short a gold time would make the gauges run backwards.
    engine::log::warningOnce(object().name() + ": a gold time of " + std::to_string(timeGold) +
                             " s leaves no heat time; heating over " + std::to_string(kMinHeatTime) + " s");
    heatTime = kMinHeatTime;
  }
  const std::vector<engine::Object*> heaterObjs = Lookups::sortedContainer(*this, heatersContainer);
  const std::vector<engine::Object*> switchObjs = Lookups::sortedContainer(*this, switchersContainer);
  const std::vector<engine::Object*> deviceObjs = Lookups::sortedContainer(*this, devicesContainer);
  for (engine::Object* h : heaterObjs) {
    heaters.emplace_back(h);
    if (!h->children().empty()) h->children().front()->setActive(false);
  }
  for (engine::Object* s : switchObjs) {
    auto* sw = s->getComponent<ObjectButtonSprite>();
    // A skipped object takes no index, so the switches after it move up by one and pair with
    // earlier gauges.
    if (!sw) continue;
    sw->onTapActionExternId = engine::bindWeak(this, &GameHeating::onSwitch);
    switchers.emplace_back(sw);
  }
  // The degrees covered by heatCount climbs, the first from 0 to overheatZone and the others from
  // heatZone: 270 + 4 * 180 = 990 by default, or 630 with a heatCount of 3.
  const float divisor = overheatZone * static_cast<float>(heatCount) - static_cast<float>(heatCount - 1) * heatZone;
  for (engine::Object* d : deviceObjs) {
    auto* dev = d->addComponent<GameHeatingDevice>();
    dev->heatAngle = heatZone;
    dev->overheatAngle = overheatZone;
    dev->maxAngle = maxZone;
    // Time for a full sweep of the dial. With heatTime 50 it is 50 * 350 / 990, about 17.7 s, and
    // the random factor brings it to roughly 10.6 to 15.9 s, so the gauges do not rise in step.
    dev->heatTime = heatTime * maxZone / divisor * world().random().range(0.6f, 0.9f);
    devices.emplace_back(dev);
  }
  // Update_This indexes heaters and switchers by gauge and divides by the number of gauges, so it
  // depends on this check.
  if (devices.empty() || heaters.size() < devices.size() || switchers.size() < devices.size() || divisor <= 0) {
    engine::log::warningOnce(object().name() + ": needs a heater and a switch for each of its " +
                             std::to_string(devices.size()) + " gauges; it has " + std::to_string(heaters.size()) +
                             " heaters and " + std::to_string(switchers.size()) + " switches: the game does not play");
    inert = true;
  }
  progress = Lookups::progressBar(*this);
  if (ProgressBar* bar = progress.get()) bar->Init(static_cast<int>(heatMax), 0);
}

void GameHeating::StartGame() { Game::StartGame(); }

// Returns -1 for an unknown id, which onSwitch ignores.
int GameHeating::getSwitcherIndex(int64_t id) const {
  for (size_t i = 0; i < switchers.size(); ++i)
    if (switchers[i] && switchers[i]->instanceId() == id) return static_cast<int>(i);
  return -1;
}

void GameHeating::onSwitch(int64_t id) {
  const int i = getSwitcherIndex(id);
  if (i < 0 || inert || static_cast<size_t>(i) >= devices.size()) return;
  // The gauge takes the button's state instead of flipping its own, so the two cannot drift apart.
  const bool on = switchers[static_cast<size_t>(i)]->isPressed();
  if (engine::Object* h = heaters[static_cast<size_t>(i)].get())
    if (!h->children().empty()) h->children().front()->setActive(on);
  if (GameHeatingDevice* d = devices[static_cast<size_t>(i)].get()) d->SetOn(on);
}

// Called every frame, so onScale is tested first: a running pulse is not restarted, and a stopped
// one is not stopped again.
void GameHeating::pulse(engine::Object* obj, bool on, float scaleTo) {
  if (!obj) return;
  if (on) {
    auto* s = obj->getOrAddComponent<ObjectScale>();
    s->scaleTo = scaleTo;
    s->scaleTime = 0.3f;
    if (!s->onScale) s->Play();
  } else if (auto* s = obj->getComponent<ObjectScale>()) {
    if (s->onScale) s->Stop();
  }
}

void GameHeating::Update_This() {
  if (inert || !IsRunning()) return;
  int inZone = 0;
  for (size_t i = 0; i < devices.size(); ++i) {
    GameHeatingDevice* d = devices[i].get();
    if (!d) continue;
    const bool zone = d->IsHeating();
    if (zone) ++inZone;
    const bool overheated = d->IsOn() && d->IsOverheat();
    engine::Object* h = heaters[i].get();
    pulse(h, overheated, 1.1f);
    if (h && !h->children().empty()) h->children().front()->setActive(zone);
    ObjectButtonSprite* sw = switchers[i].get();
    // A switch asks for a tap in two cases: its heater is on and overheated, or it is off and the
    // gauge is cold.
    pulse(sw ? &sw->object() : nullptr, overheated || (!d->IsOn() && d->IsCold()), 0.9f);
  }
  // Heat never falls; it only stops growing when no gauge is in the zone. With 2 of 4 gauges there
  // and heatTime 50, it grows by 10 a second, so the full 1000 would take 100 s.
  heat += static_cast<float>(inZone) / static_cast<float>(devices.size()) *
          static_cast<float>(world().deltaTime()) * heatMax / heatTime;
  if (ProgressBar* bar = progress.get()) bar->SetCount(heat);
  if (heat >= heatMax) {
    finished = true;
    GameWin();
  }
}

}  // namespace game

ENGINE_COMPONENT_NAMED(game::GameHeating, game::Game, "GameHeating") {
  using T = game::GameHeating;
  t.setting("heatZone", &T::heatZone);
  t.setting("overheatZone", &T::overheatZone);
  t.setting("maxZone", &T::maxZone);
  t.setting("heatersContainer", &T::heatersContainer);
  t.setting("switchersContainer", &T::switchersContainer);
  t.setting("devicesContainer", &T::devicesContainer);
}
