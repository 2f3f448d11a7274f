#pragma once
// Skating to a named point: the rink holds fixed points; each round names
// one of them by a text and a voice line and the skater must be pushed to it
// in time. A reached point lights up, the skater vanishes for the praise and
// slides on with its old speed; running out of time is a mistake. Pushes
// count only while a round runs. Two fails in a row allow more mistakes and
// longer rounds.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/Randomizer.h"
#include "game/games/arcade/SkatingGame.h"

namespace game {

class ObjectText;

class GameSkatingPoints : public SkatingGame {
 public:
  static constexpr float kFaintAlpha = 0.3f;
  static constexpr const char* kNoTask = "---";

  // ---- Settings ----
  std::string onStartRoundMessage = "START-ROUND";
  std::vector<engine::SoundRef> correctAudios;
  std::vector<engine::SoundRef> wrongAudios;
  std::string pointsContainer = "POINTS";
  std::string txtTaskName = "txt-task";
  float pointRadius = 50;
  engine::Rect rinkRange{-200, -200, 400, 400};  // kept with the scene; nothing reads it

  GameSkatingPoints() { playerPushForce = 100; }

  // ---- State, read by tests ----
  std::vector<engine::ObjectRef> points;
  int currPointIndex = -1;
  bool roundStarted = false;
  engine::Vec3 playerSpeed;
  engine::Handle<ObjectText> txtTask;
  engine::Object* targetPoint() const;

  void Init() override;
  void Update_This() override;

  // The end of the skater's fade-out: `delay` is the praise's length.
  void StopRoundComplete(double delay);
  // Swaps the places of the first half of the points with later ones.
  void remixPoints();

 protected:
  bool canPush() const override { return IsRunning() && roundStarted; }
  void StartRound() override;
  void StopRound(bool correct);

 private:
  void correctParams();
  void showTask(const std::string& text);
  // After the praise: the skater comes back and slides on, then the next round.
  void StopRoundCompleteIE();
  Randomizer rndPoints{0};
  Randomizer rndCorrectAudios{0};
  Randomizer rndWrongAudios{0};
};

}  // namespace game
