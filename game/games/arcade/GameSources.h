#pragma once
// The leak game: leaks open one after another and fill while open; a tap on
// one sends the nearest free worker, who walks there, works a second and
// shuts it. The level is lost as soon as less than half the room is kept dry
// and won when the game time has run out, with stars by the share kept and
// the share let in as the result text.
#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ItemSource;
class ItemWalker;
class ProgressBar;

class GameSources : public Game {
 public:
  // ---- Settings ----
  engine::Handle<ProgressBar> progressTime;  // the seconds of play
  engine::Handle<ProgressBar> progressFail;  // kept for the scene; nothing reads it
  std::vector<engine::Handle<ItemWalker>> walkers;
  float walkerSpeed = 1000;
  std::vector<engine::Handle<ItemSource>> sources;
  float gameTime = 60;
  float delayMax = 4;  // between two openings at the start of play
  float delayMin = 2;  // ... and at its end
  float zFar = 20;     // depth at the height of the highest source
  float zNear = 10;    // ... and of the lowest

  // ---- State ----
  float yFar = 0, yNear = 0;
  std::vector<engine::Handle<ItemWalker>> busyList;
  Randomizer rndSources{1};
  engine::WaitId ieStartSource = 0;
  bool inert = false;  // the scene lacks what the game needs: nothing plays

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void Update_This() override;

  void StartSource();
  void RoomShake();
  void OnSourceTap(int64_t id);
  ItemSource* GetSource(int64_t id);
  ItemWalker* GetFreeWalker(engine::Vec3 position);
  void WalkTo(ItemWalker& walker, ItemSource& source);
  // The end of a worker's walk (by name, from its move), with the worker's object.
  void WalkToComplete(engine::Object* walkerObject);

  float FillCount() const;
  float FillRate() const;
  int CalcProgress(float count) const;
  float Delay() const;
  float GetZ(engine::Vec3 position) const;
  static float Rate(int stars);

 private:
  bool checkScene();
  void showProgress();
  std::map<engine::Object*, engine::Handle<ItemSource>> trips_;  // where each busy worker goes
};

}  // namespace game
