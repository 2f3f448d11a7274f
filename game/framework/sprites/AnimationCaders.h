#pragma once
// Moves the texture rectangle of a quad sprite over a grid of equal frames in
// one texture: left to right, top to bottom, `cadersPadding` pixels apart,
// `speed` frames a second, `cadersNumber` frames, then from the first again.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class Sprite2D;

class AnimationCaders : public engine::Component {
 public:
  // Settings.
  engine::Vec2 texSize{512, 512};   // the texture's size in pixels
  int cadersNumber = 1;
  int cadersPadding = 2;
  int speed = 10;                   // frames a second
  engine::Rect firstTexCoords;      // the first frame, in pixels (taken from the sprite)

  // State.
  float currFloat = 0;              // the frame position
  engine::Handle<Sprite2D> spr;

  // Adding the component adds a quad sprite when the object has none.
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace game
