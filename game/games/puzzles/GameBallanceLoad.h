#pragma once
// The balance-load game: a balance of two pans and a row of loads. The player
// drags a load (through a copy of its pictures) onto a pan, or a load that
// lies on a pan to the other pan or back onto the same one. The beam tilts
// toward the heavier pan and two bars show the weight on each. Every load on
// a pan with both pans equal wins; every accepted drop is a step, and the
// stars count the steps (no more than the loads 3, two more 2, up to the
// copper limit 1, beyond it none, still a win). The weight of a load is the
// number of objects below it.
//
// Drops are judged while the level runs; a drop on a pan with no empty cell
// counts as a drop on no pan, and once the balance is even no load can be
// picked up while the win waits.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"
#include "game/games/puzzles/ClipBag.h"

namespace game {

class GameBallanceLoad_Target;
class ObjectDrag;
class ProgressBar;
class TouchObject;

class GameBallanceLoad : public Game {
 public:
  // ---- Settings ----
  std::vector<std::string> targetsNames;  // left pan, right pan
  std::string itemsContainerName = "ITEMS";
  std::string indicatorName;
  float angleMax = 45;
  std::vector<engine::SoundRef> onOkAudios;
  std::vector<engine::SoundRef> onNoAudios;
  float precision = 50;
  std::vector<std::string> progressBarNames;  // left weight, right weight
  int stepsCountCooper = -1;

  // ---- State ----
  std::vector<engine::Handle<GameBallanceLoad_Target>> targets;
  std::vector<engine::Handle<TouchObject>> items;      // the loads now in play
  std::vector<engine::Handle<TouchObject>> itemsCells;  // the starting loads
  engine::ObjectRef indicator;
  std::vector<engine::Handle<ProgressBar>> progressList;
  int maxLoadCount = 0;
  int stepsCount = 0;
  int stepsCountGold = 0;
  int stepsCountSilver = 0;
  engine::Handle<ObjectDrag> currDragObject;
  int currDragIndex = -1;

  void Init() override;
  void StartGame() override;
  int currStars() override;

  void initTargets();
  void initItems();
  void remixItems();
  // Every load's collider on or off; the load whose object has `enabledID` always on.
  void setItems(bool enabled, int64_t enabledID);
  static void SetActiveChilds(engine::Object* objParent, bool isActive);
  TouchObject* addItem(engine::Object* obj);
  int getItemIndex(int64_t id) const;
  void onTouchItem(int64_t id);
  void onReleaseItem(int64_t id);
  void onReleaseCorrect(GameBallanceLoad_Target& target, int index);
  void onGoBackComplete(int64_t id);
  // Starting loads not yet on a pan.
  int getFreeItemsCells() const;
  void indicateLoad(int weightLeft, int weightRight, int weightMax);
  // The first pan within `precision` of the drag copy when it has room for `load`; null when none.
  GameBallanceLoad_Target* panUnder(engine::Object& copy, engine::Object* load) const;
  engine::Object* itemObject(int index) const;
  int itemCount() const { return static_cast<int>(items.size()); }
  bool inert() const { return inert_; }
  bool winPending() const { return winPending_; }

 private:
  engine::Object* makeDragCopy(engine::Object& load);
  void GameWin(double delay);
  void missing(const std::string& what);
  ClipBag randomOkAudio, randomNoAudio;
  bool inert_ = false;
  bool winPending_ = false;
};

}  // namespace game
