#pragma once
// The character that walks the roll-the-ball paths, and its goal. Both play
// their object's animator triggers; the walker needs one ("ready", "walk",
// "idle", "finish"), the target shows "pulse" and "idle" when it has one.
#include <string>

#include "engine/core/Resources.h"
#include "game/framework/root/ObjBase.h"
#include "game/games/common/BoxSide.h"

namespace engine {
class Animator;
}

namespace game {

class GameRollTheBall_Walker : public ObjBase {
 public:
  BoxSide gateExit = BoxSide::top;   // the side it leaves its tile by (beside the board: facing it)
  BoxSide gateEnter = BoxSide::top;  // the side it came in by
  engine::SoundRef onGoAudio;
  engine::SoundRef onFinishAudio;

  engine::Animator* animator();
  void SetTrigger(const std::string& trigger);
  // The last trigger set; empty before any.
  const std::string& lastTrigger() const { return last_; }

 private:
  std::string last_;
};

class GameRollTheBall_Target : public ObjBase {
 public:
  BoxSide gateEnter = BoxSide::top;  // the side the walker arrives through

  void SetTrigger(const std::string& trigger);
  const std::string& lastTrigger() const { return last_; }

 private:
  std::string last_;
};

}  // namespace game
