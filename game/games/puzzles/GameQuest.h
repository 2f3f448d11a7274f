#pragma once
// The quest: small errands in a picture. Tapping an item sends its character
// along the route to the item's standing point; there it does the item, or,
// while items the item needs are not done, says so in a panel above its head.
// When every item is done the level is won by the time rule.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/root/Game.h"

namespace game {

class GameQuest_Item;
class GameQuest_Person;
class PanelMessage;
class ProgressBar;
class Route;

class GameQuest : public Game {
 public:
  // ---- Settings ----
  engine::Handle<ProgressBar> progress;
  engine::Handle<Route> route;
  std::vector<engine::Handle<GameQuest_Item>> items;
  engine::Handle<PanelMessage> panelMessage;
  engine::Vec3 panelMessageDV{0, 100, 0};

  // ---- State ----
  std::vector<engine::Handle<GameQuest_Person>> persons;
  // The item each character set off for, in the order of `persons`.
  std::vector<engine::Handle<GameQuest_Item>> errands;
  bool questReady = false;

  void Init() override;
  int Count() const;
  void OnItemTap(GameQuest_Item& item);
  void OnGoComplete(GameQuest_Person& person);
  void IEPlayAction(float delay, engine::Object* action, engine::Object* unhideObj);

 private:
  engine::Handle<GameQuest_Item>* errandOf(const GameQuest_Person& person);
};

}  // namespace game
