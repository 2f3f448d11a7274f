#pragma once
// Picture sums: each round shows a first group of pictures, a second group and
// a proposed sum of the two; the player answers yes or no. Each answer fills or
// crosses a bar cell; after maxCount answers the game is won with stars by the
// wrong answers, and the maxFailCount-th wrong answer fails it.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "game/framework/root/Game.h"

namespace game {

class ProgressBar;

class GameMathSumm : public Game {
 public:
  // ---- Settings ----
  std::string messageToStartRound;  // after the first round, answers wait for it
  int maxValue = 5;
  std::string placesContainer = "PLACES";
  std::vector<engine::ObjectRef> setProtos;  // template k holds k + 1 picture slots
  std::vector<std::string> itemPicNames;
  int maxCount = 15;
  int maxFailCount = 5;
  engine::SoundRef onCorrectAudio, onWrongAudio;
  std::string onCorrectMessage, onWrongMessage, onNextRoundMessage;
  float nextRoundDelay = 0;

  // ---- State ----
  std::vector<engine::Handle<engine::Object>> places;
  int currCorrectState = -1;
  engine::Handle<ProgressBar> progressBar;
  int currCount = 0;
  int failCount = 0;
  bool roundStarted = false;
  int rounds = 0;  // rounds whose sets have been shown
  int lastA = 0, lastB = 0, lastShown = 0;  // the round on show: the groups and the sum set's size
  bool inert = false;

  void Init() override;
  void StartGame() override;
  int currStars() override;
  void CatchMessage_This(const std::string& message) override;

  void nextRound();
  void nextRoundGo();
  engine::Object* createSet(engine::Object* place, const std::string& itemPicName, int correct, int n);
  engine::Object* createSet(engine::Object* place, const std::string& pic1, int count1, const std::string& pic2,
                            int count2, int n);
  static std::vector<std::string> getStrs(const std::vector<std::string>& strs,
                                          const std::vector<std::string>& strRemove);
  void onCorrect();
  void onWrong();
  void onYes();
  void onNo();

 private:
  engine::Object* copyProto(engine::Object* place, int n);
  void nextRoundPrepare(double delay);
};

}  // namespace game
