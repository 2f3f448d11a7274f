#pragma once
// Cycles the pictures of a sprite renderer (or of a canvas image) on a chain
// of timed waits: picture 0 holds for `delay`, the others for `caderDelay`,
// the last one going forward for `lastCaderDelay`; then back again, or
// straight to the first with `oneWay`. Screens and menus use it as the
// talking mouth: "Play" while a voice line plays, "Stop" after.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"

namespace game {

class AnimatedSpriteRenderer : public engine::Component {
 public:
  // Settings.
  engine::Handle<engine::CanvasImage> image;   // when set, its picture is cycled instead
  std::vector<engine::PictureRef> caders;
  bool startOnAwake = true;
  bool oneWay = false;                         // after the last picture go straight to the first
  float caderDelay = 0.04f;
  float lastCaderDelay = 0.08f;
  float delay = 2;                             // how long picture 0 stays

  // State.
  engine::Handle<engine::SpriteRenderer> sprRenderer;
  engine::WaitId nextWait = 0;
  int n = 0;
  int dir = 0;

  void OnFirstFrame() override;

  void Play();
  // Stops on picture 0; n is kept, so the next Play goes on from there.
  void Stop();
  void Reset();
  bool isPlaying() const { return dir != 0; }
  float getDelay(int index) const;
  void SetCader(int index);
  void AddN();

 private:
  void IENext(float wait);
  bool emptyLogged_ = false;
};

}  // namespace game
