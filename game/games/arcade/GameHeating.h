#pragma once
// The heaters: each heater has a switch and a dial gauge. A heater that is on
// drives its gauge up, one that is off lets it fall. The house warms at the
// share of gauges inside the working zone; a full house (1000) wins by the
// level time. Switches pulse when they need a tap, overheated heaters pulse.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/root/Game.h"

namespace game {

class GameHeatingDevice;
class ObjectButtonSprite;
class ProgressBar;

class GameHeating : public Game {
 public:
  static constexpr float heatMax = 1000;
  static constexpr float kMinHeatTime = 5;  // the floor of the heat time

  // ---- Settings ----
  float heatZone = 90;
  float overheatZone = 270;
  float maxZone = 350;
  std::string heatersContainer = "HEATERS";
  std::string switchersContainer = "SWITCHERS";
  std::string devicesContainer = "DEVICES";

  // ---- State ----
  std::vector<engine::Handle<engine::Object>> heaters;
  std::vector<engine::Handle<ObjectButtonSprite>> switchers;
  std::vector<engine::Handle<GameHeatingDevice>> devices;
  float heatTime = -1;
  float heat = 0;
  int heatCount = 5;
  engine::Handle<ProgressBar> progress;
  bool inert = false;

  void StartGame() override;
  void Init() override;
  void Update_This() override;

  void correctParams();
  void onSwitch(int64_t id);
  int getSwitcherIndex(int64_t id) const;

 private:
  void pulse(engine::Object* obj, bool on, float scaleTo);
};

}  // namespace game
