#pragma once
// The layer under the two assemble games (loose parts dragged onto their
// places of a picture): the settings they share, the drag copy, the success
// and error clips drawn from shuffle bags, the star rule and the timed
// endings. A level with time thresholds gives stars by time; one without
// gives them by mistakes (none 3, one 2, fewer than failCountMax 1).
//
// Nothing is judged outside the running level: a touch or a drop before the
// start or after the ending changes no count, and the ending is scheduled once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/data/Randomizer.h"
#include "game/framework/root/Game.h"
#include "game/games/puzzles/AssembleDragCopy.h"

namespace game {

class AssembleGame : public Game {
 public:
  // ---- Settings shared by both games ----
  std::vector<engine::SoundRef> onOkAudios;  // one plays on a correct drop
  std::vector<engine::SoundRef> onNoAudios;  // one plays on a wrong drop
  std::string onOkMessage;
  std::string onNoMessage;
  int failCountMax = 5;
  float precision = 50;  // the largest drop distance (x and y) that counts as correct

  // ---- State ----
  int currCount = 0;   // parts placed
  int failCount = 0;   // mistakes
  int currDragIndex = -1;
  AssembleDragCopy dragCopy;

  // The level has time thresholds.
  static bool IsTimer();
  int currStars() override;
  // Scene content the game cannot play without was missing (logged once).
  bool inert() const { return inert_; }
  // The win (by time or by mistakes) after `delay` seconds; once.
  void GameWin(double delay);
  // The fail after `delay` seconds (a negative delay: the next frame); once.
  void GameFail(double delay);

 protected:
  void makeBags();
  // Plays the next success clip; its length, else `fallback`.
  double playOk(double fallback);
  double playNo(double fallback);
  // Logs the missing content once and makes the game inert.
  void missing(const std::string& what);

  bool inert_ = false;
  bool endingScheduled_ = false;

 private:
  double playFrom(std::unique_ptr<Randomizer>& bag, const std::vector<engine::SoundRef>& clips, double fallback);
  std::unique_ptr<Randomizer> okBag_, noBag_;
};

}  // namespace game
