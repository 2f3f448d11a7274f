#pragma once
// Select the right items: each round a row of cells shows one item of the
// right kind among wrong ones; the player taps the right one. A right choice
// adds one to the counter, a wrong one takes one away (not below zero). The
// chosen item flies up, the cells fade, the choice's sound plays, and the next
// round comes; the counter at its goal wins by time. One choice a round.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameSelectFrom : public Game {
 public:
  static constexpr float kFadeInTime = 0.5f;
  static constexpr float kChoiceTime = 1.0f;
  static constexpr float kFlyUp = 300;

  // ---- Settings ----
  engine::SoundRef onCorrectAudio;
  engine::SoundRef onWrongAudio;
  std::string onCorrectMessage;
  std::string onWrongMessage;
  engine::ObjectRef cellsContainer;
  engine::ObjectRef itemsCorrectContainer;
  engine::ObjectRef itemsWrongContainer;
  int maxCount = 10;

  // ---- State ----
  std::vector<engine::Handle<engine::Object>> cells, itemsCorrect, itemsWrong;
  engine::Handle<ProgressBar> progress;
  int count = 0;
  bool roundOpen = false;  // shown and not yet chosen

  void Init() override;
  void StartGame() override;

  void StartRound();
  void onTap(int64_t id);
  static int getIndex(const std::vector<engine::Handle<engine::Object>>& objects, const engine::Object* o);

 private:
  void clearCells();
  std::vector<engine::Object*> getRandomList(const std::vector<engine::Handle<engine::Object>>& objects, int n);
  void NextRound(double delay);
  double clipLength(const engine::SoundRef& clip);

  std::optional<Randomizer> rndCorrect;
  bool inert_ = false;
};

}  // namespace game
