#pragma once
// The maze delivery: in each task one item is asked for and one target (a
// character or place of the maze) wants it; the target shows the item's text
// in a speech cloud and the item's voice line plays. The player walks to the
// item, takes it (at a step's end or with the take button), carries it to the
// target and hands it over at a step's end there. Help dots show the way
// during the first deliveries. Every item delivered wins the level by time.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/games/paths/GameLabirinth.h"

namespace game {

class GameLabirinthDelivery : public GameLabirinth {
 public:
  static constexpr double kNextTaskPause = 1;  // after the give sound

  // ---- Settings ----
  std::string targetContainer = "TARGETS";
  engine::SoundRef onGiveItemAudio;
  engine::SoundRef onGetWrongAudio;
  engine::SoundRef onGetNothingAudio;

  // ---- State ----
  std::vector<engine::ObjectRef> targets;
  std::optional<Randomizer> rndItem;
  std::optional<Randomizer> rndTarget;
  int currItemIndex = -1;    // the item asked for; -1 while carrying and between tasks
  int currTargetIndex = -1;  // the target waiting; -1 between tasks

  void StartGame() override;
  void Init_This() override;
  void onGoComplete() override;
  // Items leave the maze only by a take.
  void Update_This() override {}

  void nextStep();
  void nextStep(double delay);
  void outTrace();
  void outTrace(engine::Object* target, float alpha);
  float traceAlpha() const;
  void onTake();
  void onGive();
  static void activateTarget(engine::Object* target, const std::string& text, bool active);

 private:
  bool carrying() const { return currItemIndex < 0 && currTargetIndex >= 0; }
  // The walker's world position (its junction's without a walker).
  engine::Vec3 walkerPosition() const;
};

}  // namespace game
