#pragma once
// Frame animations of atlas sprites: numbered pictures stepped forward, forward
// and back, or in a loop, started by a tap, by broadcast messages, by code or
// at once. `AnimatedSprite` steps picture numbers firstCader..lastCader
// (cadersName + number + ".png"); `AnimatedSpriteCaders` steps an explicit list
// of picture numbers. Both are touchables: their steps wait while touches are
// locked or they are frozen.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class SpriteTextureMap2D;

class AnimatedSprite : public TouchObject {
 public:
  // Settings.
  std::string onLoopMessage;                // sent upward at the step after the last picture (no front and back)
  std::string startMessage;                 // broadcast messages that start it as a tap would
  std::vector<std::string> messagesToStart;
  std::string messageToReset;               // shows the first picture again, direction kept
  std::string messageToStop;                // show the first picture and stop
  std::vector<std::string> messagesToStop;
  bool startOnAwake = false;
  std::string cadersName = "none";          // picture k is cadersName + k + ".png"
  int firstCader = 1;
  int lastCader = 2;
  float caderDelay = 0.1f;
  float lastCaderDelay = 0.1f;              // the wait on topCader
  bool frontAndBack = true;
  bool loop = false;
  float loopDelay = 0;                      // the wait on the first picture of each repetition
  bool switchOnTap = false;                 // one picture per tap instead of by time
  int topCader = -1;                        // -1: lastCader
  int currCader = -1;

  // State.
  engine::Handle<SpriteTextureMap2D> spr;
  double lastCaderTime = 0;                 // game time of the last step
  int dir = 0;                              // 1 forward, -1 back, 0 stopped
  bool isLoopDelay = false;
  bool goLoop = false;

  void OnCreated() override;
  void OnFirstFrame() override;
  void Update_This() override;
  void onTapAction() override;
  void CatchMessage(const std::string& message) override;

  void Play();
  void Stop();
  bool isPlaying() const { return dir != 0; }
  void switchCader();
  void updateCader();
};

class AnimatedSpriteCaders : public TouchObject {
 public:
  // Settings.
  std::string startMessage;
  bool startOnAwake = false;
  std::string cadersName = "none";
  std::vector<int> caders{1, 2, 1};         // picture numbers by position
  float caderDelay = 0.1f;
  float lastCaderDelay = 0.1f;
  bool frontAndBack = true;
  bool loop = false;
  float loopDelay = 0;
  bool switchOnTap = false;
  int topIndex = -1;                        // -1: the last position
  int currIndex = -1;

  // State.
  engine::Handle<SpriteTextureMap2D> spr;
  double lastCaderTime = 0;
  int dir = 0;
  bool isLoopDelay = false;

  void OnCreated() override;
  void OnFirstFrame() override;
  void Update_This() override;
  void onTapAction() override;
  void CatchMessage(const std::string& message) override;

  void Play();
  bool isPlaying() const { return dir != 0; }
  void switchCader();
  void updateCader();
  // The picture at the current position; empty when the position is outside the list.
  std::string currentPicture() const;

 private:
  int lastIndex() const { return static_cast<int>(caders.size()) - 1; }
  bool emptyLogged_ = false;
};

}  // namespace game
