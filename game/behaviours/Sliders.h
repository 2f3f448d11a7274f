#pragma once
// Animated content without game code:
// - ObjectSlider steps through numbered resource templates (slideName + 1 ..
//   slideName + slideCount), forward and back, on its own timer or one step a tap;
// - ObjectSliderSprite does the same with numbered atlas pictures drawn with
//   the material of the slide saved with the scene;
// - ObjectSlideShow shows a list of slide templates one after another, each
//   slide's animation (clip or frame animation) playing before it moves on;
// - ObjectMovingMenu slides its object out by an offset and back, with a sound
//   each way and a message at each end.
// All are touchables: their timers wait while touches are locked or they are frozen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "game/framework/touch/TouchObject.h"

namespace game {

class ObjectSlider : public TouchObject {
 public:
  // Settings.
  std::string startMessage;
  std::string slideName = "none";
  int slideCount = 1;
  float slideDelay = 0.5f;      // seconds each slide shows while playing
  float slideLastDelay = 1;     // seconds the last slide shows
  bool switchOnTap = false;     // a tap steps once and stops playing
  bool autoPlay = false;        // plays again after autoPlayDelay seconds of standing still
  float autoPlayDelay = 0;
  bool frontAndBack = true;     // after the last slide count back down; off: jump to the first
  bool loop = false;            // keep going; taps pause and resume
  bool randomStartSlide = false;

  // State.
  engine::ObjectRef slide;  // the slide shown
  float dTime = 0;          // seconds since the last step
  bool isPlay = false;
  int slideNum = 1;
  int dir = 1;              // +1 forward, -1 backward

  void OnFirstFrame() override;
  void onTapAction() override;
  void CatchMessage(const std::string& message) override;
  void Update_This() override;

  // Slide n on the slider; nullptr when there is none.
  virtual engine::Object* getSlide(int n);
  void startPlay();
  void updateSlide();
  bool isTime(float t) const;
  void checkAutoPlay();
  void deleteSlide(engine::Object* obj);

 protected:
  // The slide saved with the scene: the first child, else `slide`.
  engine::Object* savedSlide() const;
};

class ObjectSliderSprite : public ObjectSlider {
 public:
  std::shared_ptr<engine::Material> mat;  // taken from the saved slide's renderer

  void OnFirstFrame() override;
  // A new sprite object showing the atlas picture slideName + n: that very name,
  // or that name with ".png" when the atlas holds only the latter.
  engine::Object* getSlide(int n) override;
};

class ObjectSlideShow : public TouchObject {
 public:
  // Settings.
  std::string startMessage;  // acts like a tap
  bool playOnAwake = false;
  bool autoPlay = false;     // go on past the last slide, back to the first
  bool loop = false;         // keep going once started
  float slideDelay = 0.2f;   // shortest time between two steps
  std::vector<std::string> slideNames;

  // State.
  engine::ObjectRef slide;
  int slideNum = 0;
  double lastTime = 0;      // when the show last stepped
  bool firstPlay = true;    // the first slide's animation has not played yet
  bool playStarted = false;

  void OnFirstFrame() override;
  void onTapAction() override;
  void CatchMessage(const std::string& message) override;
  void Update_This() override;

  engine::Object* getSlide(int n);
  // Frees the slide's mesh when nothing else draws it, then deletes the slide.
  void deleteSlide(engine::Object* obj);
  static bool hasAnimation(const engine::Object* obj);
  static bool isPlaying(const engine::Object* obj);
  void playSlide();
  void activate();
  void updateSlide();
};

class ObjectMovingMenu : public TouchObject {
 public:
  // Settings.
  engine::SoundRef audioFront;
  engine::SoundRef audioBack;
  engine::Vec3 moveTo{0, -500, 0};  // the offset it moves out by, in its parent's coordinates
  float moveTime = 1;
  std::string onMoveToMessage;
  std::string onMoveBackMessage;
  bool startOnAwake = false;
  std::string messageToStart;  // a full tap
  std::string messageToFront;
  std::string messageToBack;

  // State.
  engine::Vec3 basePos{};
  float dir = 0;  // 1 out or moving out, -1 moving back, 0 back

  void OnFirstFrame() override;
  void onTapAction() override;
  void CatchMessage(const std::string& message) override;
  // Set-up of subclasses; runs first at the first frame.
  virtual void Init() {}

  void moveFront();
  void moveBack();
  void MoveTo(engine::Vec3 position, const std::string& completion);
  void onMoveTo();
  void onMoveBack();
};

}  // namespace game
